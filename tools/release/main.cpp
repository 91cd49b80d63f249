// tonikey-release keygen --secret-key FILE --public-key FILE
// tonikey-release pack --tree DIR --version V --secret-key FILE --base-url URL --out DIR
//                      [--platform P] [--notes FILE] [--pub-date ISO] [--merge-manifest FILE]
//
// `pack` writes tonikey-<V>-<P>.tar.zst, its .minisig and latest.json into DIR. The secret key is
// read from its file and is never copied anywhere.
#include "update/archive.h"
#include "update/manifest.h"
#include "update/minisign.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

using namespace tonikey::update;

namespace {

// Builds key pairs and signed release packages from one shared command line, which main parses and
// hands to keygen or pack; their return value becomes the exit code. In pack, data runs one way:
// the tree becomes an archive, the archive a hash, the hash a signature, and the signature a
// manifest entry. latest.json is written last, so a failure in an earlier step leaves the previous
// one in place. Failures the commands detect go through one helper that prints to stderr and
// yields 1.
int fail(const QString &text) {
    std::fprintf(stderr, "tonikey-release: %s\n", qPrintable(text));
    return 1;
}

// True when the whole array was accepted and the flush worked. QFile buffers writes, so without
// the flush a full disk could go unnoticed here.
bool writeFile(const QString &path, const QByteArray &bytes, bool secret) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Permissions are narrowed while the file is still empty, before the key text goes in.
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(bytes) == bytes.size() && file.flush();
}

// An empty optional means the file could not be opened; an empty file gives an empty array
// instead, so callers can tell the two apart.
std::optional<QByteArray> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

int keygen(const QCommandLineParser &args) {
    const QString secretPath = args.value(QStringLiteral("secret-key"));
    const QString publicPath = args.value(QStringLiteral("public-key"));
    if (secretPath.isEmpty() || publicPath.isEmpty())
        return fail(QStringLiteral("keygen needs --secret-key and --public-key"));
    // Checked before a pair is generated. The public key file has no such check and is replaced.
    if (QFileInfo::exists(secretPath))
        return fail(
            QStringLiteral("%1 exists; refusing to overwrite a secret key").arg(secretPath));
    const KeyPair pair = generateKeyPair();
    // The secret half goes first, and the short circuit leaves the public file unwritten when that
    // fails.
    if (!writeFile(secretPath, pair.secretKey.fileText(), true) ||
        !writeFile(publicPath, pair.publicKey.fileText(), false))
        return fail(QStringLiteral("cannot write the key files"));
    std::printf("%s\n", pair.publicKey.base64().constData());
    return 0;
}

