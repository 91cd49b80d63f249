#pragma once

#include "base/listener_list.h"
#include "ui/keyed/keyed_text_exercise.h"
#include "ui/models/value_list_model.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Grades keyed characters against the expected ones, position by position, into the character
// statistics; what was not sent counts as wrong.
void recordKeyedChars(state::ProgressStore &store, const QStringList &sent,
                      const QStringList &expected);

// "transmitir": the learner keys an item drawn by weight (now and then an earlier block's), with
// the code shown until the item was once sent right. A right attempt draws the next item.
class SendPhaseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stage runner makes its phases")
    Q_PROPERTY(QString text READ text NOTIFY itemChanged)
    Q_PROPERTY(QString meaning READ meaning NOTIFY itemChanged)
    Q_PROPERTY(bool guide READ guide WRITE setGuide NOTIFY guideChanged)
    Q_PROPERTY(Result result READ result NOTIFY resultChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultChanged)
    Q_PROPERTY(int resultSerial READ resultSerial NOTIFY resultChanged)
    Q_PROPERTY(tonikey::ui::KeyedTextExercise *exercise READ exercise CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *goals READ goals CONSTANT)
    Q_PROPERTY(tonikey::ui::PhasePlayer *player READ player CONSTANT)

public:
    enum class Result { None, Right, Wrong };
    Q_ENUM(Result)

    static constexpr double reviewShare = 0.2;

    SendPhaseModel(const TrailServices &services, const curriculum::Stage &stage,
                   const QList<curriculum::Item> &items, const QList<curriculum::Item> &review,
                   QObject *parent = nullptr);
    ~SendPhaseModel() override;

    QString text() const { return item_.text; }
    QString meaning() const { return item_.meaning; }
    bool guide() const { return guide_; }
    void setGuide(bool on);
    Result result() const { return result_; }
    QString resultText() const;
    int resultSerial() const { return serial_; }
    KeyedTextExercise *exercise() const { return exercise_; }
    ValueListModel *goals() const { return goals_; }
    PhasePlayer *player() const { return player_; }

    // "Próxima": another item, and the last result forgotten.
    Q_INVOKABLE void next();
    // "Modelo": the item at the keyer speed.
    Q_INVOKABLE void model();

signals:
    void itemChanged();
    void guideChanged();
    void resultChanged();

private:
    void choose();
    void onResult(bool ok, const QStringList &sent, const QStringList &expected);
    void refreshGoals();

    TrailServices services_;
    curriculum::Stage stage_;
    QList<curriculum::Item> items_;
    QList<curriculum::Item> review_;
    PhasePlayer *player_;
    KeyedTextExercise *exercise_;
    ValueListModel *goals_;
    base::Subscription subscription_;
    curriculum::Item item_;
    bool guide_ = false;
    Result result_ = Result::None;
    QString sent_;
    int serial_ = 0;
};

} // namespace tonikey::ui
