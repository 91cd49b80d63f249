/*
 * Turns the learner's settings, progress and exam record into the texts and rows of the home
 * screen. The free functions each work out one piece from plain values, and refresh() puts the
 * pieces together, at construction and again whenever the session reports changed records. It
 * rebuilds the trail from callsign and name each time, fills the two list models and the members,
 * then emits a single changed(). The invokable methods only send the session to another screen and
 * leave the records alone.
 */
#include "ui/screens/trilha/trilha_model.h"

#include "morse/morse.h"
#include "state/mastery.h"
#include "ui/shell/app_session.h"

#include <QDateTime>
#include <cmath>

namespace tonikey::ui {

namespace {

bool hasStage(const QList<curriculum::Stage> &trail, QStringView id) {
    for (const curriculum::Stage &stage : trail) {
        if (stage.id == id)
            return true;
    }
    return false;
}

// Any score above zero counts as begun: 0.004 gives "Continuar" although percentText() shows it as
// "0%". The `fresh` label is UTF-8, since the callers pass accented literals.
QString actionFor(bool done, double score, const char *fresh) {
    if (done)
        return QStringLiteral("Revisar");
    return score > 0 ? QStringLiteral("Continuar") : QString::fromUtf8(fresh);
}

QList<GlyphRow> glyphRow(const QString &text) {
    QList<GlyphRow> row;
    for (const QString &token : morse::tokenize(text)) {
        if (token == morse::wordSeparator)
            continue;
        // A token without a known pattern keeps its place with an empty code, so the callsign is
        // still shown whole.
        row.append({token, morse::patternOf(token).value_or(QString())});
    }
    return row;
}

} // namespace

QString trailGreeting(int hour, const QString &name) {
    QString greeting = hour < 5    ? QStringLiteral("Boa madrugada")
                       : hour < 12 ? QStringLiteral("Bom dia")
                       : hour < 18 ? QStringLiteral("Boa tarde")
                                   : QStringLiteral("Boa noite");
    const QString trimmed = name.trimmed();
    // A name made only of spaces counts as none, which avoids a greeting that ends in a comma.
    if (!trimmed.isEmpty())
        greeting += QStringLiteral(", ") + trimmed;
    return greeting;
}

QString countWord(qsizetype count, bool capital) {
    // The feminine "uma" and "duas" agree with "etapas", the noun the callers count.
    static const char *const words[] = {"zero", "uma",  "duas", "três", "quatro", "cinco",
                                        "seis", "sete", "oito", "nove", "dez"};
    // The upper bound has to match the last entry of the table; anything outside it falls back to
    // digits instead of indexing past the end.
    if (count < 0 || count > 10)
        return QString::number(count);
    QString word = QString::fromUtf8(words[count]);
    if (capital)
        word[0] = word[0].toUpper();
    return word;
}

QString trailLead(const QList<curriculum::Stage> &trail) {
    QStringList personal;
    if (hasStage(trail, curriculum::stage_id::indicativo))
        personal << QStringLiteral("ao seu indicativo");
    if (hasStage(trail, curriculum::stage_id::nome))
        personal << QStringLiteral("ao seu nome");
    // With both personal stages the sentence reads "ao seu indicativo, ao seu nome e aos
    // prosinais"; with neither it goes straight to "aos prosinais". The trailing " e " brings the
    // space that the template leaves out after its second placeholder.
    QString joined = personal.join(QStringLiteral(", "));
    if (!joined.isEmpty())
        joined += QStringLiteral(" e ");
    return QStringLiteral("%1 etapas, das primeiras letras %2aos prosinais, e uma prova final com "
                          "certificado. Cada etapa em blocos curtos: conhecer, ouvir e transmitir "
                          "com o paddle.")
        .arg(countWord(trail.size(), true), joined);
}

QString percentText(double score) {
    // Rounded to the nearest whole number, so 0.424 gives "42%" and 0.996 already gives "100%".
    return QString::number(std::lround(score * 100)) + QLatin1Char('%');
}

QList<StageStep> trailSteps(const QList<curriculum::Stage> &trail, const state::Progress &progress,
                            bool unlockAll) {
    QList<StageStep> steps;
    bool currentTaken = false;
    for (qsizetype i = 0; i < trail.size(); ++i) {
        StageStep step;
        step.number = int(i + 1);
        step.id = trail[i].id;
        step.score = state::stageScore(trail[i], progress);
        const bool done = state::isStageDone(trail[i], progress);
        const bool open = state::isStageOpen(trail, i, progress, unlockAll);
        if (done) {
            step.state = StageStep::State::Done;
            step.status = QStringLiteral("Concluída");
        } else {
            // The first unfinished stage becomes Current, and later unfinished ones are Open or
            // Locked. With stage 1 done and only stages 1 and 2 open, the steps are Done, Current,
            // Locked; if stage 3 is open too, it becomes Open. Finished stages stay Done wherever
            // they stand and do not use up the Current place.
            step.state = !currentTaken ? StageStep::State::Current
                         : open        ? StageStep::State::Open
                                       : StageStep::State::Locked;
            currentTaken = true;
            step.status = open ? percentText(step.score) : QStringLiteral("Bloqueada");
        }
        if (open)
            step.action = actionFor(done, step.score, "Começar");
        steps << step;
    }
    return steps;
}

// Picks the first unfinished stage in trail order; when there is none, the default action stays
// invisible with an empty stage id.
StartAction startAction(const QList<curriculum::Stage> &trail, const state::Progress &progress) {
    StartAction action;
    for (const curriculum::Stage &stage : trail) {
        if (state::isStageDone(stage, progress))
            continue;
        action.visible = true;
        action.stageId = stage.id;
        // The score of the whole trail decides the wording, not that of the stage named, so an
        // untouched second stage reads "Continuar: " once the first has earned something.
        const bool begun = state::trailScore(trail, progress) > 0;
        action.label =
            (begun ? QStringLiteral("Continuar: ") : QStringLiteral("Começar: ")) + stage.title;
        break;
    }
    return action;
}

TrilhaModel::TrilhaModel(QObject *parent) : TrilhaModel(AppSession::current(), parent) {}

// The two list models are made once and kept, as their properties are CONSTANT; refresh() replaces
// only their rows.
TrilhaModel::TrilhaModel(AppSession &session, QObject *parent)
    : QObject(parent), session_(&session), glyphs_(ValueListModel::of<GlyphRow>(this)),
      steps_(ValueListModel::of<TrailStepRow>(this)) {
    connect(&session, &AppSession::recordsChanged, this, &TrilhaModel::refresh);
    refresh();
}

void TrilhaModel::refresh() {
    if (!session_)
        return;
    const state::Settings &settings = session_->settings();
    const state::Progress &progress = session_->progress();
    const QList<curriculum::Stage> trail = curriculum::buildTrail(settings.myCall, settings.name);
    // Kept as a member because openExam() later chooses its screen by it, in step with the label
    // shown on the card.
    hasCertificate_ = session_->exam().certificate.has_value();

    // The hour is read only here, so the greeting moves on with the next refresh, not with the
    // clock.
    greeting_ = trailGreeting(QTime::currentTime().hour(), settings.name);
    lead_ = trailLead(trail);
    // The callsign comes first; the name stands in only while the callsign is empty.
    glyphs_->setRows(glyphRow(settings.myCall.isEmpty() ? curriculum::nameToken(settings.name)
                                                        : settings.myCall));
    start_ = startAction(trail, progress);
    score_ = state::trailScore(trail, progress);

    QList<TrailStepRow> rows;
    const QList<StageStep> steps = trailSteps(trail, progress, settings.unlockAll);
    // trailSteps() returns one step per stage in trail order, so the same index serves both lists.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const StageStep &step = steps[i];
        const curriculum::Stage &stage = trail[i];
        // Filled by position, so the values must follow the field order of TrailStepRow; the bonus
        // row below depends on it too.
        rows.append({step.number, step.id, step.state, step.score, step.status, step.action,
                     stage.title, stage.subtitle, stage.blurb, stage.hue});
    }
    steps_->setRows(rows);

