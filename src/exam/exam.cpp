/*
 * Picks the exam's two sentences, grades what was keyed or copied against them, and derives the
 * certificate number. Both graders reduce the sentence to bare letters and digits, build a list of
 * marks and hand it to finish, which turns the marks into counts and a verdict. They differ in how
 * marks are paired: sending is compared by position, receiving by alignment. Nothing is kept
 * between calls, so equal arguments give equal scores and codes.
 */
#include "exam.h"

#include "state/grading.h"

#include <cmath>

namespace tonikey::exam {

const QStringList &examSentences() {
    static const QStringList sentences{
        QStringLiteral("O RADIOAMADOR CONTRIBUI PARA A FORMACAO TECNICA DE NOVOS OPERADORES E "
                       "PARA A COMUNICACAO EM SITUACOES DE EMERGENCIA PT"),
        QStringLiteral("A PROPAGACAO EM ONDAS CURTAS DEPENDE DA IONOSFERA VG QUE MUDA COM A HORA "
                       "DO DIA VG A ESTACAO DO ANO E O CICLO SOLAR PT"),
        QStringLiteral("UMA ANTENA DIPOLO DE MEIA ONDA PARA A FAIXA DE 40 METROS TEM CERCA DE 20 "
                       "METROS DE COMPRIMENTO TOTAL PT"),
        QStringLiteral("O CODIGO MORSE PERMITE CONTATOS A LONGA DISTANCIA COM POUCA POTENCIA E "
                       "EQUIPAMENTOS SIMPLES VG MESMO COM SINAIS FRACOS PT"),
        QStringLiteral("ANTES DE TRANSMITIR VG O OPERADOR DEVE OUVIR A FREQUENCIA E PERGUNTAR SE "
                       "ELA ESTA EM USO PARA NAO CAUSAR INTERFERENCIA PT"),
        QStringLiteral("O INDICATIVO DE CHAMADA DEVE SER TRANSMITIDO NO INICIO E NO FIM DE CADA "
                       "CONTATO E A INTERVALOS REGULARES DURANTE O QSO PT"),
        QStringLiteral("AS ESTACOES DE RADIOAMADOR PRESTAM APOIO A DEFESA CIVIL QUANDO OS MEIOS "
                       "COMUNS DE COMUNICACAO FICAM FORA DE SERVICO PT"),
        QStringLiteral("O CARTAO QSL CONFIRMA UM CONTATO ENTRE DUAS ESTACOES E TRAZ DATA VG HORA "
                       "EM UTC VG FREQUENCIA VG MODO E REPORTAGEM DO SINAL PT"),
        QStringLiteral("NA REPORTAGEM RST VG O PRIMEIRO NUMERO INDICA A LEGIBILIDADE VG O SEGUNDO "
                       "A INTENSIDADE E O TERCEIRO A TONALIDADE DO SINAL PT"),
        QStringLiteral("A FAIXA DE 20 METROS EH UMA DAS MAIS USADAS PARA CONTATOS "
                       "INTERCONTINENTAIS DURANTE O DIA EM PERIODOS DE BOA PROPAGACAO PT"),
        QStringLiteral("UM RECEPTOR SUPER HETERODINO CONVERTE O SINAL RECEBIDO PARA UMA "
                       "FREQUENCIA INTERMEDIARIA FIXA ANTES DA DETECCAO PT"),
        QStringLiteral("O ATERRAMENTO CORRETO DA ESTACAO PROTEGE O OPERADOR E OS EQUIPAMENTOS "
                       "CONTRA DESCARGAS ATMOSFERICAS E RUIDOS PT"),
        QStringLiteral("EM 1901 MARCONI RECEBEU NA TERRA NOVA A LETRA S TRANSMITIDA DA INGLATERRA "
                       "VG ATRAVESSANDO O OCEANO ATLANTICO PT"),
        QStringLiteral("A RELACAO DE ONDAS ESTACIONARIAS INDICA O CASAMENTO ENTRE O TRANSMISSOR VG "
                       "A LINHA DE TRANSMISSAO E A ANTENA PT"),
        QStringLiteral("O OPERADOR EDUCADO RESPONDE AS CHAMADAS VG AGRADECE O CONTATO E ENCERRA "
                       "COM SEU INDICATIVO E O SINAL SK PT"),
        QStringLiteral("A POTENCIA DO TRANSMISSOR DEVE SER A MINIMA NECESSARIA PARA MANTER UMA "
                       "COMUNICACAO SATISFATORIA COM A OUTRA ESTACAO PT"),
        QStringLiteral("O ESPECTRO DE RADIOFREQUENCIAS EH UM RECURSO LIMITADO E SEU USO EH "
                       "ADMINISTRADO PELA AGENCIA REGULADORA PT"),
        QStringLiteral("NOS CONCURSOS DE RADIOAMADOR AS ESTACOES TROCAM REPORTAGENS E NUMEROS DE "
                       "SERIE PARA SOMAR PONTOS E MULTIPLICADORES PT"),
        QStringLiteral("UM FILTRO ESTREITO NO RECEPTOR SEPARA SINAIS DE TELEGRAFIA PROXIMOS E "
                       "MELHORA A LEITURA EM FAIXAS CONGESTIONADAS PT"),
        QStringLiteral("A BATERIA DE RESERVA E O GERADOR GARANTEM O FUNCIONAMENTO DA ESTACAO "
                       "DURANTE FALTAS DE ENERGIA PROLONGADAS PT"),
        QStringLiteral("O DOBRO DA FREQUENCIA CORRESPONDE A METADE DO COMPRIMENTO DE ONDA VG POIS "
                       "A VELOCIDADE DA LUZ EH CONSTANTE PT"),
        QStringLiteral("NA FAIXA DE 2 METROS AS REPETIDORAS AMPLIAM O ALCANCE DAS ESTACOES "
                       "PORTATEIS E MOVEIS EM VHF PT"),
    };
    return sentences;
}

// Works in two passes: accents are split off and dropped, then the rest is upper-cased and
// filtered. "São Paulo, 40 m!" becomes "SAO PAULO 40 M".
QString examNormalize(const QString &text) {
    QString base;
    // Canonical decomposition turns "Ã" into "A" plus a combining mark from U+0300 to U+036F.
    // Without it the accented letter would fail the A–Z test below and split its word.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x0300 || c.unicode() > 0x036f)
            base += c;
    }
    QString out;
    bool gap = false;
    for (const QChar c : base.toUpper()) {
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!kept) {
            gap = true;
            continue;
        }
        // A gap is only written once another kept character follows, so a run gives one space and
        // neither end gets one.
        if (gap && !out.isEmpty())
            out += u' ';
        gap = false;
        out += c;
    }
    return out;
}

