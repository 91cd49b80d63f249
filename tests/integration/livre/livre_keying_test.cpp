// The free keying screen in the real window: C and Q keyed on the paddle keys with real X key
// events come out as "CQ" on the teleprinter and as two letters on the tape.
#include "support/live_window.h"
#include "ui/screens/livre/livre_model.h"

#include <QtQml/QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace {

using tonikey::test::waitUntil;
using tonikey::test::XKeys;

// Taps each element's paddle when the audio thread reports the element before it, never by the
// wall clock. A tap (press and release sent together) is never held into a second element
// however slow the interface is. The opposite paddle is tapped once the element before has
// started (the keyer remembers it, or starts it in the gap); the same paddle once that element
// has ended. Either way the tap has the rest of the element and the whole character gap to land,
// which the settings widen to four units (a second) at 5 wpm.
class ElementKeyer {
public:
    ElementKeyer(XKeys &keys, const tonikey::audio::ToneTimeline &timeline)
        : keys_(keys), timeline_(timeline) {}

    // `elements` of one character, '.' on A and '-' on C (the default bindings).
    bool key(const QString &elements) {
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const std::size_t before = timeline_.tones().size();
            if (i > 0 && elements[i] == elements[i - 1] &&
                !waitUntil([&] { return !timeline_.toneActive(); }, 5000))
                return false;
            const QString key = elements[i] == u'.' ? QStringLiteral("a") : QStringLiteral("c");
            keys_.send(QStringLiteral("keydown %1 keyup %1").arg(key));
            if (!waitUntil([&] { return timeline_.tones().size() > before; }, 5000))
                return false;
        }
        return true;
    }

private:
    XKeys &keys_;
    const tonikey::audio::ToneTimeline &timeline_;
};

TEST(LivreKeying, CAndQBecomeCqOnTheTeleprinterAndTwoLettersOnTheTape) {
    tonikey::test::LiveWindow live(
        {{"cw.settings.v1",
          R"({"onboarded":true,"myCall":"PY2XYZ","keyerWpm":5,"charGapUnits":4,"wordGapUnits":8})"},
         {"cw.route", R"({"screen":"livre"})"}});
    const QString failure = live.open();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    auto *model = live.screen<tonikey::ui::LivreModel>();
    ASSERT_NE(model, nullptr) << "the free keying screen is not shown";
    QQuickWindow *window = live.window();
    auto &runtime = live.runtime();
    auto &keys = live.keys();

    const auto &timeline = runtime.services().timeline();
    ElementKeyer keyer(keys, timeline);
    ASSERT_TRUE(keyer.key("-.-.")) << "an element of C did not sound";
    ASSERT_TRUE(waitUntil([&] { return timeline.labels().size() == 1; }, 5000));
    ASSERT_TRUE(keyer.key("--.-")) << "an element of Q did not sound";

    // A picture of the screen while the last element of the Q sounds.
    const QString file = qEnvironmentVariable("TONIKEY_SCREENSHOT");
    if (!file.isEmpty())
        window->grabWindow().save(file);

    // The character closes two units after the last dash.
    waitUntil([&] { return model->decoder()->text().trimmed() == QLatin1String("CQ"); }, 5000);
    EXPECT_EQ(model->decoder()->text().trimmed().toStdString(), "CQ");
    EXPECT_EQ(model->characters(), 2);
    EXPECT_TRUE(model->decoder()->pending().isEmpty());

    QStringList labels;
    for (const auto &label : runtime.services().timeline().labels())
        labels << label.ch;
    EXPECT_EQ(labels, (QStringList{"C", "Q"}));
    // Eight elements sounded: eight tones on the tape's history.
    EXPECT_EQ(runtime.services().timeline().tones().size(), 8u);
}

} // namespace
