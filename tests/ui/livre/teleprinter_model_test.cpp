// How the teleprinter lays the text out in lines: as a Flow of its words would (30 px between
// words, 14 px between lines, the caret after the last word), for any paper width, and the same
// whether the text came a character at a time or all at once.
#include "teleprinter_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

QList<audio::DecodedEntry> entriesOf(const QString &text) {
    QList<audio::DecodedEntry> entries;
    for (const QChar c : text) {
        if (c == u' ')
            entries.append({QStringLiteral(" "), QString(), true});
        else
            entries.append(
                {QString(c), c == u'C' ? QStringLiteral("-.-.") : QStringLiteral("."), true});
    }
    return entries;
}

QFont paperFont() {
    QFont font;
    font.setPixelSize(30);
    font.setWeight(QFont::DemiBold);
    return font;
}

TEST(TeleprinterLayout, BreaksLinesAsAFlowOfWords) {
    const QFont font = paperFont();
    const qreal cc = test::wordWidth(font, {{"C", "-.-."}, {"C", "-.-."}});
    const qreal e = test::wordWidth(font, {{"E", "."}});
    const qreal gap = TeleprinterModel::itemSpacing, caret = TeleprinterModel::caretWidth;
    const qreal height =
        LivreCharPicture::layoutFor(font, QStringLiteral("C"), QStringLiteral("-.-."), 0)
            .size.height();
    const struct {
        const char *why;
        qreal width;
        const char *lines;
        qreal secondWordX; // of "E", in its line
        QPointF caret;
        qreal contentHeight;
    } cases[] = {
        {"no width: one line", 0, "CC E", cc + gap, {cc + gap + e + gap, 0}, height},
        {"room for both words and the caret",
         cc + gap + e + gap + caret,
         "CC E",
         cc + gap,
         {cc + gap + e + gap, 0},
         height},
        {"both words exactly: the caret wraps",
         cc + gap + e,
         "CC E",
         cc + gap,
         {0, height + gap},
         height + gap + TeleprinterModel::caretHeight},
        {"half a pixel short: the second word wraps",
         cc + gap + e - 0.5,
         "CC|E",
         0,
         {e + gap, height + gap},
         2 * height + gap},
        {"narrower than a word: a word a line, never an empty one",
         10,
         "CC|E",
         0,
         {0, 2 * (height + gap)},
         2 * (height + gap) + TeleprinterModel::caretHeight},
    };
    ASSERT_GT(height, TeleprinterModel::caretHeight);
    const auto entries = entriesOf(QStringLiteral("CC E"));
    // One model followed through every width, as a window being resized, and a fresh one each.
    TeleprinterModel resized;
    resized.setFont(font);
    resized.follow(entries);
    QAbstractItemModelTester checked(&resized,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        TeleprinterModel fresh;
        fresh.setFont(font);
        fresh.setWidth(c.width);
        fresh.follow(entries);
        resized.setWidth(c.width);
        for (const TeleprinterModel *model : {&fresh, &resized}) {
            EXPECT_EQ(test::shownLines(*model), c.lines);
            const QModelIndex lastLine = model->index(model->rowCount() - 1, 0);
            const QModelIndex eLetter = model->index(model->rowCount(lastLine) - 1, 0, lastLine);
            EXPECT_NEAR(eLetter.data(TeleprinterModel::LetterXRole).toDouble(), c.secondWordX,
                        1e-4);
            EXPECT_DOUBLE_EQ(lastLine.data(TeleprinterModel::LineHeightRole).toDouble(), height);
            EXPECT_NEAR(model->caret().x(), c.caret.x(), 1e-4);
            EXPECT_DOUBLE_EQ(model->caret().y(), c.caret.y());
            EXPECT_DOUBLE_EQ(model->contentHeight(), c.contentHeight);
        }
    }
}

TEST(TeleprinterLayout, EmptyPaperHoldsTheCaretAlone) {
    TeleprinterModel model;
    model.setWidth(300);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.caret(), QPointF(0, 0));
    EXPECT_EQ(model.contentHeight(), TeleprinterModel::caretHeight);
    EXPECT_EQ(model.trailingHeight(), TeleprinterModel::caretHeight);
}

// Keyed a character at a time, with erasures and error signs along the way, the lines are those
// of the same text laid out at once, and every step is a consistent change of the model. The
// character each step made is the fresh one, which pops in; an erasure or a new width makes none.
TEST(TeleprinterLayout, FollowingStepByStepEndsAsLayingOutAtOnce) {
    const QString text = QStringLiteral("CQ CQ CQ DE CE ECCE C CCCC EEEE CE E C");
    TeleprinterModel stepped;
    stepped.setFont(paperFont());
    stepped.setWidth(230);
    QAbstractItemModelTester checked(&stepped,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<audio::DecodedEntry> output;
    QSignalSpy resets(&stepped, &QAbstractItemModel::modelReset);
    const auto compare = [&](int step) {
        TeleprinterModel atOnce;
        atOnce.setFont(paperFont());
        atOnce.setWidth(230);
        atOnce.follow(output);
        ASSERT_EQ(test::shownLines(stepped), test::shownLines(atOnce)) << "step " << step;
        ASSERT_EQ(stepped.caret(), atOnce.caret()) << "step " << step;
        ASSERT_EQ(stepped.contentHeight(), atOnce.contentHeight()) << "step " << step;
        for (int l = 0; l < atOnce.rowCount(); ++l) {
            const QModelIndex a = stepped.index(l, 0), b = atOnce.index(l, 0);
            for (int i = 0; i < atOnce.rowCount(b); ++i)
                ASSERT_EQ(stepped.index(i, 0, a).data(TeleprinterModel::LetterXRole),
                          atOnce.index(i, 0, b).data(TeleprinterModel::LetterXRole))
                    << "step " << step << " line " << l << " letter " << i;
        }
    };
    const auto all = entriesOf(text);
    const auto fresh = [&] { return output.last().isSpace() ? -1 : int(output.size()) - 1; };
    for (int i = 0; i < all.size(); ++i) {
        output.append(all[i]);
        stepped.follow(output);
        compare(i);
        ASSERT_EQ(stepped.freshEntry(), fresh()) << "step " << i;
        // Every fifth character is taken back and keyed again; every seventh, a different one.
        if (i % 5 == 4 && !all[i].isSpace()) {
            output.removeLast();
            stepped.follow(output);
            compare(i);
            ASSERT_EQ(stepped.freshEntry(), -1) << "step " << i;
            output.append(i % 7 == 6 ? entriesOf(QStringLiteral("C"))[0] : all[i]);
            stepped.follow(output);
            compare(i);
            ASSERT_EQ(stepped.freshEntry(), fresh()) << "step " << i;
        }
    }
    EXPECT_GT(stepped.rowCount(), 3) << "the text should span several lines";
    EXPECT_EQ(resets.size(), 0);
    stepped.setWidth(500);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(stepped.freshEntry(), -1) << "a new width lays the text out anew; nothing is made";
}

} // namespace
} // namespace tonikey::ui
