#include "services/pix_payload.h"
#include "services/qr_code.h"

#include <gtest/gtest.h>

using namespace tonikey::services;

TEST(PixPayload, ThePublishedExampleComesOutByteForByte) {
    // The static example of the Pix manual: key, merchant "Fulano de Tal" in Brasília, "***".
    const QString published = QStringLiteral(
        "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
        "5913Fulano de Tal6008BRASILIA62070503***63041D3D");
    PixFields fields;
    fields.key = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
    fields.name = QStringLiteral("Fulano de Tal");
    fields.city = QStringLiteral("BRASILIA");
    const auto assembled = assemblePixPayload(fields);
    ASSERT_TRUE(assembled);
    EXPECT_EQ(*assembled, published);

    // Built from the learner-facing values, the name is normalised and the CRC follows it.
    const auto built = buildPixPayload(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"),
                                       QStringLiteral("Fulano de Tal"), QStringLiteral("Brasília"));
    ASSERT_TRUE(built);
    QString expected = published;
    expected.replace(QStringLiteral("Fulano de Tal"), QStringLiteral("FULANO DE TAL"));
    expected.chop(4);
    EXPECT_EQ(*built, expected + pixCrc(expected));
    EXPECT_TRUE(built->contains(QLatin1String("62070503***6304")));
}

TEST(PixPayload, CrcIsCcittFalseWithLeadingZeros) {
    EXPECT_EQ(pixCrc(QStringLiteral("123456789")), QStringLiteral("29B1")); // the check value
    EXPECT_EQ(pixCrc(QString()), QStringLiteral("FFFF"));
    // some short text gives a CRC below 0x1000, which keeps four digits
    bool sawLeadingZero = false;
    for (int i = 0; i < 4000 && !sawLeadingZero; ++i) {
        const QString crc = pixCrc(QString::number(i));
        ASSERT_EQ(crc.size(), 4);
        sawLeadingZero = crc.startsWith(QLatin1Char('0'));
    }
    EXPECT_TRUE(sawLeadingZero);
}

TEST(PixPayload, NamesAndCitiesAreNormalised) {
    const std::tuple<const char *, int, const char *> cases[] = {
        {"São José dos Campos", 15, "SAO JOSE DOS CA"},
        {"Conceição do Araguaia", 25, "CONCEICAO DO ARAGUAIA"},
        {"Straße 🎉 Çarlos", 25, "STRAE  CARLOS"},
        {"ãõç", 15, "AOC"},
        {"", 15, ""},
    };
    for (const auto &[text, length, expected] : cases)
        EXPECT_EQ(pixNormalize(QString::fromUtf8(text), length), QString::fromUtf8(expected))
            << text;
}

TEST(PixPayload, TheMessageIsOptionalAndCutAndNoFieldPassesTwoDigits) {
    const QString key = QStringLiteral("pix@tonikey.com.br");
    const auto plain = buildPixPayload(key, QStringLiteral("Tonikey"), QStringLiteral("Belém"));
    ASSERT_TRUE(plain);
    // exactly two sub-fields: 00 (14) and 01 (18)
    EXPECT_TRUE(plain->contains(QLatin1String("26400014br.gov.bcb.pix0118pix@tonikey.com.br5204")));

    const QString fifty(50, QLatin1Char('m'));
    const auto withMessage = buildPixPayload(key, QStringLiteral("T"), QStringLiteral("C"),
                                             QStringLiteral("***"), fifty);
    ASSERT_TRUE(withMessage);
    EXPECT_TRUE(withMessage->contains(QLatin1String("0240") + QString(40, QLatin1Char('m')) +
                                      QLatin1String("5204")));

    // a long key leaves the message only the room that is left
    const QString longKey = QString(60, QLatin1Char('k')) + QStringLiteral("@x.br");
    const auto squeezed = buildPixPayload(longKey, QStringLiteral("T"), QStringLiteral("C"),
                                          QStringLiteral("***"), fifty);
    ASSERT_TRUE(squeezed);
    EXPECT_TRUE(squeezed->startsWith(QLatin1String("00020126990014br.gov.bcb.pix0165")));

    // a key that cannot fit, or a transaction id past the field, is refused
    QString error;
    EXPECT_FALSE(buildPixPayload(QString(78, QLatin1Char('k')), QStringLiteral("T"),
                                 QStringLiteral("C"), QStringLiteral("***"), {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("merchant account"))) << error.toStdString();
    EXPECT_TRUE(
        buildPixPayload(QString(77, QLatin1Char('k')), QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_FALSE(buildPixPayload(key, QStringLiteral("T"), QStringLiteral("C"),
                                 QString(96, QLatin1Char('t'))));
}

TEST(QrCode, EncodesThePayloadAtLevelM) {
    const auto payload = buildPixPayload(QStringLiteral("pix@tonikey.com.br"),
                                         QStringLiteral("Tonikey"), QStringLiteral("São Paulo"));
    ASSERT_TRUE(payload);
    const QrMatrix qr = encodeQr(*payload);
    ASSERT_FALSE(qr.empty());
    EXPECT_EQ((qr.size - 17) % 4, 0) << "a QR Code is 17 + 4 × version modules wide";
    // the three finder patterns: dark corners with a light ring inside
    for (const auto &[x, y] : {std::pair{0, 0}, {qr.size - 7, 0}, {0, qr.size - 7}}) {
        EXPECT_TRUE(qr.at(x, y));
        EXPECT_FALSE(qr.at(x + 1, y + 1));
        EXPECT_TRUE(qr.at(x + 3, y + 3));
    }
}
