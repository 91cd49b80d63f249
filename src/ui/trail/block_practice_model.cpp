#include "ui/trail/block_practice_model.h"

#include "morse/morse.h"
#include "state/grading.h"
#include "state/mastery.h"
#include "ui/trail/know_phase_model.h"
#include "ui/trail/send_phase_model.h"

namespace tonikey::ui {

QString filterAnswer(const QString &typed, bool phrases) {
    QString out;
    for (const QChar c : typed.toUpper()) {
        const bool sign = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (sign) {
            out += c;
        } else if (phrases && c == u' ' && !out.isEmpty() && !out.endsWith(u' ')) {
            out += c;
        }
    }
    return out;
}

BlockPracticeModel::BlockPracticeModel(const TrailServices &services,
                                       const curriculum::Stage &stage, qsizetype blockIndex,
                                       const QStringList &pool, QObject *parent)
    : QObject(parent), services_(services), stage_(stage), block_(blockIndex), pool_(pool),
      player_(new PhasePlayer(services.keying, this)),
      aligned_(ValueListModel::of<AlignedToken>(this)),
      signs_(ValueListModel::of<SignColumn>(this)), known_(ValueListModel::of<KnownText>(this)),
      openedMs_(services.elapsed()) {
    QList<KnownText> known;
    for (qsizetype b = 0; b <= block_ && b < stage_.blocks.size(); ++b)
        for (const curriculum::Item &item : stage_.blocks[b].items)
            known.append({withoutBrackets(item.text), b == block_});
    known_->setRows(known);
}

BlockPracticeModel::~BlockPracticeModel() {
    player_->stop();
    if (texts_ >= entryThreshold)
        services_.addVisit(stage_.title + QStringLiteral(" · ") + label().toLower(),
                           double(rightTexts_) / texts_, services_.settings().listenWpm, chars_,
                           openedMs_);
}

QString BlockPracticeModel::label() const {
    return stage_.practice ? stage_.practice->label : QString();
}
QString BlockPracticeModel::question() const {
    return stage_.practice ? stage_.practice->question : QString();
}
QString BlockPracticeModel::intro() const {
    return stage_.practice ? stage_.practice->intro : QString();
}
QString BlockPracticeModel::why() const {
    return stage_.practice ? stage_.practice->why : QString();
}
bool BlockPracticeModel::phrases() const {
    return stage_.practice && stage_.practice->phrases;
}
QString BlockPracticeModel::poolLine() const {
    return QStringLiteral("%1 %2 nesta lição. O que é novo está em destaque.")
        .arg(pool_.size())
        .arg(label().toLower());
}

void BlockPracticeModel::setMode(Mode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    grading_.reset();
    aligned_->setRows(QList<AlignedToken>{});
    answer_.clear();
    result_ = 0;
    guide_ = false;
    text_.clear();
    player_->stop();
    if (mode_ == Mode::Transmitir)
        draw();
    emit changed();
}

QString BlockPracticeModel::submitLabel() const {
    if (graded())
        return QStringLiteral("Próxima");
    return answer_.trimmed().isEmpty() ? QStringLiteral("Repetir") : QStringLiteral("Conferir");
}

void BlockPracticeModel::setGuide(bool on) {
    if (on == guide_)
        return;
    guide_ = on;
    emit changed();
}

QString BlockPracticeModel::resultText() const {
    if (result_ == 1)
        return QStringLiteral("Perfeito! Próximo.");
    if (result_ == 2)
        return QStringLiteral("Você enviou %1 — tente de novo").arg(sent_);
    return {};
}

void BlockPracticeModel::draw() {
    QStringList others;
    for (const QString &t : pool_)
        if (t != text_)
            others << t;
    if (others.isEmpty())
        others = pool_;
    text_ =
        others.isEmpty() ? QString() : others[state::drawIndex(services_.random, others.size())];
    signs_->setRows(signColumns(text_));
    if (mode_ == Mode::Transmitir)
        newExercise();
}

void BlockPracticeModel::newExercise() {
    if (exercise_)
        exercise_->deleteLater();
    exercise_ = new KeyedTextExercise(services_.keying, this);
    exercise_->setText(text_);
    connect(exercise_, &KeyedTextExercise::result, this, &BlockPracticeModel::onKeyed);
    emit exerciseChanged();
}

void BlockPracticeModel::start() {
    if (mode_ == Mode::Copiar)
        nextCopy();
}

void BlockPracticeModel::nextCopy() {
    draw();
    answer_.clear();
    grading_.reset();
    aligned_->setRows(QList<AlignedToken>{});
    emit changed();
    player_->play(text_);
    emit focusAnswer();
}

QString BlockPracticeModel::setAnswer(const QString &typed) {
    if (graded())
        return answer_;
    const QString filtered = filterAnswer(typed, phrases());
    if (filtered != answer_) {
        answer_ = filtered;
        emit changed();
    }
    return answer_;
}

void BlockPracticeModel::submit() {
    if (mode_ != Mode::Copiar || text_.isEmpty())
        return;
    if (graded())
        nextCopy();
    else if (!answer_.trimmed().isEmpty())
        grade();
    else
        player_->play(text_);
}

void BlockPracticeModel::grade() {
    const QString answer = state::normaliseAnswer(answer_);
    state::Alignment alignment = state::align(text_, answer);
    if (services_.progress)
        state::recordAlignment(*services_.progress, alignment, state::Direction::Rx);
    right_ = answer == text_;
    ++texts_;
    if (right_)
        ++rightTexts_;
    chars_ += alignment.total;
    QList<AlignedToken> rows;
    for (const state::AlignmentEntry &e : alignment.aligned) {
        AlignedToken row;
        row.shown = withoutBrackets(e.mark == state::Mark::Extra ? e.actual.value_or(QString())
                                                                 : e.expected.value_or(QString()));
        if (e.mark == state::Mark::Wrong)
            row.typed = withoutBrackets(e.actual.value_or(QString()));
        row.mark = int(e.mark);
        rows.append(row);
    }
    aligned_->setRows(rows);
    grading_ = std::move(alignment);
    emit changed();
}

void BlockPracticeModel::hearAgain() {
    if (!text_.isEmpty())
        player_->play(text_);
    emit focusAnswer();
}

void BlockPracticeModel::model() {
    if (!text_.isEmpty())
        player_->play(text_, services_.settings().keyerWpm);
}

void BlockPracticeModel::onKeyed(bool ok, const QStringList &sent, const QStringList &expected) {
    if (services_.progress)
        recordKeyedChars(*services_.progress, sent, expected);
    ++texts_;
    if (ok)
        ++rightTexts_;
    chars_ += int(expected.size());
    result_ = ok ? 1 : 2;
    sent_ = withoutBrackets(sent.join(QString()));
    if (ok)
        draw();
    else
        guide_ = true;
    emit changed();
}

} // namespace tonikey::ui
