/*
 * Reads, writes, creates and checks keys and signatures in minisign's text format, with libsodium
 * doing the cryptography. A file is first reduced to a 64-byte BLAKE2b hash, and sign and verify
 * work on that hash rather than on the file. sign makes two signatures, one over the hash and one
 * over the first signature plus the trusted comment. verify checks both with the public key before
 * it hands the comment back, and trustedField then picks single values out of it.
 */
#include "update/minisign.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <cstring>

namespace tonikey::update {

namespace {

// These two marks differ in case alone, and the comparisons below are case-sensitive. In a
// signature "ED" means that the file's hash was signed and "Ed" that the file itself was; keys
// carry "Ed" as well.
constexpr char prehashedAlg[] = "ED";
constexpr char legacyAlg[] = "Ed";
constexpr char checksumAlg[] = "B2";
// 158 bytes: three two-byte marks, a 32-byte salt, two 8-byte limits, the 8-byte key id, the
// 64-byte key and the 32-byte checksum.
constexpr qsizetype secretKeyFileSize = 2 + 2 + 2 + 32 + 8 + 8 + 8 + 64 + 32;

// The static makes sodium_init run once, even when several threads arrive together; later calls
// reuse its result.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// The non-empty lines of a key file.
QList<QByteArray> meaningfulLines(const QByteArray &text) {
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        // Trimming also removes the carriage return of files with Windows line ends.
        line = line.trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The base64 line of a key file: the first line that is not its comment.
QByteArray keyLine(const QByteArray &text) {
    // The comment line is optional, so the bare text from PublicKey::base64 can be parsed as well.
    // Without a key line the result is empty, and the callers' length checks refuse it.
    for (const QByteArray &line : meaningfulLines(text)) {
        if (!line.startsWith("untrusted comment:"))
            return line;
    }
    return {};
}

// The checksum minisign keeps beside a secret key.
std::array<unsigned char, 32> keyChecksum(const std::array<unsigned char, 8> &keyId,
                                          const std::array<unsigned char, 64> &key) {
    // A 32-byte BLAKE2b hash over the "Ed" mark, the key id and the key, in that order.
    // SecretKey::fileText and SecretKey::parse both use it, so a change here makes key files with
    // a stored checksum unreadable.
    std::array<unsigned char, 32> checksum{};
    sodiumReady();
    crypto_generichash_blake2b_state state;
    crypto_generichash_blake2b_init(&state, nullptr, 0, checksum.size());
    crypto_generichash_blake2b_update(&state, reinterpret_cast<const unsigned char *>(legacyAlg),
                                      2);
    crypto_generichash_blake2b_update(&state, keyId.data(), keyId.size());
    crypto_generichash_blake2b_update(&state, key.data(), key.size());
    crypto_generichash_blake2b_final(&state, checksum.data(), checksum.size());
    return checksum;
}

std::optional<QByteArray> decodeBase64(const QByteArray &line) {
    // By default Qt skips characters that are not base64; with this flag such a line is refused
    // instead.
    auto decoded = QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString hexId(const std::array<unsigned char, 8> &id) {
    // minisign shows the id as a little-endian 64-bit number in upper-case hex, without leading
    // zeros, so our key files read exactly like the ones it writes
    quint64 value = 0;
    // Starts at the last byte, which is the most significant one: the bytes 01 02 03 followed by
    // five zeros give "30201".
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | id[size_t(i)];
    return QString::number(value, 16).toUpper();
}

} // namespace

std::optional<PublicKey> PublicKey::parse(const QByteArray &text, QString *error) {
    const auto bytes = decodeBase64(keyLine(text));
    // 42 bytes are the two-byte mark, the 8-byte id and the 32-byte key, which explains the
    // offsets 2 and 10 below. Once this test has passed, the copies stay within the data.
    if (!bytes || bytes->size() != 42 || !bytes->startsWith(legacyAlg)) {
        setError(error, QStringLiteral("malformed public key for signature checks"));
        return std::nullopt;
    }
    PublicKey key;
    std::memcpy(key.keyId.data(), bytes->constData() + 2, 8);
    std::memcpy(key.key.data(), bytes->constData() + 10, 32);
    return key;
}

QByteArray PublicKey::base64() const {
    QByteArray bytes(legacyAlg, 2);
    bytes.append(reinterpret_cast<const char *>(keyId.data()), 8);
    bytes.append(reinterpret_cast<const char *>(key.data()), 32);
    return bytes.toBase64();
}

QByteArray PublicKey::fileText() const {
    return "untrusted comment: minisign public key " + keyIdHex().toLatin1() + "\n" + base64() +
           "\n";
}

QString PublicKey::keyIdHex() const {
    return hexId(keyId);
}

std::optional<SecretKey> SecretKey::parse(const QByteArray &text, QString *error) {
    const auto bytes = decodeBase64(keyLine(text));
    // The length is tested before bytes at fixed places are read.
    if (!bytes || bytes->size() != secretKeyFileSize || !bytes->startsWith(legacyAlg) ||
        bytes->mid(4, 2) != checksumAlg) {
        setError(error, QStringLiteral("not a minisign secret key file"));
        return std::nullopt;
    }
    // These two bytes name the password scheme, and zeros mean none. With a password the key part
    // is encrypted, so it has to be ruled out before anything is copied from there.
    if (bytes->at(2) != 0 || bytes->at(3) != 0) {
        setError(error, QStringLiteral("the secret key is protected by a password; remove it with "
                                       "`minisign -C -W` for unattended signing"));
        return std::nullopt;
    }
    // Offset 54, past the marks, the salt and the limits. The id fills bytes 54 to 61, the key 62
    // to 125 and the checksum 126 to 157.
    const char *keynum = bytes->constData() + 2 + 2 + 2 + 32 + 8 + 8;
    SecretKey key;
    std::memcpy(key.keyId.data(), keynum, 8);
    std::memcpy(key.key.data(), keynum + 8, 64);

    const auto checksum = keyChecksum(key.keyId, key.key);
    // minisign leaves the checksum of a key without a password zeroed; the key is then checked
    // by deriving its public half from the seed.
    static const unsigned char zeros[32] = {};
    bool intact = false;
    if (sodium_memcmp(keynum + 8 + 64, zeros, sizeof zeros) == 0) {
        unsigned char pk[32], sk[64];
        // libsodium's 64-byte secret key is the 32-byte seed followed by the 32-byte public key,
        // so the seed must lead back to the second half.
        crypto_sign_seed_keypair(pk, sk, key.key.data());
        intact = sodium_memcmp(pk, key.key.data() + 32, sizeof pk) == 0;
    } else {
        intact = sodium_memcmp(checksum.data(), keynum + 8 + 64, checksum.size()) == 0;
    }
    if (!intact) {
        setError(error, QStringLiteral("the secret key file is damaged (checksum mismatch)"));
        return std::nullopt;
    }
    return key;
}

// Writes the layout that parse reads: 6 bytes of marks, 48 zero bytes, then id, key and checksum,
// 158 in all. The checksum is filled in here, although minisign leaves it zeroed for such keys.
QByteArray SecretKey::fileText() const {
    QByteArray bytes(legacyAlg, 2);
    bytes.append('\0').append('\0');
    bytes.append(checksumAlg, 2);
    bytes.append(QByteArray(32 + 8 + 8, '\0')); // salt and limits: unused without a password
    QByteArray keynum(reinterpret_cast<const char *>(keyId.data()), 8);
    keynum.append(reinterpret_cast<const char *>(key.data()), 64);
    const auto checksum = keyChecksum(keyId, key);
    keynum.append(reinterpret_cast<const char *>(checksum.data()), checksum.size());
    bytes.append(keynum);
    return "untrusted comment: minisign secret key " + hexId(keyId).toLatin1() + "\n" +
           bytes.toBase64() + "\n";
}

PublicKey SecretKey::publicKey() const {
    PublicKey pub;
    pub.keyId = keyId;
    // The public key is the second half of the secret one, so nothing has to be computed.
    std::memcpy(pub.key.data(), key.data() + 32, 32);
    return pub;
}

// The id is random and not derived from the key. Both halves must carry the same one, because
// verify compares ids before it checks a signature.
KeyPair generateKeyPair() {
    sodiumReady();
    KeyPair pair;
    randombytes_buf(pair.secretKey.keyId.data(), 8);
    crypto_sign_keypair(pair.publicKey.key.data(), pair.secretKey.key.data());
    pair.publicKey.keyId = pair.secretKey.keyId;
    return pair;
}

// Call add any number of times, then finish once; the state is used up after that. The length of
// 64 given here must match the size of the array in finish.
Prehash::Prehash() {
    sodiumReady();
    crypto_generichash_blake2b_init(&state_, nullptr, 0, 64);
}

// How the data is cut into pieces does not change the hash.
void Prehash::add(const char *data, qsizetype size) {
    crypto_generichash_blake2b_update(&state_, reinterpret_cast<const unsigned char *>(data),
                                      static_cast<unsigned long long>(size));
}

std::array<unsigned char, 64> Prehash::finish() {
    std::array<unsigned char, 64> out{};
    crypto_generichash_blake2b_final(&state_, out.data(), out.size());
    return out;
}

// Reads in pieces of 64 KiB, so the file's size does not matter for memory. A read error gives no
// hash rather than the hash of a part, while an empty file has a valid one.
std::optional<std::array<unsigned char, 64>> prehashFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    Prehash hash;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) {
            setError(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
            return std::nullopt;
        }
        if (n == 0)
            break;
        hash.add(buffer.constData(), n);
    }
    return hash.finish();
}

// `prehash` must come from Prehash or prehashFile. Neither comment may contain a line break, since
// verify expects exactly four lines that are not empty.
QByteArray sign(const SecretKey &key, const std::array<unsigned char, 64> &prehash,
                const QString &trustedComment, const QString &untrustedComment) {
    sodiumReady();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, prehash.data(), prehash.size(), key.key.data());

