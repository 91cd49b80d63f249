#pragma once

#include "state/settings.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <algorithm>

namespace tonikey::state {

// The Settings record for QML: one property per field, all notified by `changed` whenever the
// store is set, by this object or by anyone else. Writing a property stores the record at once;
// writing the value a field already has stores nothing.
//
// The store must outlive the object.
class SettingsObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(double keyerWpm READ keyerWpm WRITE setKeyerWpm NOTIFY changed)
    Q_PROPERTY(double listenWpm READ listenWpm WRITE setListenWpm NOTIFY changed)
    Q_PROPERTY(double effectiveWpm READ effectiveWpm WRITE setEffectiveWpm NOTIFY changed)
    Q_PROPERTY(double toneHz READ toneHz WRITE setToneHz NOTIFY changed)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY changed)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool swapPaddles READ swapPaddles WRITE setSwapPaddles NOTIFY changed)
    Q_PROPERTY(QString dotKey READ dotKey WRITE setDotKey NOTIFY changed)
    Q_PROPERTY(QString dashKey READ dashKey WRITE setDashKey NOTIFY changed)
    Q_PROPERTY(double charGapUnits READ charGapUnits WRITE setCharGapUnits NOTIFY changed)
    Q_PROPERTY(double wordGapUnits READ wordGapUnits WRITE setWordGapUnits NOTIFY changed)
    Q_PROPERTY(int kochLesson READ kochLesson WRITE setKochLesson NOTIFY changed)
    Q_PROPERTY(int groupSize READ groupSize WRITE setGroupSize NOTIFY changed)
    Q_PROPERTY(int groupCount READ groupCount WRITE setGroupCount NOTIFY changed)
    Q_PROPERTY(QString myCall READ myCall WRITE setMyCall NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool onboarded READ onboarded WRITE setOnboarded NOTIFY changed)
    Q_PROPERTY(bool unlockAll READ unlockAll WRITE setUnlockAll NOTIFY changed)
    Q_PROPERTY(bool examOpen READ examOpen WRITE setExamOpen NOTIFY changed)
    Q_PROPERTY(bool autoAdvance READ autoAdvance WRITE setAutoAdvance NOTIFY changed)
    Q_PROPERTY(bool shareUsage READ shareUsage WRITE setShareUsage NOTIFY changed)
    Q_PROPERTY(bool shareRanking READ shareRanking WRITE setShareRanking NOTIFY changed)

public:
    explicit SettingsObject(SettingsStore &store, QObject *parent = nullptr);

    const Settings &settings() const { return *store_.get(); }

    double keyerWpm() const { return settings().keyerWpm; }
    double listenWpm() const { return settings().listenWpm; }
    double effectiveWpm() const { return settings().effectiveWpm; }
    double toneHz() const { return settings().toneHz; }
    double volume() const { return settings().volume; }
    QString mode() const { return settings().mode; }
    bool swapPaddles() const { return settings().swapPaddles; }
    QString dotKey() const { return settings().dotKey; }
    QString dashKey() const { return settings().dashKey; }
    double charGapUnits() const { return settings().charGapUnits; }
    double wordGapUnits() const { return settings().wordGapUnits; }
    int kochLesson() const { return settings().kochLesson; }
    int groupSize() const { return settings().groupSize; }
    int groupCount() const { return settings().groupCount; }
    QString myCall() const { return settings().myCall; }
    QString name() const { return settings().name; }
    bool onboarded() const { return settings().onboarded; }
    bool unlockAll() const { return settings().unlockAll; }
    bool examOpen() const { return settings().examOpen; }
    bool autoAdvance() const { return settings().autoAdvance; }
    bool shareUsage() const { return settings().shareUsage; }
    bool shareRanking() const { return settings().shareRanking; }

    void setKeyerWpm(double value) { write(&Settings::keyerWpm, value); }
    // The effective speed never exceeds the character speed: lowering the character speed below
    // it lowers it too, in the same change.
    void setListenWpm(double value) {
        if (settings().listenWpm == value)
            return;
        updateSettings(store_, [&](Settings &next) {
            next.listenWpm = value;
            next.effectiveWpm = std::min(next.effectiveWpm, value);
        });
    }
    void setEffectiveWpm(double value) {
        write(&Settings::effectiveWpm, std::min(value, settings().listenWpm));
    }
    void setToneHz(double value) { write(&Settings::toneHz, value); }
    void setVolume(double value) { write(&Settings::volume, value); }
    void setMode(const QString &value) { write(&Settings::mode, value); }
    void setSwapPaddles(bool value) { write(&Settings::swapPaddles, value); }
    void setDotKey(const QString &value) { write(&Settings::dotKey, value); }
    void setDashKey(const QString &value) { write(&Settings::dashKey, value); }
    void setCharGapUnits(double value) { write(&Settings::charGapUnits, value); }
    void setWordGapUnits(double value) { write(&Settings::wordGapUnits, value); }
    void setKochLesson(int value) { write(&Settings::kochLesson, value); }
    void setGroupSize(int value) { write(&Settings::groupSize, value); }
    void setGroupCount(int value) { write(&Settings::groupCount, value); }
    void setMyCall(const QString &value) { write(&Settings::myCall, value); }
    void setName(const QString &value) { write(&Settings::name, value); }
    void setOnboarded(bool value) { write(&Settings::onboarded, value); }
    void setUnlockAll(bool value) { write(&Settings::unlockAll, value); }
    void setExamOpen(bool value) { write(&Settings::examOpen, value); }
    void setAutoAdvance(bool value) { write(&Settings::autoAdvance, value); }
    void setShareUsage(bool value) { write(&Settings::shareUsage, value); }
    void setShareRanking(bool value) { write(&Settings::shareRanking, value); }

    // Merges the named fields at once (for example a speed and the effective speed it drags
    // along); false when a field had the wrong type.
    Q_INVOKABLE bool update(const QVariantMap &fields);

signals:
    void changed();

private:
    template <typename T> void write(T Settings::*member, const T &value) {
        if (settings().*member == value)
            return;
        updateSettings(store_, [&](Settings &next) { next.*member = value; });
    }

    SettingsStore &store_;
    base::Subscription subscription_;
};

} // namespace tonikey::state
