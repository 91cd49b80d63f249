// The keying views load without a single QML warning, and render what they must show: the tape's
// tones in the keyed order and colours, a glyph in every teleprinter letter, each target cell in
// its state's colour. With TONIKEY_SHOT_DIR set, the renders are also written there as PNG files
// to look at.
#include "support/keying_rig.h"
#include "ui/engine.h"
#include "ui/fonts.h"
#include "ui/keyed/keyed_text_exercise.h"
#include "ui/screens/livre/livre_model.h"
#include "ui/screens/livre/teleprinter_line.h"
#include "ui/screens/livre/teleprinter_model.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TonikeyPlugin)

namespace tonikey::ui {
namespace {

QStringList messages;

// The visible items of one QML type below `root` in the item tree, in the order a reader meets
// them on screen.
QList<QQuickItem *> itemsOfType(QQuickItem *root, const char *type) {
    QList<QQuickItem *> found;
    const QString prefix = QLatin1String(type) + QLatin1Char('_');
    QList<QQuickItem *> pending = root->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (!item->isVisible())
            continue;
        const QString name = QLatin1String(item->metaObject()->className());
        if (name == QLatin1String(type) || name.startsWith(prefix))
            found << item;
        pending << item->childItems();
    }
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene({0, 0}), pb = b->mapToScene({0, 0});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

QRect sceneRect(QQuickItem *item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// The teleprinter's lines below `root`, made for the paper or its margin, shown or not.
QList<TeleprinterLine *> teleprinterLines(QQuickItem *root) {
    QList<TeleprinterLine *> found;
    QList<QQuickItem *> pending = root->childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (auto *line = qobject_cast<TeleprinterLine *>(item))
            found << line;
        pending << item->childItems();
    }
    return found;
}

// The characters on the visible lines, in reading order: each one's entry and box on screen.
QList<std::pair<int, QRect>> shownLetters(QQuickItem *root) {
    QList<std::pair<int, QRect>> letters;
    auto lines = teleprinterLines(root);
    std::sort(lines.begin(), lines.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({}).y() < b->mapToScene({}).y();
    });
    for (TeleprinterLine *line : std::as_const(lines)) {
        if (!line->isVisible())
            continue;
        for (int i = 0; i < line->letterCount(); ++i)
            letters.append(
                {line->entryAt(i), line->mapRectToScene(line->letterRect(i)).toAlignedRect()});
    }
    return letters;
}

bool near(QRgb pixel, QColor colour, int tolerance = 60) {
    const int dr = qRed(pixel) - colour.red(), dg = qGreen(pixel) - colour.green(),
              db = qBlue(pixel) - colour.blue();
    return dr * dr + dg * dg + db * db <= tolerance * tolerance;
}

int pixelsNear(const QImage &image, QRect area, QColor colour) {
    int count = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), colour) ? 1 : 0;
    return count;
}

// Pixels clearly brighter than the darkest of the area (its background): glyph ink.
int inkPixels(const QImage &image, QRect area) {
    area &= image.rect();
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) > darkest + 90 ? 1 : 0;
    return count;
}

// The tones on the tape, left to right, along its row that holds the most of them: 'a' for a
// run of the dash colour, 'c' for one of the dot colour.
QString tapeRuns(const QImage &image, QRect area, QColor dash, QColor dot) {
    area &= image.rect();
    int bestRow = area.top(), bestCount = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int count = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += near(p, dash) || near(p, dot) ? 1 : 0;
        }
        if (count > bestCount) {
            bestCount = count;
            bestRow = y;
        }
    }
    // A run narrower than a dot (the line that marks the present) is no tone.
    constexpr int narrowest = 4;
    QString runs;
    QChar current;
    int width = 0;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        const QRgb p = x <= area.right() ? image.pixel(x, bestRow) : 0;
        const QChar kind = x > area.right() ? QChar()
                           : near(p, dash)  ? u'a'
                           : near(p, dot)   ? u'c'
                                            : QChar();
        if (kind == current) {
            ++width;
            continue;
        }
        if (!current.isNull() && width >= narrowest)
            runs += current;
        current = kind;
        width = 1;
    }
    return runs;
}

