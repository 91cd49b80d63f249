/*
 * Checks signing, verification and key files, both against the installed minisign program and
 * within the library. Data is hashed with Prehash, the hash is signed or verified, and keys and
 * signatures pass through files in a temporary folder whenever the program takes part. The first
 * two tests need minisign to be runnable; the others do not.
 */
#include "update/minisign.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonikey::update;

namespace {

// The file is flushed and closed when the helper returns, so a program started afterwards sees all
// the bytes.
void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, which then fails in the parse or verify that
// follows.
QByteArray read(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ToolRun {
    int code;
    QString output;
};

ToolRun minisign(const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("minisign"), arguments);
    // This is false both when the program cannot start and when it runs past 20 seconds; the code
    // -1 then fails the caller's comparison with 0.
    if (!process.waitForFinished(20000))
        return {-1, QStringLiteral("minisign did not run: ") + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

std::array<unsigned char, 64> hashOf(const QByteArray &bytes) {
    Prehash hash;
    hash.add(bytes);
    return hash.finish();
}

class MinisignTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object and so its own folder, which lets tests reuse names
    // such as "file".
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    const QByteArray payload = QByteArray("release archive bytes\n").repeated(1000);
};

} // namespace

TEST_F(MinisignTest, MinisignProgramAcceptsOurSignaturesAndKeys) {
    const KeyPair pair = generateKeyPair();
    write(path("pub"), pair.publicKey.fileText());
    write(path("file"), payload);
    // No signature path is passed below, so minisign looks for the file's name with .minisig
    // added.
    write(path("file.minisig"),
          sign(pair.secretKey, hashOf(payload), QStringLiteral("file:file\tversion:1.2.3"),
               QStringLiteral("test")));

    const ToolRun run = minisign({"-V", "-H", "-p", path("pub"), "-m", path("file")});
    EXPECT_EQ(run.code, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("file:file\tversion:1.2.3")))
        << run.output.toStdString();

    // A secret key file we write is one minisign signs with.
    write(path("sec"), pair.secretKey.fileText());
    // The opposite direction: minisign signs with our key file and our verify checks the result.
    // The -x path keeps the first signature from being overwritten.
    const ToolRun signRun = minisign({"-S", "-s", path("sec"), "-x", path("own.minisig"), "-m",
                                      path("file"), "-t", "made by minisign"});
    ASSERT_EQ(signRun.code, 0) << signRun.output.toStdString();
    QString error;
    const auto verified =
        verify(pair.publicKey, read(path("own.minisig")), hashOf(payload), &error);
    ASSERT_TRUE(verified) << error.toStdString();
    EXPECT_EQ(verified->trustedComment, QStringLiteral("made by minisign"));
}

