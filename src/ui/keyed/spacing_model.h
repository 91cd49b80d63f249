#pragma once

#include "audio/spacing_stats.h"
#include "base/listener_list.h"
#include "ui/models/value_list_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace tonikey::audio {
struct OutMessage;
}

namespace tonikey::ui {

class KeyingServices;

// One gap of the plot.
struct SpacingGapRow {
    Q_GADGET
    QML_VALUE_TYPE(spacingGapRow)
    Q_PROPERTY(bool word MEMBER word)
    Q_PROPERTY(double units MEMBER units)

public:
    bool word = false;
    double units = 0;
    bool operator==(const SpacingGapRow &) const = default;
};

// How the learner spaces letters and words while this lives (one visit of a keying screen),
// measured from the keyer's events, or from the straight key's own marks, in units of the
// learner's speed: the mean against the standard 3 and 7 units, how steady it is, and the
// latest gaps for a small plot. Nothing is stored.
class SpacingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int letterCount READ letterCount NOTIFY changed)
    Q_PROPERTY(QString letterMean READ letterMean NOTIFY changed)
    Q_PROPERTY(Steadiness letterSteadiness READ letterSteadiness NOTIFY changed)
    Q_PROPERTY(Leaning letterLeaning READ letterLeaning NOTIFY changed)
    Q_PROPERTY(QString letterLine READ letterLine NOTIFY changed)
    Q_PROPERTY(QString letterDetail READ letterDetail NOTIFY changed)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY changed)
    Q_PROPERTY(QString wordMean READ wordMean NOTIFY changed)
    Q_PROPERTY(Steadiness wordSteadiness READ wordSteadiness NOTIFY changed)
    Q_PROPERTY(Leaning wordLeaning READ wordLeaning NOTIFY changed)
    Q_PROPERTY(QString wordLine READ wordLine NOTIFY changed)
    Q_PROPERTY(QString wordDetail READ wordDetail NOTIFY changed)
    Q_PROPERTY(tonikey::ui::ValueListModel *gaps READ gaps CONSTANT)

public:
    // How much the gaps of one kind vary, against the standard gap: within an eighth, a
    // quarter, or more. Unknown below three gaps.
    enum Steadiness { Unknown, Steady, Wavering, Irregular };
    Q_ENUM(Steadiness)
    // Whether the mean sits within half a unit of the standard gap, or below, or above it.
    enum Leaning { OnTarget, Short, Long };
    Q_ENUM(Leaning)

    static constexpr double letterStandard = 3;
    static constexpr double wordStandard = 7;

    explicit SpacingModel(QObject *parent = nullptr);
    SpacingModel(KeyingServices *services, QObject *parent);

    int letterCount() const { return stats_.letters().count; }
    QString letterMean() const;
    Steadiness letterSteadiness() const;
    Leaning letterLeaning() const;
    // "Espaço entre letras: 2,4 unidades (ideal 3) · firme"
    QString letterLine() const;
    // "ideal 3 · firme"
    QString letterDetail() const;
    int wordCount() const { return stats_.words().count; }
    QString wordMean() const;
    Steadiness wordSteadiness() const;
    Leaning wordLeaning() const;
    QString wordLine() const;
    QString wordDetail() const;
    ValueListModel *gaps() const { return gaps_; }

    Q_INVOKABLE void clear();
    // "firme", "oscilante", "irregular"; empty while unknown.
    static QString steadinessText(Steadiness steadiness);

    // Every message of the audio client; public so that tests can script the keyer.
    void handle(const audio::OutMessage &message);
    const audio::SpacingStats &stats() const { return stats_; }

signals:
    void changed();

private:
    double keyerUnitSamples() const;
    double straightUnitSamples() const;
    bool straightKey() const;
    void refresh();

    QPointer<KeyingServices> services_;
    audio::SpacingStats stats_;
    ValueListModel *gaps_;
    std::uint64_t keyUpAt_ = 0;
    base::Subscription subscription_;
};

} // namespace tonikey::ui
