/*
 * Holds the course content, which is Portuguese text written by hand, to the rules the program and
 * its learners depend on. Small helpers turn stages, items and hints into plain lists; the
 * catalogue tests then check shapes, teaching order and the wording of hints. Later tests follow
 * the same stages into use: practicePool() divides each pool among the blocks, and buildTrail()
 * inserts personal stages made from a callsign and a name. A change to the content usually means
 * changing the expected counts here as well.
 */
#include "curriculum/catalogue.h"
#include "morse/morse.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Lets GoogleTest print QStrings in failure messages (found by argument-dependent lookup).
void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tonikey::curriculum {
namespace {

using namespace Qt::StringLiterals;

QStringList ids(const QList<Stage> &stages) {
    QStringList list;
    for (const Stage &stage : stages)
        list.append(stage.id);
    return list;
}

QList<qsizetype> blockSizes(const Stage &stage) {
    QList<qsizetype> sizes;
    for (const Block &block : stage.blocks)
        sizes.append(block.items.size());
    return sizes;
}

QStringList itemTexts(const Block &block) {
    QStringList texts;
    for (const Item &item : block.items)
        texts.append(item.text);
    return texts;
}

// "di-di-dah" for "..-": the way the hints spell a rhythm.
QString spelled(const QString &pattern) {
    // "di" is used for a dot with more to follow and "dit" for a closing one, while a dash is
    // "dah" anywhere: "-." gives "dah-dit". An empty pattern gives an empty string.
    QStringList elements;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const bool last = i + 1 == pattern.size();
        elements.append(pattern[i] == u'-' ? u"dah"_s : last ? u"dit"_s : u"di"_s);
    }
    return elements.join(u'-');
}

// The words of a text without the punctuation around them, in lower case.
QStringList words(const QString &text) {
    // Only the ends of a word are trimmed, so the hyphens inside "di-di-dah" survive and a whole
    // rhythm counts as one word. A chunk made of punctuation alone is dropped.
    QStringList list;
    for (const QString &raw :
         text.toLower().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
        qsizetype begin = 0;
        qsizetype end = raw.size();
        while (begin < end && !raw[begin].isLetterOrNumber())
            ++begin;
        while (end > begin && !raw[end - 1].isLetterOrNumber())
            --end;
        if (begin < end)
            list.append(raw.mid(begin, end - begin));
    }
    return list;
}

// True when the rhythms of the given signs appear in the hint as consecutive words.
bool spellsRhythm(const QString &hint, const QStringList &signs) {
    // A sign without a pattern turns into an empty string, which no hint word can equal, so the
    // answer is then false. For 5NN the hint must contain "di-di-di-di-dit dah-dit dah-dit" with
    // nothing in between.
    QStringList expected;
    for (const QString &sign : signs)
        expected.append(spelled(morse::patternOf(sign).value_or(QString())));
    const QStringList hintWords = words(hint);
    for (qsizetype start = 0; start + expected.size() <= hintWords.size(); ++start)
        if (hintWords.mid(start, expected.size()) == expected)
            return true;
    return false;
}

// Two hints are near-copies when they are equal or one word apart (one word changed, added or
// removed).
bool nearCopies(const QStringList &a, const QStringList &b) {
    // With equal lengths the words are compared place by place, so two swapped words count as two
    // differences and the hints pass as distinct.
    if (a.size() == b.size()) {
        qsizetype differing = 0;
        for (qsizetype i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        return differing <= 1;
    }
    const QStringList &longer = a.size() > b.size() ? a : b;
    const QStringList &shorter = a.size() > b.size() ? b : a;
    if (longer.size() != shorter.size() + 1)
        return false;
    // Leaves out each word of the longer list in turn. If one of the results equals the shorter
    // list, a single added or removed word is all that separates them.
    for (qsizetype skip = 0; skip < longer.size(); ++skip) {
        QStringList rest = longer;
        rest.removeAt(skip);
        if (rest == shorter)
            return true;
    }
    return false;
}

// What one stage is expected to look like, leaving out its texts, which are only checked for being
// present. The fields are compared one by one so that a failure names the one that is off.
struct StageShape {
    QString id;
    QList<qsizetype> blockSizes;
    Goal goal;
    int hue;
    bool hasLessons;
    QString practiceLabel; // empty: no practice
    bool phrases;
    bool bonus;
};

// Twenty blocks of 8 would be 160 items; block 7 has two fewer and block 19 one fewer, which makes
// the 157 that the shape test and the stage's subtitle both state.
const QList<qsizetype> bonusSizes = [] {
    QList<qsizetype> sizes(20, 8);
    sizes[7] = 6;
    sizes[19] = 7;
    return sizes;
}();

// The order matters: entry i is compared with stage i of constantStages().
const std::vector<StageShape> stageShapes = {
    {u"alfabeto"_s, {2, 4, 4, 4, 4, 4, 4}, {3, 2}, 205, true, u"Palavras"_s, false, false},
    {u"numeros"_s, {2, 4, 4}, {3, 2}, 340, true, u"Grupos"_s, false, false},
    {u"codigos"_s, {4, 4, 4, 5, 4, 3}, {2, 2}, 168, true, u"Frases"_s, true, false},
    {u"codigo-q"_s, {4, 4, 4, 4, 3}, {2, 2}, 265, true, u"Frases"_s, true, false},
    {u"sinais"_s, {4, 4}, {2, 2}, 95, false, QString(), false, false},
    {u"abreviacoes"_s, bonusSizes, {2, 1}, 14, true, QString(), false, true},
};

TEST(Catalogue, StagesHaveTheirShape) {
    const QList<Stage> &stages = constantStages();
    // Fatal, since the loop below reads both lists by the same index.
    ASSERT_EQ(stages.size(), qsizetype(stageShapes.size()));
    for (std::size_t i = 0; i < stageShapes.size(); ++i) {
        const StageShape &shape = stageShapes[i];
        const Stage &stage = stages[qsizetype(i)];
        SCOPED_TRACE(shape.id.toStdString());
        EXPECT_EQ(stage.id, shape.id);
        EXPECT_EQ(blockSizes(stage), shape.blockSizes);
        EXPECT_EQ(stage.goal.rx, shape.goal.rx);
        EXPECT_EQ(stage.goal.tx, shape.goal.tx);
        EXPECT_EQ(stage.hue, shape.hue);
        EXPECT_EQ(stage.hasLessons(), shape.hasLessons);
        // Lessons go with blocks one to one, so a new block in such a stage needs a lesson too.
        if (shape.hasLessons) {
            EXPECT_EQ(stage.lessons.size(), stage.blocks.size());
        }
        for (const Lesson &lesson : stage.lessons) {
            EXPECT_FALSE(lesson.title.isEmpty());
            EXPECT_FALSE(lesson.idea.isEmpty());
        }
        // An empty label in the table stands for a stage without practice, and the details are
        // looked at only where there is one.
        EXPECT_EQ(stage.practice.has_value(), !shape.practiceLabel.isEmpty());
        if (stage.practice) {
            EXPECT_EQ(stage.practice->label, shape.practiceLabel);
            EXPECT_EQ(stage.practice->phrases, shape.phrases);
            EXPECT_FALSE(stage.practice->question.isEmpty());
            EXPECT_FALSE(stage.practice->intro.isEmpty());
            EXPECT_FALSE(stage.practice->why.isEmpty());
        }
        EXPECT_EQ(stage.bonus, shape.bonus);
        EXPECT_FALSE(stage.title.isEmpty());
        EXPECT_FALSE(stage.subtitle.isEmpty());
        EXPECT_FALSE(stage.blurb.isEmpty());
    }
    EXPECT_EQ(stageItems(bonusStage()).size(), 157);
}

// These totals equal the sums of the per-block sizes in PracticePool.SizesPerBlock, for example 11
// + 26 + 28 = 65 for "numeros". Adding a pool entry changes both places.
TEST(Catalogue, PoolSizesAndKnownCharacters) {
    EXPECT_EQ(stageById(u"alfabeto")->practice->pool.size(), 166);
    EXPECT_EQ(stageById(u"numeros")->practice->pool.size(), 65);
    // The number groups mix in letters, as in PP5VX, so the letters have to count as known before
    // this stage teaches its digits.
    EXPECT_EQ(stageById(u"numeros")->practice->known, morse::letterSet);
    EXPECT_EQ(stageById(u"codigos")->practice->pool.size(), 63);
    EXPECT_EQ(stageById(u"codigo-q")->practice->pool.size(), 60);
}

// Walks through every item of the constant stages. Two traces name the stage and the item, because
// the messages of the checks themselves do not.
TEST(Catalogue, ItemsAreWellFormed) {
    for (const Stage &stage : constantStages()) {
        SCOPED_TRACE(stage.id.toStdString());
        // "sinais" is the one stage whose items carry neither hint nor short text.
        const bool needsHint = stage.id != u"sinais";
        QSet<QString> seen;
        for (const Item &item : stageItems(stage)) {
            SCOPED_TRACE(item.text.toStdString());
            const QStringList tokens = morse::tokenize(item.text);
            // Joining the tokens must give back the text unchanged, which fails if tokenizing
            // drops or alters a character.
            EXPECT_EQ(tokens.join(QString()), item.text) << "not made of code-table tokens";
            EXPECT_FALSE(tokens.contains(morse::wordSeparator));
            // Uniqueness is asked for within one stage only: T is both a letter in "alfabeto" and
            // an abbreviation in the bonus stage.
            EXPECT_FALSE(seen.contains(item.text)) << "text repeated within the stage";
            seen.insert(item.text);

            EXPECT_FALSE(item.meaning.isEmpty());
            EXPECT_FALSE(item.meaning.endsWith(u'.'));
            // Items of several signs need a short text, and so does each bonus item, even a single
            // letter. As "sinais" must have none, its items are each bound to be one token, "<SK>"
            // included.
            if (tokens.size() > 1 || stage.bonus) {
                EXPECT_FALSE(item.shortText.isEmpty());
                EXPECT_LE(item.shortText.split(u' ').size(), 3) << item.shortText.toStdString();
            }
            if (needsHint) {
                // Fatal: the first item without a hint ends the whole test, and later stages go
                // unchecked in that run.
                ASSERT_FALSE(item.hint.isEmpty());
                EXPECT_TRUE(item.hint.endsWith(u'.') || item.hint.endsWith(u'?'))
                    << item.hint.toStdString();
            } else {
                EXPECT_TRUE(item.hint.isEmpty());
                EXPECT_TRUE(item.shortText.isEmpty());
            }
            // Stray blanks would spoil how a text is shown or split into words, so neither end may
            // have one and no two may stand together.
            for (const QString *field : {&item.shortText, &item.meaning, &item.hint}) {
                EXPECT_EQ(*field, field->trimmed());
                EXPECT_FALSE(field->contains(u"  "_s));
            }
        }
    }
}

// Letters take their meaning from the phonetic table and digits from a fixed prefix, such as
// "Número 5".
TEST(Catalogue, SingleSignMeaningsAreDerived) {
    for (const Item &item : stageItems(*stageById(u"alfabeto")))
        EXPECT_EQ(item.meaning, morse::phoneticName(item.text));
    for (const Item &item : stageItems(*stageById(u"numeros")))
        EXPECT_EQ(item.meaning, u"Número "_s + item.text);
    // Written out in full because the loop above compares with phoneticName() and would follow a
    // changed spelling in that table without complaint.
    EXPECT_EQ(stageById(u"alfabeto")->blocks[5].items[1].meaning, u"Juliett"_s);
    EXPECT_EQ(stageById(u"alfabeto")->blocks[5].items[3].meaning, u"X-ray"_s);
}

TEST(Catalogue, TeachingOrder) {
    struct Case {
        QString stage;
        qsizetype block;
        QStringList texts;
    };
    // Block numbers count from 0. The listed blocks are samples, so reordering another block goes
    // unnoticed here unless its size changes.
    const std::vector<Case> cases = {
        {u"alfabeto"_s, 0, {u"E"_s, u"T"_s}},
        {u"alfabeto"_s, 6, {u"C"_s, u"Y"_s, u"Q"_s, u"Z"_s}},
        {u"numeros"_s, 2, {u"6"_s, u"7"_s, u"8"_s, u"9"_s}},
        {u"codigos"_s, 2, {u"UR"_s, u"RST"_s, u"599"_s, u"5NN"_s}},
        {u"codigo-q"_s, 4, {u"QSY"_s, u"QRU"_s, u"QRT"_s}},
        {u"sinais"_s, 1, {u"="_s, u"+"_s, u"<SK>"_s, u"("_s}},
        {u"abreviacoes"_s, 7, {u"33"_s, u"44"_s, u"55"_s, u"77"_s, u"99"_s, u"T"_s}},
        {u"abreviacoes"_s,
         19,
         {u"ARRL"_s, u"QCWA"_s, u"OTC"_s, u"OOTC"_s, u"OO"_s, u"CTL"_s, u"LID"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stage.toStdString());
        EXPECT_EQ(itemTexts(stageById(c.stage)->blocks[c.block]), c.texts);
    }
    // Played as two letters here, unlike the prosign of "sinais".
    const Item &sk = bonusStage().blocks[6].items[6];
    EXPECT_EQ(sk.text, u"SK"_s);
    // Without angle brackets the text is split into S and K, whereas "<SK>" is a single token.
    EXPECT_EQ(morse::tokenize(sk.text).size(), 2);
    EXPECT_EQ(sk.meaning,
              u"Fim do contato (prosinal); também Silent Key, o radioamador falecido"_s);
}

// The hints of letters, digits and useful codes spell the rhythm of every sign of the item; those
// of Q codes name and spell the two letters after the Q.
TEST(Catalogue, HintsSpellTheRhythm) {
    for (const QString &id : {u"alfabeto"_s, u"numeros"_s, u"codigos"_s}) {
        for (const Item &item : stageItems(*stageById(id)))
            EXPECT_TRUE(spellsRhythm(item.hint, morse::tokenize(item.text)))
                << item.text.toStdString() << ": " << item.hint.toStdString();
    }
    for (const Item &item : stageItems(*stageById(u"codigo-q"))) {
        const QStringList tokens = morse::tokenize(item.text);
        // Fatal, because the lines below read tokens 1 and 2.
        ASSERT_EQ(tokens.size(), 3);
        EXPECT_EQ(tokens[0], u"Q"_s);
        // For QSY the hint has to open with "S e Y: ".
        EXPECT_TRUE(item.hint.startsWith(tokens[1] + u" e "_s + tokens[2] + u": "_s))
            << item.hint.toStdString();
        // The Q is left out, so for QSY the two consecutive words are "di-di-dit" and
        // "dah-di-dah-dah".
        EXPECT_TRUE(spellsRhythm(item.hint, tokens.mid(1)))
            << item.text.toStdString() << ": " << item.hint.toStdString();
    }
}

// A rhythm written anywhere in a hint uses "di" inside and "dit" or "dah" at its end.
TEST(Catalogue, RhythmsInHintsAreWellSpelled) {
    // Accepts any chain of the three syllables, badly ordered ones too, so that those are found
    // and judged below. Ordinary words do not match and are passed over.
    static const QRegularExpression rhythm(u"^(?:di|dit|dah)(?:-(?:di|dit|dah))*$"_s);
    for (const Stage &stage : constantStages()) {
        for (const Item &item : stageItems(stage)) {
            for (const QString &word : words(item.hint)) {
                if (!rhythm.match(word).hasMatch())
                    continue;
                const QStringList elements = word.split(u'-');
                // The last element is kept out of this range. "di-dit-dah" fails here and "dah-di"
                // fails the check on the last element; a word of one syllable has an empty range
                // and passes. Splitting gives at least one element, so end() - 1 is valid.
                const bool innerOk = std::all_of(elements.begin(), elements.end() - 1,
                                                 [](const QString &e) { return e != u"dit"; });
                const bool lastOk = elements.back() != u"di";
                EXPECT_TRUE(innerOk && lastOk)
                    << stage.id.toStdString() << " " << item.text.toStdString() << ": "
                    << word.toStdString();
            }
        }
    }
}

// Compares hints across stages as well as within them, each pair once. Items without a hint are
// left out, since two empty word lists would count as equal.
TEST(Catalogue, NoTwoHintsAreNearCopies) {
    struct Hint {
        QString where;
        QStringList words;
    };
    std::vector<Hint> hints;
    for (const Stage &stage : constantStages())
        for (const Item &item : stageItems(stage))
            if (!item.hint.isEmpty())
                hints.push_back({stage.id + u' ' + item.text, words(item.hint)});
    // Keeps the double loop from passing on too little data. The stage shapes add up to 26 + 10 +
    // 24 + 19 + 157 = 236 items with hints.
    ASSERT_GT(hints.size(), 200u);
    for (std::size_t i = 0; i < hints.size(); ++i)
        for (std::size_t j = i + 1; j < hints.size(); ++j)
            EXPECT_FALSE(nearCopies(hints[i].words, hints[j].words))
                << hints[i].where.toStdString() << " / " << hints[j].where.toStdString();
}

// Read one after another, abbreviation hints that all open with where the word comes from sound
// like a form being filled in.
TEST(Catalogue, ConsecutiveBonusHintsOpenDifferently) {
    // Neighbours are taken from the flat list, so the last item of one block is also compared with
    // the first of the next. Only the opening two words count, after case and punctuation are
    // removed.
    const QList<Item> items = stageItems(bonusStage());
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QStringList previous = words(items[i - 1].hint).mid(0, 2);
        const QStringList current = words(items[i].hint).mid(0, 2);
        EXPECT_NE(previous, current)
            << items[i - 1].text.toStdString() << " / " << items[i].text.toStdString();
    }
}

// Tests the helper itself, since a nearCopies() that returned false throughout would make the
// search above pass. The base has four words; the cases are no change, one added, one changed, one
// removed, then two changed and two added.
TEST(Catalogue, NearCopyDetection) {
    const QStringList base = words(u"Do inglês \"again\": repita."_s);
    EXPECT_TRUE(nearCopies(base, words(u"do inglês again repita"_s)));
    EXPECT_TRUE(nearCopies(base, words(u"Do inglês \"again\": repita já."_s)));
    EXPECT_TRUE(nearCopies(base, words(u"Do inglês \"after\": repita."_s)));
    EXPECT_TRUE(nearCopies(base, words(u"Do \"again\": repita."_s)));
    EXPECT_FALSE(nearCopies(base, words(u"Do latim \"after\": repita."_s)));
    EXPECT_FALSE(nearCopies(base, words(u"Do inglês \"again\": repita agora mesmo."_s)));
}

TEST(Catalogue, StageLookup) {
    for (const Stage &stage : constantStages()) {
        ASSERT_NE(stageById(stage.id), nullptr);
        // Compares addresses: the lookup must return the stage inside constantStages() and not a
        // copy of it.
        EXPECT_EQ(stageById(stage.id), &stage);
    }
    // The two personal stages are built for each user, so the constant lookup does not know them.
    // Ids are matched with their case, and an empty id finds nothing.
    EXPECT_EQ(stageById(u"indicativo"), nullptr);
    EXPECT_EQ(stageById(u"nome"), nullptr);
    EXPECT_EQ(stageById(u""), nullptr);
    EXPECT_EQ(stageById(u"ALFABETO"), nullptr);
    EXPECT_TRUE(bonusStage().bonus);
    EXPECT_EQ(bonusStage().id, u"abreviacoes"_s);
    EXPECT_EQ(bonusStage().subtitle, u"Bônus · 157 abreviações"_s);
}

// Every block's pool, in block order.
QList<QStringList> poolsOf(const Stage &stage) {
    QList<QStringList> pools;
    for (qsizetype b = 0; b < stage.blocks.size(); ++b)
        pools.append(practicePool(stage, b));
    return pools;
}

// Counts how many practice entries open up with each block. A stage without practice, such as
// "sinais" or the bonus stage, gives an empty list for each of its blocks instead of failing.
TEST(PracticePool, SizesPerBlock) {
    struct Case {
        QString stage;
        QList<qsizetype> sizes;
    };
    const std::vector<Case> cases = {
        {u"alfabeto"_s, {1, 21, 36, 27, 30, 24, 27}},
        {u"numeros"_s, {11, 26, 28}},
        {u"codigos"_s, {8, 10, 10, 12, 12, 11}},
        {u"codigo-q"_s, {12, 12, 12, 12, 12}},
        {u"sinais"_s, {0, 0}},
        {u"abreviacoes"_s, QList<qsizetype>(20, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stage.toStdString());
        QList<qsizetype> sizes;
        for (const QStringList &pool : poolsOf(*stageById(c.stage)))
            sizes.append(pool.size());
        EXPECT_EQ(sizes, c.sizes);
    }
}

// The blocks' pools split the whole pool: each entry falls in exactly one block, in pool order.
TEST(PracticePool, EveryEntryBelongsToOneBlock) {
    for (const Stage &stage : constantStages()) {
        if (!stage.practice)
            continue;
        SCOPED_TRACE(stage.id.toStdString());
        QStringList all;
        for (const QStringList &pool : poolsOf(stage))
            all.append(pool);
        QStringList deduplicated = stage.practice->pool;
        // practicePool() drops repeated entries, so the whole pool has to lose them too before the
        // two are compared.
        deduplicated.removeDuplicates();
        // A set of the same size as the list means that no entry turned up in two blocks. The
        // comparison after sorting then shows that none was lost.
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
        std::sort(all.begin(), all.end());
        std::sort(deduplicated.begin(), deduplicated.end());
        EXPECT_EQ(all, deduplicated);
    }
}

// An entry appears with the block that teaches the last thing it needs. With only E and T known,
// "TE" is all the alphabet pool can offer; "GE OM" is not yet in block 1 of "codigos" but is in
// block 4.
TEST(PracticePool, BlocksTakeWhatTheyTeach) {
    const Stage &alfabeto = *stageById(u"alfabeto");
    EXPECT_EQ(practicePool(alfabeto, 0), QStringList{u"TE"_s});
    EXPECT_EQ(practicePool(alfabeto, 1).mid(0, 3), (QStringList{u"ATE"_s, u"ANA"_s, u"TEM"_s}));

    const Stage &codigos = *stageById(u"codigos");
    EXPECT_FALSE(practicePool(codigos, 1).contains(u"GE OM"_s));
    EXPECT_TRUE(practicePool(codigos, 4).contains(u"GE OM"_s));
    EXPECT_EQ(practicePool(codigos, 0).first(), u"CQ CQ DE PR8JVN K"_s);

    const QStringList numeros = practicePool(*stageById(u"numeros"), 0);
    for (const QString &group : {u"5NN"_s, u"PP5VX"_s, u"50W"_s})
        EXPECT_TRUE(numeros.contains(group)) << group.toStdString();
    // Block 0 of "numeros" teaches two digits, so its groups may contain 5 and 0 but no other
    // digit. Letters are free.
    for (const QString &group : numeros)
        for (QChar c : group)
            EXPECT_TRUE(!c.isDigit() || c == u'5' || c == u'0') << group.toStdString();

    // Q phrases may carry useful codes and plain words, which this stage does not teach.
    const QStringList qLesson2 = practicePool(*stageById(u"codigo-q"), 1);
    EXPECT_TRUE(qLesson2.contains(u"QSL VIA BURO"_s));
    EXPECT_TRUE(qLesson2.contains(u"TNX FB QSO"_s));
    EXPECT_TRUE(qLesson2.contains(u"QSO QRX"_s));
    EXPECT_FALSE(qLesson2.contains(u"QRN HR"_s));
}

TEST(PracticePool, DuplicatesAndBadIndices) {
    // A copy, so that replacing the pool leaves the shared catalogue as it was.
    Stage stage = *stageById(u"alfabeto");
    stage.practice->pool = {u"TE"_s, u"ET"_s, u"TE"_s, u"TEA"_s};
    // The second "TE" is dropped, the order of first appearance is kept, and "TEA" has to wait for
    // the block with A.
    EXPECT_EQ(practicePool(stage, 0), (QStringList{u"TE"_s, u"ET"_s}));
    // Indices just below and just above the valid range give an empty list, not an out-of-range
    // access.
    EXPECT_TRUE(practicePool(stage, -1).isEmpty());
    EXPECT_TRUE(practicePool(stage, stage.blocks.size()).isEmpty());
    EXPECT_TRUE(practicePool(*stageById(u"sinais"), 0).isEmpty());
}

TEST(Trail, Assembly) {
    struct Case {
        QString callsign;
        QString name;
        QStringList ids;
        QString callItem; // empty: no callsign stage
        QString nameItem; // empty: no name stage
    };
    // The personal stages come after "numeros" and before "codigos", callsign first, and each can
    // be absent without the other.
    const QStringList all = {u"alfabeto"_s, u"numeros"_s,  u"indicativo"_s, u"nome"_s,
                             u"codigos"_s,  u"codigo-q"_s, u"sinais"_s};
    const QStringList none = {u"alfabeto"_s, u"numeros"_s, u"codigos"_s, u"codigo-q"_s,
                              u"sinais"_s};
    const QStringList onlyName = {u"alfabeto"_s, u"numeros"_s,  u"nome"_s,
                                  u"codigos"_s,  u"codigo-q"_s, u"sinais"_s};
    const QStringList onlyCall = {u"alfabeto"_s, u"numeros"_s,  u"indicativo"_s,
                                  u"codigos"_s,  u"codigo-q"_s, u"sinais"_s};
    // An unusable entry is treated like an empty one: "PY2" and "PR8JVN/" are not callsigns and
    // "Ê" leaves a single letter, so their stages are left out. Usable ones are normalised,
    // "pr8jvn/p" to upper case and "João Silva" to JOAO.
    const std::vector<Case> cases = {
        {u"PR8JVN"_s, u"João Silva"_s, all, u"PR8JVN"_s, u"JOAO"_s},
        {QString(), QString(), none, QString(), QString()},
        {u"pr8jvn/p"_s, QString(), onlyCall, u"PR8JVN/P"_s, QString()},
        {u"PY2"_s, u"Ana"_s, onlyName, QString(), u"ANA"_s},
        {u"PR8JVN/"_s, u"Ê"_s, none, QString(), QString()},
        {QString(), u"2 Rita"_s, onlyName, QString(), u"RITA"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.callsign + u" / "_s + c.name).toStdString());
        const QList<Stage> trail = buildTrail(c.callsign, c.name);
        EXPECT_EQ(ids(trail), c.ids);
        for (const Stage &stage : trail) {
            EXPECT_FALSE(stage.bonus);
            if (stage.id == u"indicativo") {
                // value(0) yields an empty block if the stage has none, so the comparison fails
                // cleanly where operator[] would read out of range.
                EXPECT_EQ(itemTexts(stage.blocks.value(0)), QStringList{c.callItem});
                EXPECT_EQ(stage.subtitle, c.callItem);
            }
            if (stage.id == u"nome") {
                EXPECT_EQ(itemTexts(stage.blocks.value(0)), QStringList{c.nameItem});
                EXPECT_EQ(stage.subtitle, c.nameItem);
                EXPECT_TRUE(stage.blurb.endsWith(u"OP "_s + c.nameItem + u'.'));
            }
        }
    }
    // Without personal stages "codigos" moves up to index 2, directly behind "numeros".
    EXPECT_EQ(ids(buildTrail(QString(), QString())).indexOf(u"codigos"_s), 2);
}

TEST(Trail, PersonalStages) {
    // callsignStage() does its own upper-casing, so it gives PY1AA even when called without
    // buildTrail().
    const Stage call = callsignStage(u"py1aa");
    EXPECT_EQ(call.id, u"indicativo"_s);
    EXPECT_EQ(call.title, u"Seu indicativo"_s);
    EXPECT_EQ(call.goal.rx, 5);
    EXPECT_EQ(call.goal.tx, 5);
    EXPECT_EQ(call.hue, 32);
    EXPECT_FALSE(call.hasLessons());
    EXPECT_FALSE(call.practice.has_value());
    // A personal stage is one block with one item, with no lessons, practice, hint or short text,
    // but a higher goal of 5 and 5.
    ASSERT_EQ(blockSizes(call), QList<qsizetype>{1});
    const Item &callItem = call.blocks[0].items[0];
    EXPECT_EQ(callItem.text, u"PY1AA"_s);
    EXPECT_EQ(callItem.meaning, u"Seu indicativo de chamada"_s);
    EXPECT_TRUE(callItem.shortText.isEmpty());
    EXPECT_TRUE(callItem.hint.isEmpty());

    const Stage name = nameStage(u"RITA");
    EXPECT_EQ(name.id, u"nome"_s);
    EXPECT_EQ(name.title, u"Seu nome"_s);
    EXPECT_EQ(name.hue, 52);
    EXPECT_EQ(
        name.blurb,
        u"Como os colegas vão te chamar no ar. Num contato o nome vem depois de OP: OP RITA."_s);
    ASSERT_EQ(blockSizes(name), QList<qsizetype>{1});
    EXPECT_EQ(name.blocks[0].items[0].meaning, u"Seu nome no ar"_s);
}

TEST(Callsign, Pattern) {
    struct Case {
        QString text;
        bool valid;
    };
    // The limits come in pairs: five letters after the digit pass and six fail; four characters
    // after the slash pass and five fail. A second slash, an empty part after the slash, a
    // four-letter prefix, a missing suffix ("PY2", "E7") and an accented letter are refused. Lower
    // case is accepted, but surrounding blanks are not trimmed away.
    const std::vector<Case> cases = {
        {u"PR8JVN"_s, true},        {u"PU2ABC"_s, true},
        {u"PY1AA"_s, true},         {u"PR8JVN/P"_s, true},
        {u"pr8jvn"_s, true},        {u"K1A"_s, true},
        {u"2E0ABC"_s, true},        {u"PY1AA/MM"_s, true},
        {u"PY1ABCDE"_s, true},      {u"VK2A/1234"_s, true},
        {u"PY2"_s, false},          {u"PR8JVN/"_s, false},
        {u"P8JVNX7"_s, false},      {u""_s, false},
        {u" PR8JVN"_s, false},      {u"PR8JVN "_s, false},
        {u"PR8JVN/ABCDE"_s, false}, {u"ABCD1A"_s, false},
        {u"PY1ABCDEF"_s, false},    {u"PY1AA/P/M"_s, false},
        {u"PÝ1AA"_s, false},        {u"E7"_s, false},
        {u"PY-1AA"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCallsign(c.text), c.valid) << c.text.toStdString();
}

TEST(NameToken, Cases) {
    struct Case {
        QString name;
        QString token;
    };
    // The first word that leaves letters is used, so the digit in "2 Rita" is skipped. Accents are
    // taken off their letters, but Ø has no such decomposition and disappears. Hyphens and
    // apostrophes vanish without splitting the word, whereas tabs, line breaks and no-break spaces
    // do split it. The result is cut at 12 letters, as MAXIMILIANOO shows, and a single letter is
    // too short to count as a name.
    const std::vector<Case> cases = {
        {u"João Silva"_s, u"JOAO"_s},
        {u"Ê"_s, QString()},
        {u"2 Rita"_s, u"RITA"_s},
        {u"  maria   clara "_s, u"MARIA"_s},
        {u"Ângela"_s, u"ANGELA"_s},
        {u"Çécile"_s, u"CECILE"_s},
        {u"Jean-Pierre"_s, u"JEANPIERRE"_s},
        {u"O'Brien"_s, u"OBRIEN"_s},
        {u"Maximilianoooo"_s, u"MAXIMILIANOO"_s},
        {u"Ana\tBia"_s, u"ANA"_s},
        {u"Ana\nBia"_s, u"ANA"_s},
        {u"Ana\u00A0Bia"_s, u"ANA"_s},
        {u"Øyvind"_s, u"YVIND"_s},
        {u"Li"_s, u"LI"_s},
        {u"X"_s, QString()},
        {u"X Y"_s, QString()},
        {u"123 456"_s, QString()},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameToken(c.name), c.token) << c.name.toStdString();
}

} // namespace
} // namespace tonikey::curriculum
