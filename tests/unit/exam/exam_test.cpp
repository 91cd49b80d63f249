#include "exam/exam.h"
#include "morse/morse.h"

#include <gtest/gtest.h>

namespace tonikey::exam {
namespace {

using state::Mark;

QStringList letters(const QString &text) {
    QStringList out;
    for (const QChar c : text)
        out << QString(c);
    return out;
}

QList<Mark> marksOf(const ExamScore &score) {
    QList<Mark> out;
    for (const auto &entry : score.marks)
        out << entry.mark;
    return out;
}

TEST(ExamSentences, TheBankIsNormalisedAndEachSentenceHasItsLength) {
    const QStringList &bank = examSentences();
    ASSERT_EQ(bank.size(), 22);
    for (const QString &sentence : bank) {
        EXPECT_EQ(examNormalize(sentence), sentence) << sentence.toStdString();
        const qsizetype count = examLetters(sentence).size();
        EXPECT_GE(count, 78) << sentence.toStdString();
        EXPECT_LE(count, 103) << sentence.toStdString();
    }
}

TEST(ExamSentences, ThePairIsAlwaysTwoDifferentSentences) {
    const QStringList &bank = examSentences();
    for (int a = 0; a < 44; ++a) {
        for (int b = 0; b < 44; ++b) {
            QList<double> draws{a / 44.0, b / 44.0};
            const auto [tx, rx] = pickExamSentences([&] { return draws.takeFirst(); });
            EXPECT_NE(tx, rx) << a << " " << b;
            EXPECT_TRUE(bank.contains(tx) && bank.contains(rx));
        }
    }
    // The last draw near 1 gives the sentence just before the transmit one.
    QList<double> draws{0.0, 0.9999};
    EXPECT_EQ(pickExamSentences([&] { return draws.takeFirst(); }).second, bank[21]);
}

TEST(ExamNormalize, KeepsOnlyBaseLettersAndDigits) {
    const std::pair<const char *, const char *> cases[] = {
        {"  Ação, coração!  ", "ACAO CORACAO"},
        {"o   rádio-amador\t73.", "O RADIO AMADOR 73"},
        {"<SK> ... ?", "SK"},
        {"", ""},
    };
    for (const auto &[raw, normal] : cases)
        EXPECT_EQ(examNormalize(QString::fromUtf8(raw)), QString::fromUtf8(normal)) << raw;
    EXPECT_EQ(examLetters(QStringLiteral("é o QSO, 73")), QStringLiteral("EOQSO73"));
}

TEST(GradeTransmit, PassesAtExactlySeventyPercentAndMarksEachPosition) {
    const QString sentence = QStringLiteral("ABCDE FGHIJ");
    struct Case {
        const char *keyed;
        int correct;
        bool passed;
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 10, true}, {"ABCDEFGXXX", 7, true}, // 70 %
        {"ABCDEFXXXX", 6, false}, {"ABCDEFG", 7, true},    // the rest missing
        {"", 0, false},                                    // ended at once
    };
    for (const Case &c : cases) {
        const ExamScore score = gradeTransmit(sentence, letters(QString::fromLatin1(c.keyed)));
        EXPECT_EQ(score.total, 10) << c.keyed;
        EXPECT_EQ(score.correct, c.correct) << c.keyed;
        EXPECT_DOUBLE_EQ(score.accuracy, c.correct / 10.0) << c.keyed;
        EXPECT_EQ(score.passed, c.passed) << c.keyed;
        EXPECT_EQ(score.marks.size(), 10) << c.keyed;
    }
    const ExamScore partial = gradeTransmit(sentence, {"A", "*", "<SK>", "X"});
    EXPECT_EQ(marksOf(partial).mid(0, 5),
              (QList<Mark>{Mark::Ok, Mark::Wrong, Mark::Wrong, Mark::Wrong, Mark::Missing}));
    EXPECT_EQ(partial.marks[2].expected, QStringLiteral("C"));
    EXPECT_EQ(partial.marks[2].actual, QStringLiteral("<SK>"));