void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << text;
}

class Views : public testing::Test {
protected:
    void SetUp() override {
        static const bool fonts = (registerFonts(), true);
        (void)fonts;
        KeyingServices::provide(rig.services.get());
        prepareEngine(engine);
        messages.clear();
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override {
        qInstallMessageHandler(previous);
        KeyingServices::provide(nullptr);
    }

    // Loads the component into a window of the given size; fails on any error or warning.
    QQuickItem *show(const QString &file, QSize size, const QVariantMap &properties = {}) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tonikey/") + file));
        window.resize(size);
        window.setColor(QColor(6, 8, 12));
        // This Qt crashes creating from a component that failed to load.
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady())
            return nullptr;
        QObject *object = component.createWithInitialProperties(properties);
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item)
            return nullptr;
        item->setParent(&window);
        item->setParentItem(window.contentItem());
        item->setWidth(size.width() - 80);
        item->setX(40);
        item->setY(30);
        window.show();
        return item;
    }

    // Tones and letters of the last seconds on the shared timeline, as keying C and Q at 15 PPM
    // leaves them, with a dash still sounding.
    void keyHistory() {
        const double now = audio::ToneTimeline::nowMs();
        double t = now - 4000;
        const auto tone = [&](bool on) {
            audio::OutMessage m;
            m.type = audio::OutMessage::Type::Tone;
            m.on = on;
            rig.timeline.handle(m, now, t);
        };
        const auto letter = [&](const QString &pattern) {
            for (const QChar c : pattern) {
                tone(true);
                t += c == u'-' ? 240 : 80;
                tone(false);
                t += 80;
                audio::OutMessage m;
                m.type = audio::OutMessage::Type::Keyer;
                m.event = test::element(static_cast<char>(c.unicode()));
                rig.timeline.handle(m, now, t);
            }
            t += 160;
            audio::OutMessage m;
            m.type = audio::OutMessage::Type::Keyer;
            m.event = test::charEnd();
            rig.timeline.handle(m, now, t);
        };
        letter(QStringLiteral("-.-."));
        letter(QStringLiteral("--.-"));
        t += 400;
        letter(QStringLiteral("-.."));
        t = now - 200;
        tone(true);
    }

    QColor themeColour(const char *name) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tonikey\nQtObject { property var theme: Theme }",
                          QUrl());
        std::unique_ptr<QObject> holder(component.create());
        QObject *theme = holder ? holder->property("theme").value<QObject *>() : nullptr;
        EXPECT_TRUE(theme) << component.errorString().toStdString();
        return theme ? theme->property(name).value<QColor>() : QColor();
    }

    // The first frame swapped once the letters' entrance is over (each back at its own scale).
    // The paper makes its lines as it lays out, for a frame: only then are they popping in.
    QImage render(const QString &name) {
        {
            QSignalSpy laidOut(&window, &QQuickWindow::frameSwapped);
            window.update();
            EXPECT_TRUE(laidOut.wait(5000));
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto lines = teleprinterLines(window.contentItem());
                return std::none_of(lines.begin(), lines.end(),
                                    [](TeleprinterLine *line) { return line->settling(); });
            },
            5000));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        EXPECT_TRUE(swapped.wait(5000));
        QImage image = window.grabWindow();
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
            image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        return image;
    }

    test::Rig rig{false};
    QQmlEngine engine;
    QQuickWindow window;
    QtMessageHandler previous = nullptr;
};

// Each size on a fresh timeline: the tape shows the last seconds of the one it follows.
class LivreViews : public Views, public testing::WithParamInterface<QSize> {};