int pack(const QCommandLineParser &args) {
    // value() gives an empty string for an absent option and for an empty one, so both are refused
    // here.
    for (const char *required : {"tree", "version", "secret-key", "base-url", "out"}) {
        if (args.value(QLatin1String(required)).isEmpty())
            return fail(QStringLiteral("pack needs --%1").arg(QLatin1String(required)));
    }
    const auto version = Version::parse(args.value(QStringLiteral("version")));
    if (!version)
        return fail(QStringLiteral("not a version: %1").arg(args.value(QStringLiteral("version"))));
    // The key is read and parsed before any output exists, so a bad key costs no packing work.
    const auto secretText = readFile(args.value(QStringLiteral("secret-key")));
    if (!secretText)
        return fail(QStringLiteral("cannot read the secret key"));
    QString error;
    const auto secret = SecretKey::parse(*secretText, &error);
    if (!secret)
        return fail(error);

    // This string names the archive and also keys the manifest entry, so both must come from the
    // same variable.
    const QString platform = args.isSet(QStringLiteral("platform"))
                                 ? args.value(QStringLiteral("platform"))
                                 : currentPlatform();
    const QString outDir = args.value(QStringLiteral("out"));
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create %1").arg(outDir));
    const QString tree = args.value(QStringLiteral("tree"));
    // isExecutable is false for a missing file too, so one test covers both cases.
    if (!QFileInfo(tree + QStringLiteral("/bin/tonikey")).isExecutable())
        return fail(QStringLiteral("%1 holds no bin/tonikey: give the installed tree").arg(tree));

    const QString fileName =
        QStringLiteral("tonikey-%1-%2.tar.zst").arg(version->toString(), platform);
    const QString archivePath = QDir(outDir).filePath(fileName);
    // Clears the result of an earlier run; the return value is ignored because usually there is
    // nothing to remove.
    QFile::remove(archivePath);
    if (!createArchive(tree, archivePath, &error))
        return fail(error);
    // Hashes the finished file on disk, so it has to follow createArchive.
    const auto hash = prehashFile(archivePath, &error);
    if (!hash)
        return fail(error);
    // The last arg call fills %2 and %3 in one pass, so a percent sign in the file name is not
    // taken for a placeholder.
    const QString trusted = QStringLiteral("timestamp:%1\tfile:%2\tversion:%3")
                                .arg(QDateTime::currentSecsSinceEpoch())
                                .arg(fileName, version->toString());
    const QByteArray signature =
        sign(*secret, *hash, trusted, QStringLiteral("signature from tonikey-release"));
    if (!writeFile(archivePath + QStringLiteral(".minisig"), signature, false))
        return fail(QStringLiteral("cannot write the signature"));

    // Other platforms' entries of an earlier manifest stay when this version is the same.
    Manifest manifest;
    const QString mergePath = args.value(QStringLiteral("merge-manifest"));
    if (!mergePath.isEmpty()) {
        const auto old = readFile(mergePath);
        if (!old)
            return fail(QStringLiteral("cannot read %1").arg(mergePath));
        auto parsed = Manifest::parse(*old, &error);
        if (!parsed)
            return fail(error);
        // A manifest of another version is dropped whole, notes included: packing 0.8.0 over a
        // 0.7.0 manifest starts with no platforms.
        if (parsed->version == *version)
            manifest = *parsed;
    }
    manifest.version = *version;
    // Without --notes, the notes of a merged manifest stay, while the publication date below is
    // set anew on each run.
    if (args.isSet(QStringLiteral("notes"))) {
        const auto notes = readFile(args.value(QStringLiteral("notes")));
        if (!notes)
            return fail(QStringLiteral("cannot read the notes"));
        manifest.notes = QString::fromUtf8(*notes).trimmed();
    }
    manifest.pubDate = args.isSet(QStringLiteral("pub-date"))
                           ? args.value(QStringLiteral("pub-date"))
                           : QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // A base ending in "/files" becomes "/files/", so the file name can simply be appended.
    QString base = args.value(QStringLiteral("base-url"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    manifest.platforms.insert(platform, PlatformRelease{base + fileName, signature});
    if (!writeFile(QDir(outDir).filePath(QStringLiteral("latest.json")), manifest.toJson(), false))
        return fail(QStringLiteral("cannot write latest.json"));
    std::printf("%s\n", qPrintable(archivePath));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Key pairs, signed releases and the manifest"));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("keygen or pack"));
    // Both commands share these options, so the parser accepts any of them with either; each
    // command checks what it needs.
    for (const char *name : {"secret-key", "public-key", "tree", "version", "platform", "base-url",
                             "out", "notes", "pub-date", "merge-manifest"})
        args.addOption({QLatin1String(name), QString(), QStringLiteral("value")});
    // Prints help or a parse error and ends the process itself, so the code below sees well-formed
    // options.
    args.process(app);
    const QStringList positional = args.positionalArguments();
    // Gives an empty string when no command was typed, which falls through to the error at the
    // end.
    const QString command = positional.value(0);
    if (command == QLatin1String("keygen"))
        return keygen(args);
    if (command == QLatin1String("pack"))
        return pack(args);
    return fail(QStringLiteral("unknown command; use keygen or pack"));
}
