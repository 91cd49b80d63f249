#pragma once

#include <QString>
#include <optional>

namespace tonikey::services {

// The static Pix "copia e cola" code (BR Code, EMV merchant-presented mode): the payer's bank
// asks for the amount.

// CRC-16/CCITT-FALSE of the UTF-8 bytes, as four upper-case hexadecimal digits.
QString pixCrc(const QString &text);

// Canonical decomposition, printable ASCII only, upper case, the first `maxLength` characters.
QString pixNormalize(const QString &text, int maxLength);

inline constexpr int pixMaxName = 25;
inline constexpr int pixMaxCity = 15;
inline constexpr int pixMaxMessage = 40;
// Two digits state a field's length, so no field value may pass 99 characters.
inline constexpr int pixMaxFieldValue = 99;

struct PixFields {
    QString key;
    QString name; // written as given
    QString city; // written as given
    QString transactionId = QStringLiteral("***");
    QString message; // empty: none
};

// The code from fields written as they are. Nothing when a field cannot be stated in two digits.
std::optional<QString> assemblePixPayload(const PixFields &fields, QString *error = nullptr);

// The code for a key, merchant and city: the name and city normalised and cut, the message cut
// to 40 characters and then to what still fits beside the key. Refused (nothing, `error` set)
// when the key or the transaction id cannot fit.
std::optional<QString> buildPixPayload(const QString &key, const QString &name, const QString &city,
                                       const QString &transactionId = QStringLiteral("***"),
                                       const QString &message = {}, QString *error = nullptr);

} // namespace tonikey::services