TEST_P(LivreViews, LivreScreenWithText) {
    const QSize size = GetParam();
    QQuickItem *item = show(QStringLiteral("screens/livre/LivreScreen.qml"), size);
    ASSERT_TRUE(item);
    auto *vm = item->property("model").value<LivreModel *>();
    ASSERT_TRUE(vm);
    LiveDecoder &decoder = *vm->decoder();
    for (const char *pattern : {"-.-.", "--.-", "", "-.-.", "--.-", "", "-..", ".", "", "......"}) {
        if (*pattern == 0) {
            decoder.push(test::wordEnd());
            continue;
        }
        test::key(decoder, QString::fromLatin1(pattern));
    }
    vm->typeText(QStringLiteral(" py2"));
    keyHistory();
    decoder.push(test::element('-'));
    const QImage image = render(QStringLiteral("livre-%1x%2").arg(size.width()).arg(size.height()));
    ASSERT_FALSE(image.isNull());
    const auto tapes = itemsOfType(item, "Tape");
    ASSERT_EQ(tapes.size(), 1);
    // C, Q and D as keyed, then the dash still sounding.
    EXPECT_EQ(tapeRuns(image, sceneRect(tapes[0]), themeColour("amber"), themeColour("cyan")),
              QStringLiteral("acac"
                             "aaca"
                             "acc"
                             "a"));
    const auto letters = shownLetters(item);
    ASSERT_EQ(letters.size(), 10) << "C Q C Q D E * P Y 2";
    for (const auto &[entry, box] : letters)
        EXPECT_GT(inkPixels(image, box), 20)
            << "no glyph for entry " << entry << " at " << box.x() << "," << box.y();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(WideAndShortWindows, LivreViews,
                         testing::Values(QSize(1440, 1000), QSize(1100, 760), QSize(1024, 680)),
                         [](const auto &param) {
                             return std::to_string(param.param.width()) + "x" +
                                    std::to_string(param.param.height());
                         });

TEST_F(Views, EmptyLivreScreen) {
    QQuickItem *item = show(QStringLiteral("screens/livre/LivreScreen.qml"), QSize(1440, 1000));
    ASSERT_TRUE(item);
    const QImage image = render(QStringLiteral("livre-empty"));
    ASSERT_FALSE(image.isNull());
    const auto tapes = itemsOfType(item, "Tape");
    ASSERT_EQ(tapes.size(), 1);
    EXPECT_EQ(tapeRuns(image, sceneRect(tapes[0]), themeColour("amber"), themeColour("cyan")),
              QString());
    EXPECT_TRUE(shownLetters(item).isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// The character just made pops in while the others rest; hovering a character names it, a click
// on one plays it, and a press between words is left to the paper.
TEST_F(Views, TeleprinterCharactersPopInAndAnswerThePointer) {
    QQuickItem *item = show(QStringLiteral("screens/livre/LivreScreen.qml"), QSize(1440, 1000));
    ASSERT_TRUE(item);
    auto *vm = item->property("model").value<LivreModel *>();
    ASSERT_TRUE(vm);
    vm->typeText(QStringLiteral("cq "));
    TeleprinterLine *line = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto lines = teleprinterLines(item);
            line = lines.size() == 1 ? lines[0] : nullptr;
            return line && line->letterCount() == 2;
        },
        5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    vm->typeText(QStringLiteral("d"));
    ASSERT_EQ(line->letterCount(), 3);
    EXPECT_TRUE(line->settling());
    EXPECT_TRUE(line->isPopping(line->entryAt(2)));
    EXPECT_FALSE(line->isPopping(line->entryAt(0)) || line->isPopping(line->entryAt(1)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !line->settling(); }, 5000));

    const auto middleOf = [&](int letter) {
        return line->mapToScene(line->letterRect(letter).center()).toPoint();
    };
    QTest::mouseMove(&window, middleOf(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->hoveredEntry() == line->entryAt(1); }, 2000));
    EXPECT_TRUE(line->hoveredTip().startsWith(QLatin1String("Digitado: ")))
        << line->hoveredTip().toStdString();
    EXPECT_TRUE(line->hoveredTip().endsWith(QLatin1String("Clique para ouvir.")));
    // The tool tip that opens after its delay says so too.
    const auto openTip = [&] {
        QList<QObject *> all = window.findChildren<QObject *>();
        all << engine.findChildren<QObject *>();
        for (QObject *o : std::as_const(all))
            if (o->inherits("QQuickToolTip") && o->property("visible").toBool())
                return o->property("text").toString();
        return QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return openTip() == line->hoveredTip(); }, 3000))
        << openTip().toStdString();

    QSignalSpy clicked(line, &TeleprinterLine::letterClicked);
    QTest::mouseClick(&window, Qt::LeftButton, {}, middleOf(1));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), line->entryAt(1));
    const QRectF q = line->letterRect(1), d = line->letterRect(2);
    const QPoint between =
        line->mapToScene(QPointF((q.right() + d.left()) / 2, q.center().y())).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, between);
    EXPECT_EQ(clicked.size(), 1);
    QTest::mouseMove(&window, between);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->hoveredEntry() == -1; }, 2000));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// A long text costs the characters on the paper and a line or so around it, wherever it is