QString examLetters(const QString &text) {
    return examNormalize(text).remove(u' ');
}

std::pair<QString, QString> pickExamSentences(const state::RandomSource &random) {
    const QStringList &bank = examSentences();
    const qsizetype n = bank.size();
    const qsizetype i = state::drawIndex(random, n);
    // The offset from i runs from 1 to n - 1, so j can never land on i again. With 22 sentences, i
    // = 20 and a second draw of 3, j is (20 + 1 + 3) % 22 = 2. The bank needs at least two
    // sentences for this.
    const qsizetype j = (i + 1 + state::drawIndex(random, n - 1)) % n;
    return {bank[i], bank[j]};
}

namespace {

// Expects total and marks to be filled in already. An empty sentence scores 0 and fails instead of
// dividing by zero.
void finish(ExamScore &score) {
    score.correct = int(std::count_if(score.marks.cbegin(), score.marks.cend(),
                                      [](const auto &m) { return m.mark == state::Mark::Ok; }));
    score.accuracy = score.total == 0 ? 0.0 : double(score.correct) / double(score.total);
    // In whole numbers, so that exactly 70 % passes whatever the rounding of the division.
    score.passed = score.total > 0 && score.correct * 10 >= score.total * 7;
}

} // namespace

// There is no resynchronising: one skipped letter shifts all that follow. For "EMA" keyed as E, A,
// the marks are Ok, Wrong and Missing, so 1 of 3. Characters keyed beyond the sentence's end are
// ignored.
ExamScore gradeTransmit(const QString &sentence, const QStringList &keyed) {
    const QString expected = examLetters(sentence);
    ExamScore score;
    score.total = int(expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QString e(expected[i]);
        if (i >= keyed.size())
            score.marks.append({e, std::nullopt, state::Mark::Missing});
        else
            score.marks.append({e, keyed[i], keyed[i] == e ? state::Mark::Ok : state::Mark::Wrong});
    }
    finish(score);
    return score;
}

ExamScore gradeReceive(const QString &sentence, const QString &copy) {
    const QString expected = examLetters(sentence);
    ExamScore score;
    // Taken from the sentence, not from the number of marks, so entries for extra copied letters
    // cannot change the divisor.
    score.total = int(expected.size());
    // Only letters and digits reach the alignment, so every token is one of them.
    score.marks = state::align(expected, examLetters(copy)).aligned;
    finish(score);
    return score;
}

// The inputs are hashed exactly as given, so a different case or a stray space in the name yields
// another number. Both hashes rely on quint32 arithmetic wrapping modulo 2^32.
QString certificateCode(const QString &name, const QString &callsign, const QString &isoDate) {
    // Any fixed odd multiplier serves; this one must never change, or issued numbers would not
    // be reproducible.
    constexpr quint32 multiplier = 0x5bd1e995u;
    const QString input = name + u'|' + callsign + u'|' + isoDate;
    quint32 h1 = 0x811c9dc5u;
    quint32 h2 = 16777619u;
    // Whole code points are hashed, so a character outside the basic plane counts once, not as two
    // surrogates.
    for (const char32_t c : input.toUcs4()) {
        h1 = (h1 ^ quint32(c)) * 16777619u;
        // Both halves of the next step use the old h2, so it is held before being overwritten.
        const quint32 previous = h2;
        h2 = ((previous + quint32(c)) * multiplier) ^ (previous >> 13);
    }
    // 31 symbols, leaving out 0, 1, I, L and O. Their order is part of the number: moving one
    // changes issued codes.
    static constexpr char alphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    // Writes four base-31 digits, lowest first, and drops what is left of v. For example, 33 gives
    // remainders 2, 1, 0, 0 and so "4322".
    const auto encode = [](quint32 v) {
        QString out;
        for (int k = 0; k < 4; ++k) {
            out += QLatin1Char(alphabet[v % 31]);
            v /= 31;
        }
        return out;
    };
    return QStringLiteral("TKY-%1-%2-%3").arg(isoDate.left(4), encode(h1), encode(h2));
}

// Rounds halves up, so 0.125 gives "13%". The text is for display only: 16 of 23 reads "70%",
// while finish decides on the exact counts.
QString percentText(double fraction) {
    return QString::number(qint64(std::floor(fraction * 100 + 0.5))) + u'%';
}

} // namespace tonikey::exam