    // 16 of 23 is 69.6 %: shown as 70% but failed.
    const QString long23 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW");
    const ExamScore nearly = gradeTransmit(long23, letters(long23.left(16)));
    EXPECT_FALSE(nearly.passed);
    EXPECT_EQ(percentText(nearly.accuracy), QStringLiteral("70%"));
}

TEST(GradeReceive, CountsLettersAndDigitsOnlyAgainstTheSentence) {
    const QString sentence = examSentences()[2]; // "UMA ANTENA DIPOLO ... 40 METROS ..."
    const int total = int(examLetters(sentence).size());

    const ExamScore same =
        gradeReceive(sentence, QStringLiteral("uma  antena dípolo, de meia onda para a faixa de "
                                              "40 metros tem cerca de 20 metros de comprimento "
                                              "total. pt"));
    EXPECT_EQ(same.correct, total);
    EXPECT_DOUBLE_EQ(same.accuracy, 1.0);

    QString inserted = sentence;
    inserted.insert(20, u'Q');
    const ExamScore extra = gradeReceive(sentence, inserted);
    EXPECT_DOUBLE_EQ(extra.accuracy, 1.0);
    EXPECT_EQ(marksOf(extra).count(Mark::Extra), 1);

    const ExamScore empty = gradeReceive(sentence, QString());
    EXPECT_EQ(empty.correct, 0);
    EXPECT_FALSE(empty.passed);
    EXPECT_EQ(marksOf(empty), QList<Mark>(total, Mark::Missing));

    // Dropping letters from the end walks across the boundary.
    const QString all = examLetters(sentence);
    const int needed = (total * 7 + 9) / 10; // the fewest correct letters that pass
    EXPECT_TRUE(gradeReceive(sentence, all.left(needed)).passed);
    EXPECT_FALSE(gradeReceive(sentence, all.left(needed - 1)).passed);
    EXPECT_EQ(gradeReceive(QString(), QStringLiteral("ABC")).accuracy, 0.0);
}

TEST(CertificateCode, IsStableAndShapedAsTheNumberOfItsYear) {
    const QString date = QStringLiteral("2025-01-02T13:04:05.678Z");
    const QString code =
        certificateCode(QStringLiteral("Ana Souza"), QStringLiteral("PU2ABC"), date);
    EXPECT_TRUE(code.startsWith(QStringLiteral("TKY-2025-"))) << code.toStdString();
    EXPECT_EQ(code.size(), 18);
    EXPECT_EQ(code, certificateCode(QStringLiteral("Ana Souza"), QStringLiteral("PU2ABC"), date));
    for (const QChar c : code.mid(9).remove(u'-'))
        EXPECT_TRUE(QStringLiteral("23456789ABCDEFGHJKMNPQRSTUVWXYZ").contains(c));
    // Issued numbers must stay reproducible: both hashes are pinned, the second name holding a
    // character outside the BMP that counts as one code point.
    EXPECT_EQ(code, QStringLiteral("TKY-2025-4YRD-626V"));
    EXPECT_EQ(certificateCode(QString::fromUcs4(U"\U0001D49Cna"), QString(), date),
              QStringLiteral("TKY-2025-DHPC-H6BG"));
    EXPECT_NE(certificateCode(QStringLiteral("Ana"), {}, date),
              certificateCode(QStringLiteral("Ana "), {}, date));
}

TEST(PercentText, RoundsToTheNearestWhole) {
    EXPECT_EQ(percentText(0.7), QStringLiteral("70%"));
    EXPECT_EQ(percentText(0.695), QStringLiteral("70%"));
    EXPECT_EQ(percentText(0.694), QStringLiteral("69%"));
    EXPECT_EQ(percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(percentText(1), QStringLiteral("100%"));
}

} // namespace
} // namespace tonikey::exam