// scrolled to, and the paper's extent is the laid-out text's.
TEST_F(Views, LongTextMakesOnlyTheLinesOnThePaper) {
    QQuickItem *item = show(QStringLiteral("screens/livre/LivreScreen.qml"), QSize(1440, 1000));
    ASSERT_TRUE(item);
    auto *vm = item->property("model").value<LivreModel *>();
    ASSERT_TRUE(vm);
    auto *paper = item->findChild<QQuickItem *>(QStringLiteral("teleprinterPaper"));
    ASSERT_TRUE(paper);
    for (int i = 0; i < 300; ++i)
        vm->typeText(QStringLiteral("CQ DE "));
    vm->typeText(QStringLiteral("K"));
    const int last = vm->entryCount() - 1;
    const auto made = [&] {
        QSet<int> entries;
        for (TeleprinterLine *line : teleprinterLines(paper))
            for (int i = 0; i < line->letterCount(); ++i)
                entries << line->entryAt(i);
        return entries;
    };
    const TeleprinterModel &lines = *vm->teleprinter();
    EXPECT_TRUE(QTest::qWaitFor([&] { return made().contains(last); }, 5000))
        << "the paper scrolls to the end of the text";
    const auto extent = [&] {
        return paper->property("contentHeight").toReal() + paper->property("bottomMargin").toReal();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return extent() == lines.contentHeight() + 8; }, 5000))
        << extent() << " " << lines.contentHeight() + 8;
    // 1200 characters in all; the 460 px paper shows six or seven lines of about twenty.
    EXPECT_GT(lines.rowCount(), 40);
    EXPECT_LE(made().size(), 250);
    // Every line made holds its row's characters, and nothing else on the paper is made per
    // character, word or line kept.
    for (TeleprinterLine *line : teleprinterLines(paper))
        EXPECT_EQ(line->letterCount(), lines.rowCount(lines.index(line->row(), 0)))
            << "line " << line->row();
    int paperItems = 0;
    for (QList<QQuickItem *> pending = paper->childItems(); !pending.isEmpty();) {
        QQuickItem *child = pending.takeLast();
        ++paperItems;
        pending << child->childItems();
    }
    EXPECT_LE(paperItems, 60);

    // The caret keeps its place against the last line, also after the paper was made narrower
    // and wider.
    const auto caretByLastLine = [&] {
        auto *caret = paper->findChild<QQuickItem *>(QStringLiteral("teleprinterCaret"));
        QQuickItem *lastLine = nullptr;
        for (QQuickItem *child : paper->property("contentItem").value<QQuickItem *>()->childItems())
            if (child->property("index").toInt() == lines.rowCount() - 1 &&
                child->property("lineHeight").isValid())
                lastLine = child;
        if (!caret || !lastLine)
            return false;
        const qreal lastLineY = lines.contentHeight() - lines.trailingHeight() - lastLine->height();
        return caret->mapToScene({}).y() - lastLine->mapToScene({}).y() ==
               lines.caret().y() - lastLineY;
    };
    EXPECT_TRUE(QTest::qWaitFor(caretByLastLine, 5000));
    for (const qreal width : {item->width() - 400, item->width()}) {
        item->setWidth(width);
        EXPECT_TRUE(QTest::qWaitFor(caretByLastLine, 5000)) << width;
        EXPECT_EQ(paper->property("originY").toReal(), 0) << width;
    }

    // Nor when erasing takes the last line away.
    for (const int before = lines.rowCount(); lines.rowCount() == before;)
        vm->typeKey(Qt::Key_Backspace, 0, {});
    EXPECT_TRUE(QTest::qWaitFor(caretByLastLine, 5000));
    EXPECT_EQ(paper->property("originY").toReal(), 0);

    paper->setProperty("contentY", 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return made().contains(0); }, 5000));
    EXPECT_FALSE(made().contains(last));
    EXPECT_LE(made().size(), 250);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// The box of the pixels clearly brighter than the area's darkest, and the mean difference of two
