#include "services/pix_payload.h"

namespace tonikey::services {

namespace {

QString field(const char *id, const QString &value) {
    return QLatin1String(id) + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) +
           value;
}

constexpr int fieldHead = 4; // id and length
const QString pixDomain = QStringLiteral("br.gov.bcb.pix");

} // namespace

QString pixCrc(const QString &text) {
    quint16 crc = 0xFFFF;
    for (const char byte : text.toUtf8()) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString pixNormalize(const QString &text, int maxLength) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            out.append(c);
    }
    return out.toUpper().left(maxLength);
}

std::optional<QString> assemblePixPayload(const PixFields &fields, QString *error) {
    auto refuse = [&](const QString &why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QString account = field("00", pixDomain) + field("01", fields.key);
    if (!fields.message.isEmpty())
        account += field("02", fields.message);
    const QString additional = field("05", fields.transactionId);
    const std::pair<const char *, const QString *> values[] = {
        {"the key", &fields.key},
        {"the message", &fields.message},
        {"the merchant account information", &account},
        {"the merchant name", &fields.name},
        {"the merchant city", &fields.city},
        {"the transaction id", &fields.transactionId},
        {"the additional data", &additional}};
    for (const auto &[what, value] : values) {
        if (value->size() > pixMaxFieldValue)
            return refuse(
                QStringLiteral("%1 is longer than a Pix field can state").arg(QLatin1String(what)));
    }
    QString code = field("00", QStringLiteral("01")) + field("26", account) +
                   field("52", QStringLiteral("0000")) + field("53", QStringLiteral("986")) +
                   field("58", QStringLiteral("BR")) + field("59", fields.name) +
                   field("60", fields.city) + field("62", additional) + QStringLiteral("6304");
    return code + pixCrc(code);
}

std::optional<QString> buildPixPayload(const QString &key, const QString &name, const QString &city,
                                       const QString &transactionId, const QString &message,
                                       QString *error) {
    PixFields fields{key, pixNormalize(name, pixMaxName), pixNormalize(city, pixMaxCity),
                     transactionId, message.left(pixMaxMessage)};
    // The account field holds the domain and the key; an optional message gets what is left.
    const int room = pixMaxFieldValue - (fieldHead + int(pixDomain.size())) -
                     (fieldHead + int(key.size())) - fieldHead;
    if (!fields.message.isEmpty())
        fields.message = room > 0 ? fields.message.left(room) : QString();
    return assemblePixPayload(fields, error);
}

} // namespace tonikey::services
