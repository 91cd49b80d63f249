#include "state/settings.h"

#include "state/record_fields.h"

#include <algorithm>
#include <array>

namespace tonikey::state {

namespace json {

template <> struct FieldTable<Settings> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        forEachSettingsField(visit);
    }
};

} // namespace json

namespace {

bool isField(const QString &name) {
    for (const QLatin1StringView field : json::fieldNames<Settings>) {
        if (name == field)
            return true;
    }
    return false;
}

} // namespace

Settings Settings::fromJson(const QJsonObject &stored, const Settings &defaults) {
    return clampedToRanges(json::readRecord(stored, defaults));
}

Settings clampedToRanges(Settings s) {
    s.keyerWpm = std::clamp(s.keyerWpm, 5.0, 40.0);
    s.listenWpm = std::clamp(s.listenWpm, 5.0, 40.0);
    s.effectiveWpm = std::clamp(s.effectiveWpm, 3.0, s.listenWpm);
    s.toneHz = std::clamp(s.toneHz, 300.0, 1000.0);
    s.volume = std::clamp(s.volume, 0.0, 1.0);
    if (s.mode != QLatin1StringView("A") && s.mode != QLatin1StringView("B") &&
        s.mode != QLatin1StringView("S"))
        s.mode = Settings{}.mode;
    s.charGapUnits = std::clamp(s.charGapUnits, 1.5, 3.5);
    s.wordGapUnits = std::clamp(s.wordGapUnits, 4.0, 9.0);
    s.kochLesson = std::clamp(s.kochLesson, 1, 40);
    s.groupSize = std::clamp(s.groupSize, 2, 8);
    s.groupCount = std::clamp(s.groupCount, 5, 40);
    return s;
}

QByteArray Settings::toJson() const {
    JsonWriter writer(512);
    json::writeRecord(writer, *this);
    return writer.take();
}

const std::shared_ptr<const Settings> &defaultSettings() {
    static const std::shared_ptr<const Settings> defaults = std::make_shared<const Settings>();
    return defaults;
}

std::unique_ptr<SettingsStore> makeSettingsStore(KeyValueStorage &storage) {
    return std::make_unique<SettingsStore>(storage, QString(settingsKey), defaultSettings());
}

void updateSettings(SettingsStore &store, const std::function<void(Settings &)> &change) {
    store.set([&](const Settings &current) {
        Settings next = current;
        change(next);
        return next;
    });
}

Settings mergeSettings(const Settings &settings, const QJsonObject &fields, bool *applied) {
    Settings next = settings;
    bool all = true;
    forEachSettingsField([&](QLatin1StringView field, auto member) {
        const auto it = fields.constFind(field);
        if (it != fields.constEnd() && !json::read(*it, next.*member))
            all = false;
    });
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        if (!isField(it.key()))
            next.extra.insert(it.key(), it.value());
    }
    if (applied)
        *applied = all;
    return next;
}

bool updateSettings(SettingsStore &store, const QJsonObject &fields) {
    bool applied = true;
    store.set([&](const Settings &current) { return mergeSettings(current, fields, &applied); });
    return applied;
}

} // namespace tonikey::state
