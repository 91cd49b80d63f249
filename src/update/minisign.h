#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <sodium.h>

namespace tonikey::update {

// Minisign keys and signatures: Ed25519, over the BLAKE2b-512 hash of the file ("ED"), with a
// trusted comment signed together with the signature. Legacy signatures over the raw file ("Ed")
// are read only to be refused: a prehashed signature is what every release carries.
struct PublicKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};

    // The base64 line of a public-key file, or the whole file (its comment line is skipped).
    static std::optional<PublicKey> parse(const QByteArray &text, QString *error = nullptr);
    QByteArray base64() const;
    QByteArray fileText() const;
    QString keyIdHex() const;
};

struct SecretKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 64> key{}; // libsodium's form: seed followed by the public key

    // A secret-key file as minisign writes it without a password (-W). Files protected by a
    // password are refused with a clear error rather than read wrongly.
    static std::optional<SecretKey> parse(const QByteArray &text, QString *error = nullptr);
    QByteArray fileText() const;
    PublicKey publicKey() const;
};

struct KeyPair {
    PublicKey publicKey;
    SecretKey secretKey;
};
KeyPair generateKeyPair();

// A running BLAKE2b-512 over a file's bytes, fed piece by piece while it downloads or is read.
class Prehash {
public:
    Prehash();
    void add(const char *data, qsizetype size);
    void add(const QByteArray &bytes) { add(bytes.constData(), bytes.size()); }
    std::array<unsigned char, 64> finish();

private:
    crypto_generichash_blake2b_state state_;
};

// Hashes a file from disk; empty and `error` set when it cannot be read.
std::optional<std::array<unsigned char, 64>> prehashFile(const QString &path, QString *error);

// The text of a .minisig file for the given prehash.
QByteArray sign(const SecretKey &key, const std::array<unsigned char, 64> &prehash,
                const QString &trustedComment, const QString &untrustedComment);

struct Verified {
    QString trustedComment;
};

// Checks a .minisig text against the key and the prehash of the file. Every refusal's text
// contains "signature".
std::optional<Verified> verify(const PublicKey &key, const QByteArray &signatureText,
                               const std::array<unsigned char, 64> &prehash, QString *error);

// The value of `name` in a trusted comment of tab- or space-separated `name:value` pairs.
QString trustedField(const QString &trustedComment, QStringView name);

} // namespace tonikey::update