// equal-sized areas per channel.
QRect inkBox(const QImage &image, QRect area) {
    area &= image.rect();
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > darkest + 90)
                box |= QRect(x - area.left(), y - area.top(), 1, 1);
    return box;
}

double meanDifference(const QImage &image, QRect a, QRect b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = image.pixel(a.x() + x, a.y() + y), q = image.pixel(b.x() + x, b.y() + y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// A settled teleprinter character is one picture; it must take the place and look of the live
// drawing it replaces when its pop-in ends (a text over its Morse code, the glow beneath), or the
// text would jump as every letter settles.
TEST_F(Views, SettledCharacterLooksAsItDidLive) {
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Tonikey
Item {
    id: root
    property string ch
    property string pattern
    property bool dim
    readonly property color ink: dim ? Theme.bad : Theme.warmWhite
    readonly property color glow: dim ? Theme.badGlow : Theme.tint(Theme.amber, 0.11)
    property alias picture: picture
    property alias live: live
    property alias letter: letter
    LivreCharPicture {
        id: picture
        x: 40; y: 30
        width: implicitWidth; height: implicitHeight
        ch: root.ch; pattern: root.pattern; dim: root.dim
        font.family: Theme.monoFont; font.pixelSize: 30; font.weight: Font.DemiBold
        ink: root.ink; glowColor: root.glow; glowSpread: 8
        dotColor: Theme.cyan; dashColor: Theme.amber
        dotGlow: Theme.cyanGlow; dashGlow: Theme.amberGlow; dimColor: Theme.faint
    }
    Item {
        id: live
        x: 40; y: 130
        width: picture.width; height: picture.height
        SoftGlow {
            spread: 8
            x: (live.width - width) / 2
            y: letter.height / 2 - height / 2
            width: letter.paintedWidth + 2 * spread
            height: letter.paintedHeight * 0.5 + 2 * spread
            cornerRadius: height / 2
            color: root.glow
        }
        Text {
            id: letter
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.ch
            textFormat: Text.PlainText
            font: picture.font
            color: root.ink
        }
        MorseGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: letter.bottom
            anchors.topMargin: 4
            code: root.pattern
            size: "xs"
            dim: root.dim
        }
    }
})",
                      QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    window.resize(240, 260);
    window.setColor(QColor(6, 8, 12));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The live glows are scene-graph geometry, which the software renderer leaves out.
    if (window.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        GTEST_SKIP() << "compared through OpenGL by ui.livre.settled_opengl";
    struct Case {
        const char *ch, *pattern;
        bool dim;
    } const cases[] = {
        {"E", ".", false}, {"B", "-...", false}, {"0", "-----", false}, {"*", "........", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ch);
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{QStringLiteral("ch"), QString::fromLatin1(c.ch)},
             {QStringLiteral("pattern"), QString::fromLatin1(c.pattern)},
             {QStringLiteral("dim"), c.dim}}));
        auto *root = qobject_cast<QQuickItem *>(object.get());
        ASSERT_TRUE(root);
        root->setParentItem(window.contentItem());
        auto *picture = root->property("picture").value<QQuickItem *>();
        auto *live = root->property("live").value<QQuickItem *>();
        auto *letter = root->property("letter").value<QQuickItem *>();
        ASSERT_TRUE(picture && live && letter);
        EXPECT_EQ(picture->property("letterSize").toSizeF(),
                  QSizeF(letter->implicitWidth(), letter->implicitHeight()));
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        ASSERT_TRUE(swapped.wait(5000));
        const QImage image = window.grabWindow();
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
            image.save(QDir(dir).filePath(QStringLiteral("settled-%1.png").arg(c.pattern)));
        // The glows reach past the box; compare a margin around it too.
        const QRect a = sceneRect(picture).adjusted(-12, -12, 12, 12);
        const QRect b = sceneRect(live).adjusted(-12, -12, 12, 12);
        const QRect inkA = inkBox(image, a), inkB = inkBox(image, b);
        EXPECT_FALSE(inkA.isEmpty());
        EXPECT_LE(std::abs(inkA.left() - inkB.left()), 1);
        EXPECT_LE(std::abs(inkA.right() - inkB.right()), 1);
        EXPECT_LE(std::abs(inkA.top() - inkB.top()), 1);
        EXPECT_LE(std::abs(inkA.bottom() - inkB.bottom()), 1);
        EXPECT_LT(meanDifference(image, a, b), 3.0);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(Views, KeyedTextExerciseInBothSizes) {
    for (const char *size : {"lg", "xl"}) {
        QQuickItem *item = show(QStringLiteral("keyed/KeyedTextExercise.qml"), QSize(1000, 420),
                                {{QStringLiteral("text"), QStringLiteral("CQ DE <SK>")},
                                 {QStringLiteral("showGuide"), true},
                                 {QStringLiteral("size"), QString::fromLatin1(size)}});
        ASSERT_TRUE(item);
        auto *exercise = item->property("exercise").value<QObject *>();
        ASSERT_TRUE(exercise);
        LiveDecoder *decoder = exercise->findChild<LiveDecoder *>();
        ASSERT_TRUE(decoder);
        test::key(*decoder, QStringLiteral("-.-."));
        test::key(*decoder, QStringLiteral("-.."));
        decoder->push(test::element('.'));
        const QImage image = render(QStringLiteral("exercise-%1").arg(QString::fromLatin1(size)));
        ASSERT_FALSE(image.isNull());
        // Each target letter in its state's colour: C right, Q wrong (a D was keyed), D under
        // way, the rest still to come.
        QStringList states;
        for (QQuickItem *cell : itemsOfType(item, "TargetCell")) {
            const auto shown = cell->property("cell").value<KeyedCell>();
            if (shown.separator)
                continue;
            static const char *const names[] = {"faint", "current", "ok", "wrong"};
            const QString state = QString::fromLatin1(names[int(shown.state)]);
            states << state;
            const QRect area = sceneRect(cell);
            const int right = pixelsNear(image, area, themeColour("ok"));
            const int wrong = pixelsNear(image, area, themeColour("bad"));
            EXPECT_EQ(right > 20, state == QLatin1String("ok")) << state.toStdString() << right;
            EXPECT_EQ(wrong > 20, state == QLatin1String("wrong")) << state.toStdString() << wrong;
        }
        EXPECT_EQ(states.mid(0, 3), (QStringList{"ok", "wrong", "current"})) << size;
        delete item;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
} // namespace tonikey::ui
