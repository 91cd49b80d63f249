#pragma once

// The final exam: its sentences, the grading of both parts and the certificate number.

#include "state/alignment.h"
#include "state/random_source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace tonikey::exam {

inline constexpr double passMark = 0.7;
// Receive passes, in the order they are played.
inline constexpr std::array<double, 3> receiveSpeeds{15, 10, 5};
inline constexpr int receivePauseMs = 5000;
// After the last character of the transmit part, before it ends by itself.
inline constexpr int transmitEndDelayMs = 700;

// The exam's sentences: upper case without accents, punctuation written as PT, VG and EH.
const QStringList &examSentences();

struct ExamScore {
    int total = 0;   // expected letters and digits
    int correct = 0; // marks "ok"
    double accuracy = 0;
    bool passed = false;
    QList<state::AlignmentEntry> marks;
};

// Base letters in upper case; every run of anything but A–Z and 0–9 one space; trimmed.
QString examNormalize(const QString &text);
// examNormalize without its spaces.
QString examLetters(const QString &text);

// (transmit, receive): two different sentences of the bank.
std::pair<QString, QString> pickExamSentences(const state::RandomSource &random);

// Position by position: the i-th keyed character against the i-th letter ("*" for a pattern
// that spells nothing, always wrong); letters not reached are missing.
ExamScore gradeTransmit(const QString &sentence, const QStringList &keyed);
// The copy's letters and digits aligned with the sentence's by edit distance; extra letters
// only count by displacing others.
ExamScore gradeReceive(const QString &sentence, const QString &copy);

// "TKY-{year}-{h1}-{h2}" over name|callsign|date.
QString certificateCode(const QString &name, const QString &callsign, const QString &isoDate);

// "70%": the fraction as a whole percentage.
QString percentText(double fraction);

} // namespace tonikey::exam
