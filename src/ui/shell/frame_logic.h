#pragma once

// The frame's decisions as plain functions of the learner's records: which screen the Route
// shows, the sidebar's entries and the brand line.

#include "curriculum/catalogue.h"
#include "state/progress.h"
#include "state/route.h"
#include "state/settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tonikey::ui {

// What the content region shows for a Route.
struct ScreenChoice {
    QString screen = QStringLiteral("trilha"); // the id actually shown, after every fallback
    QUrl component;
    // With screen "etapa": the stage, its number in the trail (0 for the bonus stage), the stage
    // after it, and whether it is a personal stage (callsign or name).
    std::optional<curriculum::Stage> stage;
    int number = 0;
    std::optional<curriculum::Stage> next;
    bool personal = false;
};

// `trail` is the learner's stage list (buildTrail).
ScreenChoice chooseScreen(const state::Route &route, const QList<curriculum::Stage> &trail,
                          bool adminVisible);

// The administrator's callsign is a build setting; myCall is compared upper-cased.
bool isAdminCallsign(const QString &myCall);

// Screens of the "Ferramentas" group, which it opens by itself while the learner has not used
// its toggle.
bool isToolsScreen(QStringView screen);

// myCall, else the first word of the trimmed name, else "Sem indicativo".
QString brandCaption(const state::Settings &settings);

// The kinds of sidebar line, by name for the views: NavEntryKind.Caption and so on.
namespace NavEntryKind {
Q_NAMESPACE
QML_ELEMENT
enum class Kind { Entry, Caption, Toggle };
Q_ENUM_NS(Kind)
} // namespace NavEntryKind

// One line of the sidebar: an entry, a group caption or the tools toggle.
struct NavEntry {
    Q_GADGET
    QML_VALUE_TYPE(navEntry)
    // A NavEntryKind value; an int because compiled bindings on a value type's enum property fail
    // with a type error in this Qt version.
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString hint MEMBER hint)
    Q_PROPERTY(QString badge MEMBER badge)
    Q_PROPERTY(bool highlight MEMBER highlight)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(bool inert MEMBER inert)
    Q_PROPERTY(bool active MEMBER active)
    Q_PROPERTY(bool expanded MEMBER expanded)
    Q_PROPERTY(bool hasRing READ hasRing)
    Q_PROPERTY(double ring READ ringValue)

public:
    using Kind = NavEntryKind::Kind;
    Kind kind = Kind::Entry;
    QString label;
    QString icon;   // an icon name, empty when `number` stands in its place
    QString number; // the stage number shown in the icon tile
    QString hint;
    QString badge;          // trailing mark ("✓")
    bool highlight = false; // the ranking entry's amber look
    bool locked = false;    // drawn dimmed
    bool inert = false;     // a click does nothing
    bool active = false;
    bool expanded = false;      // the toggle's state
    std::optional<double> ring; // a MiniRing with this score
    // Where a click goes.
    QString screen;
    QString stageId;

    int kindValue() const { return int(kind); }
    bool hasRing() const { return ring.has_value(); }
    double ringValue() const { return ring.value_or(0); }
    bool operator==(const NavEntry &) const = default;
};

struct SidebarInputs {
    const QList<curriculum::Stage> &trail;
    const state::Settings &settings;
    const state::Progress &progress;
    bool hasCertificate = false;
    bool examOpen = false;
    bool adminVisible = false;
    bool toolsOpen = false;
    // What the content region shows, for the active entry.
    const ScreenChoice &shown;
    QString rankingHint; // empty: "Classificação geral"
};

QList<NavEntry> sidebarEntries(const SidebarInputs &in);

// "{n}º de {count}" for the learner's own place in the last ranking list.
QString rankingPlaceHint(int position, int count);

} // namespace tonikey::ui