    // 74 bytes: the mark, the key id and the signature. The id is in the clear so that verify can
    // tell which key was used.
    QByteArray line(prehashedAlg, 2);
    line.append(reinterpret_cast<const char *>(key.keyId.data()), 8);
    line.append(reinterpret_cast<const char *>(signature), sizeof signature);

    const QByteArray trusted = trustedComment.toUtf8();
    // Including the first signature ties the comment to this file; a signed comment cannot be
    // moved to another file's signature.
    QByteArray global(reinterpret_cast<const char *>(signature), sizeof signature);
    global.append(trusted);
    unsigned char globalSignature[crypto_sign_BYTES];
    crypto_sign_detached(globalSignature, nullptr,
                         reinterpret_cast<const unsigned char *>(global.constData()),
                         static_cast<unsigned long long>(global.size()), key.key.data());

    return "untrusted comment: " + untrustedComment.toUtf8() + "\n" + line.toBase64() +
           "\ntrusted comment: " + trusted + "\n" +
           QByteArray(reinterpret_cast<const char *>(globalSignature), sizeof globalSignature)
               .toBase64() +
           "\n";
}

std::optional<Verified> verify(const PublicKey &key, const QByteArray &signatureText,
                               const std::array<unsigned char, 64> &prehash, QString *error) {
    sodiumReady();
    const QList<QByteArray> lines = signatureText.split('\n');
    // untrusted comment, signature, trusted comment, global signature
    QList<QByteArray> parts;
    for (const QByteArray &l : lines) {
        QByteArray line = l;
        // Just the carriage return is taken off. Other spaces have to stay, because the trusted
        // comment was signed byte for byte.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            parts.append(line);
    }
    if (parts.size() != 4 || !parts[0].startsWith("untrusted comment:") ||
        !parts[2].startsWith("trusted comment: ")) {
        setError(error, QStringLiteral("malformed update signature"));
        return std::nullopt;
    }
    const auto sigBytes = decodeBase64(parts[1]);
    const auto globalBytes = decodeBase64(parts[3]);
    // Fixes the lengths before the offsets 2 and 10 are used below.
    if (!sigBytes || sigBytes->size() != 2 + 8 + 64 || !globalBytes || globalBytes->size() != 64) {
        setError(error, QStringLiteral("malformed update signature"));
        return std::nullopt;
    }
    // Has its own message because such a signature is valid minisign output, but it covers the
    // file's bytes and could not be checked against a hash.
    if (sigBytes->startsWith(legacyAlg)) {
        setError(error, QStringLiteral("legacy signature refused: updates must be signed over the "
                                       "file's hash"));
        return std::nullopt;
    }
    if (!sigBytes->startsWith(prehashedAlg)) {
        setError(error, QStringLiteral("unknown signature algorithm"));
        return std::nullopt;
    }
    // The id gives a clearer message for a wrong key. It proves nothing by itself; the signature
    // checks below do.
    if (std::memcmp(sigBytes->constData() + 2, key.keyId.data(), 8) != 0) {
        setError(error, QStringLiteral("signature made by another key (%1)").arg(hexId([&] {
            std::array<unsigned char, 8> id{};
            std::memcpy(id.data(), sigBytes->constData() + 2, 8);
            return id;
        }())));
        return std::nullopt;
    }
    const auto *signature = reinterpret_cast<const unsigned char *>(sigBytes->constData() + 10);
    if (crypto_sign_verify_detached(signature, prehash.data(), prehash.size(), key.key.data()) !=
        0) {
        setError(error, QStringLiteral("signature does not match the file"));
        return std::nullopt;
    }
    const QByteArray trusted = parts[2].mid(int(std::strlen("trusted comment: ")));
    // Rebuilds the bytes that sign put together for its second signature: the 64 signature bytes,
    // then the comment without its label.
    QByteArray global(reinterpret_cast<const char *>(signature), 64);
    global.append(trusted);
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char *>(globalBytes->constData()),
            reinterpret_cast<const unsigned char *>(global.constData()),
            static_cast<unsigned long long>(global.size()), key.key.data()) != 0) {
        setError(error, QStringLiteral("signature of the trusted comment does not match"));
        return std::nullopt;
    }
    // The comment is proven to come from the key's owner, but what it says is not compared with
    // anything here.
    return Verified{QString::fromUtf8(trusted)};
}

// For "size:12\tfile:app.zst" the name "file" gives "app.zst". Fields are split at tabs and
// spaces, so a value cannot contain either. The first match wins, and a missing field looks the
// same as an empty one.
QString trustedField(const QString &trustedComment, QStringView name) {
    // With the colon in the prefix, "file" does not match a field such as "filename:x".
    const QString prefix = name.toString() + QLatin1Char(':');
    for (const QString &part :
         trustedComment.split(QRegularExpression(QStringLiteral("[\\t ]+")), Qt::SkipEmptyParts)) {
        if (part.startsWith(prefix))
            return part.mid(prefix.size());
    }
    return {};
}

} // namespace tonikey::update
