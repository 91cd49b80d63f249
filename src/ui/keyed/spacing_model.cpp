/*
 * Measures the gaps between keyed letters and words and turns them into texts, ratings and plot
 * rows for QML. Audio messages arrive in handle(), which passes keyer events to the shared
 * statistics, choosing the time unit by the kind of key in use. When a gap has been added,
 * refresh() rebuilds the rows and signals the change. The getters hold no results of their own:
 * each recomputes from the statistics when read, so one signal serves them all.
 */
#include "ui/keyed/spacing_model.h"

#include "audio/audio_client.h"
#include "audio/engine/iambic_keyer.h"
#include "ui/keyed/keying_services.h"

#include <QLocale>
#include <cmath>

namespace tonikey::ui {

namespace {

using Summary = audio::SpacingStats::Summary;

// Fixed to the Brazilian locale whatever the system's is, so 2.44 reads "2,4" and matches the
// Portuguese sentences around it.
QString units(double value) {
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(value, 'f', 1);
}

SpacingModel::Steadiness steadinessOf(const Summary &s, double standard) {
    if (s.count < 3)
        return SpacingModel::Unknown;
    // Dividing by the standard gives both kinds of gap one scale. For letters (3) a spread up to
    // 0.375 units is steady and up to 0.75 wavering; for words (7) the limits are 0.875 and 1.75.
    const double relative = s.spread / standard;
    if (relative <= 0.125)
        return SpacingModel::Steady;
    if (relative <= 0.25)
        return SpacingModel::Wavering;
    return SpacingModel::Irregular;
}

SpacingModel::Leaning leaningOf(const Summary &s, double standard) {
    // The count is tested first because the mean says nothing without gaps. For letters, a mean of
    // 2.5 is still on target, while 2.4 is off by 0.6 and counts as short.
    if (s.count == 0 || std::abs(s.mean - standard) <= 0.5)
        return SpacingModel::OnTarget;
    return s.mean < standard ? SpacingModel::Short : SpacingModel::Long;
}

QString detail(double standard, SpacingModel::Steadiness steadiness) {
    QString text = QStringLiteral("ideal %1").arg(standard);
    if (steadiness != SpacingModel::Unknown)
        text += QStringLiteral(" · ") + SpacingModel::steadinessText(steadiness);
    return text;
}

QString line(const QString &what, const Summary &s, double standard,
             SpacingModel::Steadiness steadiness) {
    if (s.count == 0)
        return QStringLiteral("%1: — (ideal %2)").arg(what).arg(standard);
    QString text =
        QStringLiteral("%1: %2 unidades (ideal %3)").arg(what, units(s.mean)).arg(standard);
    if (steadiness != SpacingModel::Unknown)
        text += QStringLiteral(" · ") + SpacingModel::steadinessText(steadiness);
    return text;
}

} // namespace

SpacingModel::SpacingModel(QObject *parent) : SpacingModel(KeyingServices::provided(), parent) {}

SpacingModel::SpacingModel(KeyingServices *services, QObject *parent)
    : QObject(parent), services_(services), gaps_(ValueListModel::of<SpacingGapRow>(this)) {
    if (services_ && services_->audio())
        subscription_ = services_->audio()->subscribe(
            [self = QPointer<SpacingModel>(this)](const audio::OutMessage &message) {
                // The guarded pointer turns a call that outlives the model into a no-op.
                if (self)
                    self->handle(message);
            });
}

QString SpacingModel::steadinessText(Steadiness steadiness) {
    switch (steadiness) {
    case Steady:
        return QStringLiteral("firme");
    case Wavering:
        return QStringLiteral("oscilante");
    case Irregular:
        return QStringLiteral("irregular");
    // Unknown yields an empty string, so callers that add a separator must test for it first, as
    // detail() and line() do.
    case Unknown:
        break;
    }
    return QString();
}

bool SpacingModel::straightKey() const {
    return services_ && services_->settings().mode == QLatin1String("S");
}

double SpacingModel::keyerUnitSamples() const {
    // Without a client, or while its rate is not yet positive, 48000 stands in, so the unit never
    // comes from a zero rate.
    const double rate = services_ && services_->audio() && services_->audio()->sampleRate() > 0
                            ? services_->audio()->sampleRate()
                            : 48000;
    const double wpm = services_ ? services_->settings().keyerWpm : 15;
    return double(audio::IambicKeyer::unitSamplesFor(wpm, rate));
}

double SpacingModel::straightUnitSamples() const {
    // A straight key has no set speed to go by, so the unit comes from that key's own decoder; the
    // keyer's speed is only the fallback without audio.
    if (services_ && services_->audio())
        return services_->audio()->straightKey().decoder().unitSamples();
    return keyerUnitSamples();
}

void SpacingModel::handle(const audio::OutMessage &message) {
    using Kind = audio::KeyerEvent::Kind;
    if (message.type != audio::OutMessage::Type::Keyer)
        return;
    const audio::KeyerEvent &event = message.event;
    // Taken before the event is handed on, so that the comparison at the end shows whether it
    // completed a gap. Elements that add none cause no redraw.
    const int before = stats_.letters().count + stats_.words().count;
    if (event.kind == Kind::KeyUp) {
        // Kept for the element that follows. With a hand key pressed at sample 1000 and released
        // at 5800, the element stamped 1000 finds 5800 here and is marked as 1000 to 5800. A
        // key-up no later than the element's stamp belongs to an earlier press and is not used.
        keyUpAt_ = event.sample;
        return;
    }
    if (event.kind == Kind::KeyDown)
        return;
    // The hand key's element is stamped at its key-down and arrives after its key-up.
    if (event.kind == Kind::Element && straightKey() && keyUpAt_ > event.sample)
        stats_.mark(event.sample, keyUpAt_, straightUnitSamples());
    else
        stats_.keyerEvent(event, keyerUnitSamples());
    if (stats_.letters().count + stats_.words().count != before)
        refresh();
}

void SpacingModel::refresh() {
    QList<SpacingGapRow> rows;
    for (const auto &gap : stats_.recent())
        rows.append({gap.kind == audio::SpacingStats::Kind::Word, gap.units});
    // The rows are replaced before the signal, so whoever reacts to it sees the plot and the
    // figures in step.
    gaps_->setRows(rows);
    emit changed();
}

void SpacingModel::clear() {
    stats_.clear();
    // Refreshing at once empties the plot and resets the bound texts without waiting for the next
    // gap.
    refresh();
}

QString SpacingModel::letterMean() const {
    const auto s = stats_.letters();
    return s.count ? units(s.mean) : QStringLiteral("—");
}

QString SpacingModel::wordMean() const {
    const auto s = stats_.words();
    return s.count ? units(s.mean) : QStringLiteral("—");
}

SpacingModel::Steadiness SpacingModel::letterSteadiness() const {
    return steadinessOf(stats_.letters(), letterStandard);
}

SpacingModel::Steadiness SpacingModel::wordSteadiness() const {
    return steadinessOf(stats_.words(), wordStandard);
}

SpacingModel::Leaning SpacingModel::letterLeaning() const {
    return leaningOf(stats_.letters(), letterStandard);
}

SpacingModel::Leaning SpacingModel::wordLeaning() const {
    return leaningOf(stats_.words(), wordStandard);
}

QString SpacingModel::letterLine() const {
    return line(QStringLiteral("Espaço entre letras"), stats_.letters(), letterStandard,
                letterSteadiness());
}

QString SpacingModel::wordLine() const {
    return line(QStringLiteral("Espaço entre palavras"), stats_.words(), wordStandard,
                wordSteadiness());
}

} // namespace tonikey::ui

namespace tonikey::ui {

QString SpacingModel::letterDetail() const {
    return detail(letterStandard, letterSteadiness());
}

QString SpacingModel::wordDetail() const {
    return detail(wordStandard, wordSteadiness());
}

} // namespace tonikey::ui
