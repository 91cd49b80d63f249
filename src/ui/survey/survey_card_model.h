#pragma once

#include "services/online_services.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// The monthly survey's dialog: the 0 to 10 choice, the prompt of the chosen score's category,
// the comment and the thanks view, shown while the survey is open. "Enviar" shows the thanks
// first and answers once they have been on screen for a moment, which closes the dialog.
class SurveyCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
    Q_PROPERTY(int score READ score NOTIFY scoreChanged)
    Q_PROPERTY(Category category READ category NOTIFY scoreChanged)
    Q_PROPERTY(QString prompt READ prompt NOTIFY scoreChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY scoreChanged)
    Q_PROPERTY(QString comment READ comment WRITE setComment NOTIFY commentChanged)
    Q_PROPERTY(int commentLimit READ commentLimit CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY greetingChanged)
    Q_PROPERTY(QString thanksHeading READ thanksHeading NOTIFY greetingChanged)

public:
    enum class Stage { Question, Thanks };
    Q_ENUM(Stage)
    enum class Category { None, Detractor, Passive, Promoter };
    Q_ENUM(Category)

    static constexpr int thanksMs = 1600;

    explicit SurveyCardModel(QObject *parent = nullptr);
    explicit SurveyCardModel(services::OnlineServices &online, QObject *parent = nullptr);
    ~SurveyCardModel() override;

    bool open() const;
    Stage stage() const { return stage_; }
    int score() const { return score_; } // -1 until one is chosen
    Category category() const { return categoryOf(score_); }
    QString prompt() const;
    bool canSend() const { return score_ >= 0 && stage_ == Stage::Question; }
    QString comment() const { return comment_; }
    void setComment(const QString &comment);
    int commentLimit() const { return services::surveyCommentLimit; }
    QString title() const;
    QString thanksHeading() const;

    Q_INVOKABLE Category categoryOf(int score) const;
    Q_INVOKABLE void choose(int score);
    Q_INVOKABLE void send();
    Q_INVOKABLE void decline();

    void setThanksDelay(int ms) { thanks_.setInterval(ms); }

signals:
    void openChanged();
    void stageChanged();
    void scoreChanged();
    void commentChanged();
    void greetingChanged();

private:
    // ", Ana" for the name "Ana Maria", nothing without a name.
    QString greeting() const;
    void reset();

    services::OnlineServices &online_;
    QTimer thanks_;
    Stage stage_ = Stage::Question;
    int score_ = -1;
    QString comment_;
    QString lastName_;
    base::Subscription settingsSubscription_;
};

} // namespace tonikey::ui
