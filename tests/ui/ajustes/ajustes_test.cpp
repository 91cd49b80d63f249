// The settings screen: its model's rules, and the real view wired to the learner's record (each
// control, driven as a click or a slider move would, writes its own field).
#include "state/key_value_storage.h"
#include "state/learner_state.h"
#include "ui/engine.h"
#include "ui/screens/ajustes/ajustes_model.h"
#include "ui/shell/app_session.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// Refers to the statically linked QML module so that the linker keeps it; without this the engine
// could not find its types. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

// A session over in-memory storage, with paddles whose output is ignored. Members are built in the
// order declared, each using those above it. settings() reads the learner's record, so
// expectations see what was stored and not what a model shows.
struct Rig {
    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    AppSession session{learner, &paddles, nullptr};
    const state::Settings &settings() { return learner.settings().value(); }
};

TEST(AjustesModel, CallsignIsSavedOnlyWhenValidOrEmptied) {
    Rig rig;
    rig.session.settingsObject()->setMyCall(QStringLiteral("PU2ABC"));
    AjustesModel model(rig.session);
    // The text as typed, what the model keeps of it, and the label of the action offered, empty
    // when there is nothing to save.
    struct Case {
        const char *typed, *kept, *action;
    };
    const Case cases[] = {
        {"pu2abc", "PU2ABC", ""}, // what is stored: nothing to save
        {"py2", "PY2", ""},       // not a callsign
        {"pr8 jvn/p", "PR8JVN/P", "Salvar"},
        {"py5aa-é", "PY5AA", "Salvar"},
        {"PP5ABCDEFGHIJKLM", "PP5ABCDEFGHIJKLM", ""}, // no length cut here, and invalid
        {"", "", "Ficar sem indicativo"},
    };
    // One model takes the cases in turn, each replacing the text before it. For "pr8 jvn/p" the
    // letters are raised and the space is dropped, giving PR8JVN/P; "py5aa-é" loses both the
    // hyphen and the accented letter.
    for (const Case &c : cases) {
        model.setCallsign(QString::fromUtf8(c.typed));
        EXPECT_EQ(model.callsign(), QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(model.callsignAction(), QString::fromUtf8(c.action)) << c.typed;
    }
    EXPECT_EQ(rig.settings().myCall, QStringLiteral("PU2ABC")) << "nothing saved while typing";

    model.setCallsign(QStringLiteral("py2"));
    model.saveCallsign();
    EXPECT_EQ(rig.settings().myCall, QStringLiteral("PU2ABC"))
        << "an invalid callsign is not saved";
    model.setCallsign(QStringLiteral("pr8jvn"));
    model.saveCallsign();
    EXPECT_EQ(rig.settings().myCall, QStringLiteral("PR8JVN"));
    // Once saved, the typed text equals the stored one, so the action disappears.
    EXPECT_EQ(model.callsignAction(), QString());
    // An empty callsign is not treated as invalid: saving it clears the stored one.
    model.setCallsign(QString());
    model.saveCallsign();
    EXPECT_EQ(rig.settings().myCall, QString());
}

TEST(AjustesModel, NameIsStoredTrimmedOnCommitAndVolumeIsAPercentage) {
    Rig rig;
    AjustesModel model(rig.session);
    model.setName(QStringLiteral("  Ana Souza "));
    // Typing alone leaves the record untouched; commitName() trims and stores.
    EXPECT_EQ(rig.settings().name, QString());
    model.commitName();
    EXPECT_EQ(rig.settings().name, QStringLiteral("Ana Souza"));

    rig.session.settingsObject()->setVolume(0.337);
    // 0.337 is 33.7 percent and is shown rounded, as 34.
    EXPECT_EQ(model.volumePercent(), 34);
    model.setVolumePercent(72);
    EXPECT_DOUBLE_EQ(rig.settings().volume, 0.72);
    // Values above 100 are clamped, so the stored volume stays within 1.0.
    model.setVolumePercent(140);
    EXPECT_DOUBLE_EQ(rig.settings().volume, 1.0);
}

TEST(AjustesModel, ReviewWelcomeKeepsEverythingAndEraseKeepsOnlyTheInstallation) {
    Rig rig;
    // One key of each kind: the installation's identifier, which erasing must keep, the exam
    // record, which it must remove, and a key outside the learner's data, which it must leave
    // alone.
    rig.storage.set(state::installIdKey, QByteArrayLiteral("\"3f2a\""));
    rig.storage.set(QStringLiteral("cw.exam.v1"), QByteArrayLiteral("{\"attempts\":[]}"));
    rig.storage.set(QStringLiteral("other.key"), QByteArrayLiteral("1"));
    rig.session.settingsObject()->update({{QStringLiteral("myCall"), QStringLiteral("PU2ABC")},
                                          {QStringLiteral("name"), QStringLiteral("Ana")},
                                          {QStringLiteral("onboarded"), true},
                                          {QStringLiteral("keyerWpm"), 22}});
    AjustesModel model(rig.session);

    model.reviewWelcome();
    EXPECT_FALSE(rig.settings().onboarded);
    EXPECT_EQ(rig.settings().myCall, QStringLiteral("PU2ABC"));
    EXPECT_EQ(rig.settings().keyerWpm, 22);
    // Set again so that finding it false after the erase is the erase's doing and not left over
    // from reviewWelcome().
    rig.session.settingsObject()->setOnboarded(true);

    int resets = 0;
    const auto subscription = rig.learner.onResetEverything([&] { ++resets; });
    model.askErase();
    EXPECT_TRUE(model.confirmingErase());
    model.cancelErase();
    EXPECT_FALSE(model.confirmingErase());
    // Neither asking nor cancelling may touch the data; only the confirmed erase further down
    // notifies the subscriber, and just once.
    EXPECT_EQ(resets, 0);

    model.askErase();
    ASSERT_TRUE(model.eraseEverything());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(rig.settings().onboarded);
    EXPECT_EQ(rig.settings().myCall, QString());
    // Compared with a default-constructed Settings, so the test still holds if the default speed
    // changes.
    EXPECT_EQ(rig.settings().keyerWpm, state::Settings{}.keyerWpm);
    EXPECT_EQ(rig.storage.get(state::installIdKey), QByteArrayLiteral("\"3f2a\""));
    EXPECT_FALSE(rig.storage.get(QStringLiteral("cw.exam.v1")).has_value());
    EXPECT_EQ(rig.storage.get(QStringLiteral("other.key")), QByteArrayLiteral("1"));
}

// Every item below `root` (the view's own tree, delegates included).
void walk(QQuickItem *root, const std::function<void(QQuickItem *)> &visit) {
    // Goes by childItems(), the visual tree. A search by QObject ownership could miss delegates,
    // which need not be owned by the item that shows them.
    visit(root);
    for (QQuickItem *child : root->childItems())
        walk(child, visit);
}

// At namespace scope because a Qt message handler is a plain function pointer and cannot capture a
// local list.
QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    // Keeps warnings and worse; debug and info messages are dropped.
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
}