    using State = TrailStepState::State;
    const bool examOpen = state::isExamOpen(settings, trail, progress);
    examStep_ = {};
    // A certificate outranks everything else, even an exam that is no longer open. A Locked exam
    // still carries an action, "Já sei CW", and openExam() leads from it to "prova".
    examStep_.state = hasCertificate_ ? State::Done : examOpen ? State::Current : State::Locked;
    examStep_.status =
        hasCertificate_ ? QStringLiteral("Certificado emitido")
        : examOpen      ? QStringLiteral("Liberada")
                   : QStringLiteral("Conclua as %1 etapas").arg(countWord(trail.size(), false));
    examStep_.action = hasCertificate_ ? QStringLiteral("Ver certificado")
                       : examOpen      ? QStringLiteral("Fazer a prova")
                                       : QStringLiteral("Já sei CW");

    // The bonus stage stands outside the trail: it has no part in the start button or the step
    // list, uses number 0, and is either Done or Open.
    const curriculum::Stage &bonus = curriculum::bonusStage();
    const double bonusScore = state::stageScore(bonus, progress);
    const bool bonusDone = state::isStageDone(bonus, progress);
    const QString bonusPrefix = QStringLiteral("Bônus · ");
    QString subtitle = bonus.subtitle;
    // "Bônus · X" becomes "X"; a subtitle without the prefix is left as it is.
    if (subtitle.startsWith(bonusPrefix))
        subtitle = subtitle.mid(bonusPrefix.size());
    bonusStep_ = {0,
                  bonus.id,
                  bonusDone ? State::Done : State::Open,
                  bonusScore,
                  bonusDone ? QStringLiteral("Concluída") : percentText(bonusScore),
                  actionFor(bonusDone, bonusScore, "Abrir"),
                  bonus.title,
                  subtitle,
                  bonus.blurb,
                  bonus.hue};
    // Emitted once everything is in place, so bindings that read several properties see values
    // from the same refresh.
    emit changed();
}

void TrilhaModel::start() {
    if (start_.visible)
        openStage(start_.stageId);
}

void TrilhaModel::openStage(const QString &stageId) {
    // "etapa" is the one screen for which navigate() keeps a stage id.
    if (session_)
        session_->navigate(QStringLiteral("etapa"), stageId);
}

void TrilhaModel::openExam() {
    open(hasCertificate_ ? QStringLiteral("certificado") : QStringLiteral("prova"));
}

void TrilhaModel::open(const QString &screen) {
    if (session_)
        session_->navigate(screen);
}

} // namespace tonikey::ui
