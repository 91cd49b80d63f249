#pragma once

// The learner's preferences and identity, stored under cw.settings.v1.

#include "state/store.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <memory>

namespace tonikey::state {

inline constexpr QLatin1StringView settingsKey{"cw.settings.v1"};

// Ranges are kept by the screens that write the fields; a stored record is brought into them when
// it is loaded (see clampedToRanges), so that no control shows a value beyond its own.
struct Settings {
    // Speeds in PPM: the paddle keyer's; the character speed of played Morse; its effective
    // (Farnsworth) speed, never above listenWpm.
    double keyerWpm = 15;
    double listenWpm = 18;
    double effectiveWpm = 10;
    // Sound.
    double toneHz = 600;
    double volume = 0.5;
    // Keying: iambic mode "A" or "B", or "S" for a straight key (older versions read an unknown
    // mode as "B"); paddle key bindings; decoder gaps in dot units.
    QString mode = QStringLiteral("B");
    bool swapPaddles = false;
    QString dotKey = QStringLiteral("KeyA");
    QString dashKey = QStringLiteral("KeyC");
    double charGapUnits = 2;
    double wordGapUnits = 5;
    // Koch copy and random groups.
    int kochLesson = 1;
    int groupSize = 5;
    int groupCount = 15;
    // Identity.
    QString myCall;
    QString name;
    // Flags.
    bool onboarded = false;
    bool unlockAll = false;
    bool examOpen = false;
    bool autoAdvance = true;
    bool shareUsage = true;
    bool shareRanking = true;

    // Stored fields this layout does not define, written back unchanged.
    QJsonObject extra;

    static Settings fromJson(const QJsonObject &stored, const Settings &defaults);
    // Every field in the order above, then the extra ones.
    QByteArray toJson() const;

    bool operator==(const Settings &) const = default;
};

// Calls visit(name, &Settings::member) for every field, in the stored order: one table for
// reading, writing and patching by name.
template <typename Visitor> constexpr void forEachSettingsField(Visitor &&visit) {
    using L = QLatin1StringView;
    visit(L("keyerWpm"), &Settings::keyerWpm);
    visit(L("listenWpm"), &Settings::listenWpm);
    visit(L("effectiveWpm"), &Settings::effectiveWpm);
    visit(L("toneHz"), &Settings::toneHz);
    visit(L("volume"), &Settings::volume);
    visit(L("mode"), &Settings::mode);
    visit(L("swapPaddles"), &Settings::swapPaddles);
    visit(L("dotKey"), &Settings::dotKey);
    visit(L("dashKey"), &Settings::dashKey);
    visit(L("charGapUnits"), &Settings::charGapUnits);
    visit(L("wordGapUnits"), &Settings::wordGapUnits);
    visit(L("kochLesson"), &Settings::kochLesson);
    visit(L("groupSize"), &Settings::groupSize);
    visit(L("groupCount"), &Settings::groupCount);
    visit(L("myCall"), &Settings::myCall);
    visit(L("name"), &Settings::name);
    visit(L("onboarded"), &Settings::onboarded);
    visit(L("unlockAll"), &Settings::unlockAll);
    visit(L("examOpen"), &Settings::examOpen);
    visit(L("autoAdvance"), &Settings::autoAdvance);
    visit(L("shareUsage"), &Settings::shareUsage);
    visit(L("shareRanking"), &Settings::shareRanking);
}

// `settings` with every ranged field brought into its range, as the controls that edit it would:
// a speed above 40 PPM becomes 40, a pitch below 300 Hz becomes 300, the effective speed never
// exceeds the character speed, and a mode other than "A", "B" or "S" becomes the default "B".
Settings clampedToRanges(Settings settings);

using SettingsStore = Store<Settings>;

// The shared defaults record; a SettingsStore made without defaults uses it.
const std::shared_ptr<const Settings> &defaultSettings();

std::unique_ptr<SettingsStore> makeSettingsStore(KeyValueStorage &storage);

// Merges a change over the current Settings and stores the result: `change` gets a copy of the
// current record and sets only the fields it means to change.
void updateSettings(SettingsStore &store, const std::function<void(Settings &)> &change);

// The same with the fields named in a JSON object, for callers that speak JSON (QML). A field of
// the wrong type is left as it was, and the result is false; names the record does not define are
// kept among its extra fields.
bool updateSettings(SettingsStore &store, const QJsonObject &fields);

// `fields` laid over `settings`, as updateSettings does; `applied`, when given, is set to whether
// every field had the right type.
Settings mergeSettings(const Settings &settings, const QJsonObject &fields,
                       bool *applied = nullptr);

} // namespace tonikey::state