TEST(SoundPathHint, OnlyAHighLatencyGetsAdviceAndThePulseAudioPathIsNamed) {
    EXPECT_EQ(soundPathHint(QStringLiteral("pipewire"), 8.0), QString());
    // The limit itself still counts as acceptable: advice starts only above highKeyToSoundMs.
    EXPECT_EQ(soundPathHint(QStringLiteral("pulseaudio"), highKeyToSoundMs), QString());
    // A latency that isn't known, given as NaN, must not produce advice.
    EXPECT_EQ(soundPathHint(QStringLiteral("pulseaudio"), std::nan("")), QString());
    const QString pulse = soundPathHint(QStringLiteral("pulseaudio"), 21.3);
    EXPECT_TRUE(pulse.contains(QStringLiteral("PulseAudio"))) << pulse.toStdString();
    // Other drivers get advice too, but it must not blame PulseAudio.
    const QString other = soundPathHint(QStringLiteral("alsa"), 30.0);
    EXPECT_FALSE(other.isEmpty());
    EXPECT_FALSE(other.contains(QStringLiteral("PulseAudio")));
}

TEST(AjustesScreen, EveryControlWritesItsField) {
    Rig rig;
    // The session must be in place before the screen is created, as the controls read and write
    // their settings through it.
    AppSession::provide(&rig.session);
    QQmlEngine engine;
    prepareEngine(engine);
    warnings.clear();
    // Collects what the screen reports from here on, so that a broken binding fails the test at
    // its end. The previous handler is kept to be put back.
    const auto previous = qInstallMessageHandler(collect);

    QQuickWindow window;
    window.resize(1440, 1000);
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/screens/ajustes/AjustesScreen.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    auto *screen = qobject_cast<QQuickItem *>(component.create());
    ASSERT_TRUE(screen);
    // Sets only the visual parent. The object from create() still belongs to the test, hence the
    // delete at the end.
    screen->setParentItem(window.contentItem());
    screen->setWidth(1100);

    // Sliders and switches by their label, as the learner finds them.
    std::map<QString, QQuickItem *> ranges, switches;
    QQuickItem *modes = nullptr;
    // Controls are told apart by the argument type of their `change` signal: double for sliders,
    // bool for switches and QVariant for the mode selector. Changing such a signature in the QML
    // would make the lookups below fail.
    walk(screen, [&](QQuickItem *item) {
        const QMetaObject *meta = item->metaObject();
        if (meta->indexOfSignal("change(double)") >= 0)
            ranges[item->property("label").toString()] = item;
        else if (meta->indexOfSignal("change(bool)") >= 0)
            switches[item->property("label").toString()] = item;
        else if (meta->indexOfSignal("change(QVariant)") >= 0)
            modes = item;
    });

    struct Range {
        const char *label;
        double value;
        std::function<double(const state::Settings &)> field;
    };
    // The order matters: the listening speed is set to 24 before the effective speed, so that 13
    // lies within its limit. The volume is stored as a fraction, so 35 on the slider is read back
    // as 0.35 × 100.
    const Range rangeCases[] = {
        {"Keyer (sua transmissão)", 27, [](auto &s) { return s.keyerWpm; }},
        {"Caracteres ao ouvir", 24, [](auto &s) { return s.listenWpm; }},
        {"Velocidade efetiva (Farnsworth)", 13, [](auto &s) { return s.effectiveWpm; }},
        {"Espaço que fecha uma letra", 2.75, [](auto &s) { return s.charGapUnits; }},
        {"Espaço que fecha uma palavra", 6.5, [](auto &s) { return s.wordGapUnits; }},
        {"Tom", 720, [](auto &s) { return s.toneHz; }},
        {"Volume", 35, [](auto &s) { return s.volume * 100; }},
        {"Tamanho dos grupos", 7, [](auto &s) { return s.groupSize; }},
        {"Grupos por cópia", 22, [](auto &s) { return s.groupCount; }},
    };
    for (const Range &r : rangeCases) {
        const QString label = QString::fromUtf8(r.label);
        ASSERT_TRUE(ranges.count(label)) << r.label;
        // Invoking the signal emits it, which runs the handler the screen attached just as a
        // slider move does.
        QMetaObject::invokeMethod(ranges[label], "change", Q_ARG(double, r.value));
        EXPECT_DOUBLE_EQ(r.field(rig.settings()), r.value) << r.label;
    }
    // The effective speed's slider ends at the character speed, and follows it down.
    EXPECT_EQ(ranges["Velocidade efetiva (Farnsworth)"]->property("max").toDouble(), 24);
    // Lowering the character speed to 8 must pull the stored effective speed down from 13 to 8,
    // along with its slider's maximum.
    QMetaObject::invokeMethod(ranges["Caracteres ao ouvir"], "change", Q_ARG(double, 8));
    EXPECT_EQ(rig.settings().effectiveWpm, 8);
    EXPECT_EQ(ranges["Velocidade efetiva (Farnsworth)"]->property("max").toDouble(), 8);

    struct Flag {
        const char *label;
        // A pointer to member lets one loop check each flag's own field.
        bool state::Settings::*field;
    };
    const Flag flagCases[] = {
        {"Inverter paddle", &state::Settings::swapPaddles},
        {"Liberar etapas", &state::Settings::unlockAll},
        {"Liberar a prova final", &state::Settings::examOpen},
        {"Enviar estatísticas de uso", &state::Settings::shareUsage},
        {"Participar do ranking", &state::Settings::shareRanking},
    };
    for (const Flag &f : flagCases) {
        const QString label = QString::fromUtf8(f.label);
        ASSERT_TRUE(switches.count(label)) << f.label;
        // The expected value is the opposite of whatever was stored, so the test does not depend
        // on the defaults.
        const bool before = rig.settings().*f.field;
        // Sends the click and not `change`, so the switch has to work out the new value itself.
        // The `on` check then shows that the stored value came back to the control.
        QMetaObject::invokeMethod(switches[label], "clicked");
        EXPECT_EQ(rig.settings().*f.field, !before) << f.label;
        EXPECT_EQ(switches[label]->property("on").toBool(), !before) << f.label;
    }

    ASSERT_TRUE(modes);
    // Two different modes in turn: whichever was set at first, at least one of them needs a real
    // write to pass.
    for (const char *mode : {"A", "S"}) {
        QMetaObject::invokeMethod(modes, "change", Q_ARG(QVariant, QString::fromLatin1(mode)));
        EXPECT_EQ(rig.settings().mode, QString::fromLatin1(mode));
    }

    // Deleted while the handler and the session are both still in place, so warnings raised during
    // teardown are collected too and no binding outlives the session.
    delete screen;
    qInstallMessageHandler(previous);
    AppSession::provide(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace tonikey::ui