TEST_F(MinisignTest, MinisignKeysSignForUsAndLegacySignaturesAreRefused) {
    // -W creates the key without a password, so signing needs no prompt.
    ASSERT_EQ(minisign({"-G", "-W", "-p", path("mpub"), "-s", path("msec")}).code, 0);
    QString error;
    const auto secret = SecretKey::parse(read(path("msec")), &error);
    ASSERT_TRUE(secret) << error.toStdString();
    const auto pub = PublicKey::parse(read(path("mpub")), &error);
    ASSERT_TRUE(pub) << error.toStdString();
    EXPECT_EQ(secret->publicKey().key, pub->key);
    // Compared byte for byte, so the comment line and the final newline must match too.
    EXPECT_EQ(pub->fileText(), read(path("mpub")));

    write(path("file"), payload);
    write(path("legacy.minisig"), QByteArray());
    // -l signs the file itself instead of its hash. The key is the right one, so the refusal has
    // to come from the signature's kind.
    const ToolRun legacy = minisign(
        {"-S", "-l", "-s", path("msec"), "-x", path("legacy.minisig"), "-m", path("file")});
    ASSERT_EQ(legacy.code, 0) << legacy.output.toStdString();
    EXPECT_FALSE(verify(*pub, read(path("legacy.minisig")), hashOf(payload), &error));
    EXPECT_TRUE(error.contains(QLatin1String("signature"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("legacy"))) << error.toStdString();
}

TEST_F(MinisignTest, EveryAlterationIsRefusedWithASignatureError) {
    const KeyPair pair = generateKeyPair();
    const KeyPair other = generateKeyPair();
    const QString comment = QStringLiteral("timestamp:1\tfile:a.tar.zst\tversion:0.8.0");
    const QByteArray good = sign(pair.secretKey, hashOf(payload), comment, QStringLiteral("u"));
    QString error;
    // The unaltered signature must pass first; otherwise the refusals below would prove nothing
    // about the alterations.
    ASSERT_TRUE(verify(pair.publicKey, good, hashOf(payload), &error)) << error.toStdString();

    QByteArray tamperedPayload = payload;
    // Flips the lowest bit of one byte, leaving the length unchanged.
    tamperedPayload[500] = char(tamperedPayload[500] ^ 1);
    QByteArray otherComment = good;
    otherComment.replace("version:0.8.0", "version:0.9.0");
    QByteArray untrustedChanged = good;
    // The searched text must match what sign writes for the comment "u"; without a match this case
    // would merely repeat the accepted signature.
    untrustedChanged.replace("untrusted comment: u", "untrusted comment: anything");

    struct Case {
        const char *what;
        PublicKey key;
        QByteArray signature;
        QByteArray file;
        bool accepted;
    };
    const Case cases[] = {
        {"one flipped byte of the file", pair.publicKey, good, tamperedPayload, false},
        {"another key's signature", pair.publicKey,
         sign(other.secretKey, hashOf(payload), comment, QStringLiteral("u")), payload, false},
        {"verified with another key", other.publicKey, good, payload, false},
        {"a changed trusted comment", pair.publicKey, otherComment, payload, false},
        {"a truncated signature", pair.publicKey, good.left(good.size() / 2), payload, false},
        {"no signature at all", pair.publicKey, QByteArray(), payload, false},
        {"the untrusted comment is not signed", pair.publicKey, untrustedChanged, payload, true},
    };
    for (const Case &c : cases) {
        // The string is shared by all cases, so text left from an earlier refusal could otherwise
        // satisfy the check below.
        error.clear();
        const bool ok = verify(c.key, c.signature, hashOf(c.file), &error).has_value();
        EXPECT_EQ(ok, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(error.contains(QLatin1String("signature")))
                << c.what << ": " << error.toStdString();
        }
    }
}

TEST(TrustedComment, FieldsAreReadByName) {
    const QString comment =
        QStringLiteral("timestamp:17\tfile:tonikey-0.8.0.tar.zst\tversion:0.8.0");
    EXPECT_EQ(trustedField(comment, u"file"), QStringLiteral("tonikey-0.8.0.tar.zst"));
    EXPECT_EQ(trustedField(comment, u"version"), QStringLiteral("0.8.0"));
    EXPECT_EQ(trustedField(comment, u"name"), QString());
    // Fields may be separated by a space as well as by a tab.
    EXPECT_EQ(trustedField(QStringLiteral("timestamp:1 file:x"), u"file"), QStringLiteral("x"));
}

// minisign prints the key id without leading zeros; one in sixteen random keys has one.
TEST(MinisignKeyId, IsWrittenLikeMinisignWithoutLeadingZeros) {
    PublicKey key;
    // The id is stored lowest byte first: read backwards these bytes give 0123456789ABCDEF, and
    // the leading zero is dropped. In the second id seven zero bytes vanish and 2A remains.
    key.keyId = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_EQ(key.keyIdHex(), QStringLiteral("123456789ABCDEF"));
    key.keyId = {0x2A, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(key.keyIdHex(), QStringLiteral("2A"));
}
