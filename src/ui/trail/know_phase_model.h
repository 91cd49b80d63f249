#pragma once

#include "ui/models/value_list_model.h"
#include "ui/trail/echo_drill_model.h"
#include "ui/trail/trail_services.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tonikey::ui {

// One sign of a shown text: the sign, its code and the code as displayed.
struct SignColumn {
    Q_GADGET
    QML_VALUE_TYPE(signColumn)
    Q_PROPERTY(QString ch MEMBER ch)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString display MEMBER display)

public:
    QString ch;
    QString code;
    QString display;
    bool operator==(const SignColumn &) const = default;
};

// One item of the lesson panel beside the phase: its text, its glyph (a single sign or prosign)
// or its gloss, and whether a link mark joins it to the next item of its pair.
struct IntroItem {
    Q_GADGET
    QML_VALUE_TYPE(introItem)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString shown MEMBER shown)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString gloss MEMBER gloss)
    Q_PROPERTY(bool pairStart MEMBER pairStart)
    Q_PROPERTY(bool linked MEMBER linked)

public:
    QString text;
    QString shown;
    QString code;  // empty when the text has no pattern of its own
    QString gloss; // the item's short gloss, shown when there is no code
    bool pairStart = false;
    bool linked = false; // the next item is this one's mirror or reverse
    bool operator==(const IntroItem &) const = default;
};

QList<SignColumn> signColumns(const QString &text);
QList<IntroItem> introItems(const QList<curriculum::Item> &items);

// "conhecer": one item at a time, played 350 ms after it is shown, with its signs, meaning, hint
// and look-alikes, and the echo drill. Five right echoes in a row master an item and move on to
// its mirror, or to the next item not yet mastered; with every item mastered and automatic
// advance on, the phase moves on to "ouvir".
class KnowPhaseModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stage runner makes its phases")
    Q_PROPERTY(int index READ index NOTIFY itemChanged)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QString position READ position NOTIFY itemChanged)
    Q_PROPERTY(QString shown READ shown NOTIFY itemChanged)
    Q_PROPERTY(bool longText READ isLong NOTIFY itemChanged)
    Q_PROPERTY(tonikey::ui::ValueListModel *columns READ columns CONSTANT)
    Q_PROPERTY(QString meaning READ meaning NOTIFY itemChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY itemChanged)
    Q_PROPERTY(QString mirror READ mirror NOTIFY itemChanged)
    Q_PROPERTY(QString mirrorCode READ mirrorCode NOTIFY itemChanged)
    Q_PROPERTY(QString reverse READ reverse NOTIFY itemChanged)
    Q_PROPERTY(QString reverseCode READ reverseCode NOTIFY itemChanged)
    Q_PROPERTY(QStringList dots READ dots CONSTANT)
    Q_PROPERTY(QString nextWord READ nextWord NOTIFY itemChanged)
    Q_PROPERTY(tonikey::ui::EchoDrillModel *echo READ echo CONSTANT)
    Q_PROPERTY(tonikey::ui::PhasePlayer *player READ player CONSTANT)
    Q_PROPERTY(tonikey::ui::ValueListModel *intro READ intro CONSTANT)

public:
    static constexpr int playDelayMs = 350;
    static constexpr int echoGoal = 5;

    KnowPhaseModel(const TrailServices &services, const QList<curriculum::Item> &items,
                   std::function<void()> moveOn, QObject *parent = nullptr);

    int index() const { return index_; }
    int count() const { return int(items_.size()); }
    QString position() const;
    QString shown() const;
    bool isLong() const;
    ValueListModel *columns() const { return columns_; }
    QString meaning() const { return item().meaning; }
    QString hint() const { return item().hint; }
    QString mirror() const;
    QString mirrorCode() const;
    QString reverse() const;
    QString reverseCode() const;
    QStringList dots() const;
    QString nextWord() const;
    EchoDrillModel *echo() const { return echo_; }
    PhasePlayer *player() const { return player_; }
    ValueListModel *intro() const { return intro_; }
    const QSet<QString> &mastered() const { return mastered_; }
    const curriculum::Item &item() const { return items_[index_]; }

    Q_INVOKABLE void show(int index);
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // Enter: the next item, or "ouvir" on the last.
    Q_INVOKABLE void advance();
    Q_INVOKABLE void playItem();
    Q_INVOKABLE void playText(const QString &text);
    Q_INVOKABLE void moveOn();
    // Enter, the arrows and Space while the phase is shown.
    Q_INVOKABLE bool handleKey(int key, const QString &text, int modifiers, bool autoRepeat);

    QTimer &playTimer() { return playTimer_; }

signals:
    void itemChanged();

private:
    void onMastered();

    TrailServices services_;
    QList<curriculum::Item> items_;
    std::function<void()> moveOn_;
    PhasePlayer *player_;
    EchoDrillModel *echo_;
    ValueListModel *columns_;
    ValueListModel *intro_;
    int index_ = 0;
    QSet<QString> mastered_;
    QTimer playTimer_;
};

} // namespace tonikey::ui
