#pragma once

#include "state/alignment.h"
#include "ui/keyed/keyed_text_exercise.h"
#include "ui/models/value_list_model.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tonikey::ui {

struct AlignedToken {
    Q_GADGET
    QML_VALUE_TYPE(alignedToken)
    Q_PROPERTY(QString shown MEMBER shown)
    Q_PROPERTY(QString typed MEMBER typed)
    Q_PROPERTY(int mark MEMBER mark)

public:
    QString shown; // the expected token, or the typed one for an extra entry
    QString typed; // what was typed in place of a wrong token
    int mark = 0;  // state::Mark
    bool operator==(const AlignedToken &) const = default;
};

struct KnownText {
    Q_GADGET
    QML_VALUE_TYPE(knownText)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool current MEMBER current)

public:
    QString text;
    bool current = false;
    bool operator==(const KnownText &) const = default;
};

// The answer field's rule: upper case, letters and digits only (and single inner spaces in
// phrase mode), no leading space.
QString filterAnswer(const QString &typed, bool phrases);

// "palavras": words, groups or phrases made only of what was taught, copied by ear (graded by
// alignment) or keyed. Feeds the character statistics only.
class BlockPracticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stage runner makes its phases")
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString shown READ shown NOTIFY changed)
    Q_PROPERTY(QString answer READ answer NOTIFY changed)
    Q_PROPERTY(bool graded READ graded NOTIFY changed)
    Q_PROPERTY(bool right READ right NOTIFY changed)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(tonikey::ui::ValueListModel *aligned READ aligned CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *signs READ signs CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *known READ known CONSTANT)
    Q_PROPERTY(QString tally READ tally NOTIFY changed)
    Q_PROPERTY(bool guide READ guide WRITE setGuide NOTIFY changed)
    Q_PROPERTY(tonikey::ui::KeyedTextExercise *exercise READ exercise NOTIFY exerciseChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(int result READ result NOTIFY changed)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString question READ question CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString why READ why CONSTANT)
    Q_PROPERTY(QString poolLine READ poolLine CONSTANT)
    Q_PROPERTY(bool phrases READ phrases CONSTANT)
    Q_PROPERTY(tonikey::ui::PhasePlayer *player READ player CONSTANT)

public:
    enum class Mode { Copiar, Transmitir };
    Q_ENUM(Mode)

    static constexpr int entryThreshold = 3;

    BlockPracticeModel(const TrailServices &services, const curriculum::Stage &stage,
                       qsizetype blockIndex, const QStringList &pool, QObject *parent = nullptr);
    ~BlockPracticeModel() override;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool started() const { return !text_.isEmpty(); }
    QString text() const { return text_; }
    QString shown() const { return withoutBrackets(text_); }
    QString answer() const { return answer_; }
    bool graded() const { return grading_.has_value(); }
    bool right() const { return right_; }
    QString submitLabel() const;
    ValueListModel *aligned() const { return aligned_; }
    ValueListModel *signs() const { return signs_; }
    ValueListModel *known() const { return known_; }
    QString tally() const { return QStringLiteral("%1 / %2").arg(rightTexts_).arg(texts_); }
    int texts() const { return texts_; }
    int rightTexts() const { return rightTexts_; }
    int characters() const { return chars_; }
    bool guide() const { return guide_; }
    void setGuide(bool on);
    KeyedTextExercise *exercise() const { return exercise_; }
    QString resultText() const;
    int result() const { return result_; } // 0 none, 1 right, 2 wrong
    QString label() const;
    QString question() const;
    QString intro() const;
    QString why() const;
    QString poolLine() const;
    bool phrases() const;
    PhasePlayer *player() const { return player_; }
    const std::optional<state::Alignment> &grading() const { return grading_; }

    // "Começar" in copy mode: draws and plays the first text.
    Q_INVOKABLE void start();
    // Every change of the field goes through here; returns the text the field is to show.
    Q_INVOKABLE QString setAnswer(const QString &typed);
    // Enter in the field, or its button.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void hearAgain();
    Q_INVOKABLE void model();

signals:
    void changed();
    void exerciseChanged();
    // The view puts the keyboard focus in the answer field.
    void focusAnswer();

private:
    void draw();
    void nextCopy();
    void grade();
    void newExercise();
    void onKeyed(bool ok, const QStringList &sent, const QStringList &expected);

    TrailServices services_;
    curriculum::Stage stage_;
    qsizetype block_;
    QStringList pool_;
    PhasePlayer *player_;
    ValueListModel *aligned_;
    ValueListModel *signs_;
    ValueListModel *known_;
    KeyedTextExercise *exercise_ = nullptr;
    Mode mode_ = Mode::Copiar;
    QString text_;
    QString answer_;
    std::optional<state::Alignment> grading_;
    bool right_ = false;
    int rightTexts_ = 0;
    int texts_ = 0;
    int chars_ = 0;
    bool guide_ = false;
    int result_ = 0;
    QString sent_;
    qint64 openedMs_ = 0;
};

} // namespace tonikey::ui
