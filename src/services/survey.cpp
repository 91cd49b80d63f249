/*
 * Draws the day of the month on which the learner is asked, keeps that day and any unsent answer
 * in one stored record, and posts the answer. start() settles the month's record, tries a waiting
 * answer again and arms a timer, which opens the question if it is due. answer() stores before it
 * sends, and sendPending() works from the stored record, clearing the answer after a 2xx status.
 * The record is read afresh at each step, with started_ standing in when none can be had.
 */
#include "services/survey.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace tonikey::services {

namespace {

QString monthOf(QDate d) {
    return d.toString(QStringLiteral("yyyy-MM"));
}

} // namespace

ScoreCategory categoryOf(int score) {
    if (score >= 9)
        return ScoreCategory::Promoter;
    if (score >= 7)
        return ScoreCategory::Passive;
    return ScoreCategory::Detractor;
}

// Text that does not parse to an object gives nothing, which bringUpToDate() then treats like a
// first run. Missing keys are tolerated: the day falls back to 1 and `done` to false.
std::optional<SurveyState> SurveyState::fromJson(const QByteArray &text) {
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    SurveyState s;
    s.month = o.value(u"month").toString();
    s.day = o.value(u"day").toInt(1);
    s.done = o.value(u"done").toBool();
    const QJsonValue p = o.value(u"pending");
    if (p.isObject()) {
        const QJsonObject a = p.toObject();
        s.pending = SurveyAnswer{a.value(u"score").toInt(), a.value(u"comment").toString(),
                                 a.value(u"callsign").toString(), a.value(u"version").toString()};
    }
    return s;
}

QByteArray SurveyState::toJson() const {
    QJsonObject o;
    o.insert(u"month", month);
    o.insert(u"day", day);
    o.insert(u"done", done);
    if (pending) {
        QJsonObject a;
        a.insert(u"score", pending->score);
        a.insert(u"comment", pending->comment);
        a.insert(u"callsign", pending->callsign.isEmpty() ? QJsonValue() : pending->callsign);
        a.insert(u"version", pending->version);
        o.insert(u"pending", a);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

SurveyState bringUpToDate(const std::optional<SurveyState> &stored, QDate today, double r) {
    const QString month = monthOf(today);
    // Within the same month the record is returned as it is, so the day is not drawn again and
    // `done` holds until the month ends.
    if (stored && stored->month == month)
        return *stored;
    const int last = today.daysInMonth();
    SurveyState s;
    s.month = month;
    if (!stored) {
        // A new learner is left alone for three days. On the 10th of a 30-day month d is 13 and
        // the draw gives 13 to 30; on the 29th d would be 32, so this month is marked done and the
        // question waits for the next.
        const int d = today.day() + 3;
        if (d > last) {
            s.day = last;
            s.done = true;
        } else {
            s.day = d + int(r * (last - d + 1));
        }
    } else {
        // As r stays below 1, a 30-day month gives 1 to 30. The day may already have passed when
        // the month's first start comes late; isDue() then holds at once.
        s.day = 1 + int(r * last);
        // An answer the service has not yet accepted moves into the new month, or it would be lost
        // with the old record.
        s.pending = stored->pending;
    }
    return s;
}

// Comparing with >= lets a learner who did not use the app on the drawn day be asked on a later
// day of that month.
bool isDue(const SurveyState &state, QDate today) {
    return !state.done && state.month == monthOf(today) && today.day() >= state.day;
}

Survey::Survey(ServiceClient &client, InstallationId &installation, state::SettingsStore &settings,
               state::KeyValueStorage &storage, QObject *parent)
    : QObject(parent), client_(client), installation_(installation), settings_(settings),
      storage_(storage) {
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    random_ = [] { return QRandomGenerator::global()->generateDouble(); };
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The stored record comes first, since it may have been marked done after start().
        // started_ serves where nothing was stored, and the default state has an empty month, so
        // it is not due.
        const SurveyState s = stored().value_or(started_.value_or(SurveyState{}));
        if (settings_.value().onboarded && isDue(s, today_()))
            setOpen(true);
    });
}

std::optional<SurveyState> Survey::stored() const {
    auto text = storage_.get(QString(surveyKey));
    if (!text)
        return std::nullopt;
    return SurveyState::fromJson(*text);
}

SurveyState Survey::upToDate() const {
    return bringUpToDate(stored(), today_(), random_());
}

void Survey::store(const SurveyState &state) {
    storage_.set(QString(surveyKey), state.toJson());
}

void Survey::setOpen(bool open) {
    if (open_ == open)
        return;
    open_ = open;
    emit openChanged();
}

void Survey::start() {
    const auto before = stored();
    started_ = bringUpToDate(before, today_(), random_());
    // The month's drawn day must outlive a restart, or a learner who starts the app every day
    // would see it drawn anew each time (in the first month always three days ahead). It is the
    // one thing written merely by starting, once a month, and only to a file that is kept: a
    // state that cannot be kept now waits for the next start rather than for a retry.
    if (started_ != before && storage_.isPersistent())
        store(*started_);
    sendPending();
    timer_.start();
}

void Survey::sendPending() {
    const auto s = stored();
    if (!s || !s->pending || !client_.allowed())
        return;
    // This copy is what the callback compares with the stored answer. A different answer given
    // while the request was under way thus stays pending.
    const SurveyAnswer a = *s->pending;
    QJsonObject body;
    body.insert(u"installId", installation_.value());
    body.insert(u"score", a.score);
    body.insert(u"comment", a.comment);
    body.insert(u"callsign", a.callsign.isEmpty() ? QJsonValue() : QJsonValue(a.callsign));
    body.insert(u"version", a.version);
    client_.post(QStringLiteral("/nps"), body, [this, a](const ServiceReply &reply) {
        if (!reply.ok())
            return;
        installation_.keep();
        // Drop the answer only if it is still the one that was sent.
        auto now = stored();
        if (now && now->pending == a) {
            now->pending.reset();
            store(*now);
        }
        emit pendingSent();
    });
}

void Survey::answer(int score, const QString &comment) {
    SurveyState s = upToDate();
    s.done = true;
    // The score is clamped, so 11 becomes 10, and white space around the comment does not count
    // towards its limit. Call sign and version are taken now, so a later send still reports those
    // of the time of answering. An older unsent answer is replaced.
    s.pending = SurveyAnswer{std::clamp(score, 0, 10), comment.trimmed().left(surveyCommentLimit),
                             settings_.value().myCall, appVersion()};
    // Has to precede sendPending(), which reads the answer back from storage.
    store(s);
    setOpen(false);
    sendPending();
}

// Unlike answer(), this leaves a pending answer from an earlier month in place, to be sent at a
// later start.
void Survey::decline() {
    SurveyState s = upToDate();
    s.done = true;
    store(s);
    setOpen(false);
}

} // namespace tonikey::services
