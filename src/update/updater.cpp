/*
 * Looks through the configured manifests for a version above the running one, then downloads,
 * verifies and installs it. The public object only queues calls to a worker on a second thread,
 * whose signals come back as its own. An install repeats the check, hashes the archive while
 * saving it, and unpacks it only after the signature and the signed file name and version agree
 * with the manifest. The restart functions share one stored program path: it is set before the
 * event loop quits and read once the loop has ended.
 */
#include "update/updater.h"

#include "update/minisign.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace tonikey::update {

// All four keys are present in the result; missing notes or a missing date become JSON null.
QJsonObject UpdateInfo::toJson() const {
    return {{QLatin1String("version"), version},
            {QLatin1String("currentVersion"), currentVersion},
            {QLatin1String("notes"), notes ? QJsonValue(*notes) : QJsonValue()},
            {QLatin1String("date"), date ? QJsonValue(*date) : QJsonValue()}};
}

QString managedInstallError() {
    return QStringLiteral("this installation is updated by the system's package manager");
}

namespace {

// Holds copies, so the result outlives the manifest that fetchNewer parsed.
struct Found {
    Manifest manifest;
    PlatformRelease release;
};

} // namespace

// Lives on the updater's thread, with its own network access.
class UpdateWorker : public QObject {
    Q_OBJECT

public:
    // Runs on the creating thread, before the move to the worker's thread, so it creates no
    // network object. The worker keeps its own copy of the configuration and shares none of it
    // with the Updater.
    explicit UpdateWorker(const UpdaterConfig &config) : config_(config) {}

    // Three outcomes share one signal: a text means the check failed, neither info nor text means
    // there is nothing to offer, and info alone describes the newer version.
    void check() {
        QString error;
        const auto found = fetchNewer(&error);
        if (!error.isEmpty()) {
            emit checkFinished(std::nullopt, error);
            return;
        }
        if (!found) {
            emit checkFinished(std::nullopt, QString());
            return;
        }
        emit checkFinished(infoOf(found->manifest), QString());
    }

    void install() {
        QString error;
        const QString program = installOrFail(&error);
        if (program.isEmpty())
            emit installFailed(error);
        else
            emit installed(program);
    }

signals:
    void checkFinished(std::optional<tonikey::update::UpdateInfo> info, QString error);
    void downloading(qint64 downloaded, qint64 total);
    void installing();
    void installed(QString program);
    void installFailed(QString error);

private:
    UpdateInfo infoOf(const Manifest &m) const {
        return {m.version.toString(), config_.runningVersion, m.notes, m.pubDate};
    }

    // Created on first use, which happens inside a worker call, because a QNetworkAccessManager
    // must be used on the thread it belongs to.
    QNetworkAccessManager &network() {
        if (!network_) {
            network_ = std::make_unique<QNetworkAccessManager>();
            // Redirects are followed, except from https down to http.
            network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *network_;
    }

    QNetworkRequest requestFor(const QString &url) const {
        QNetworkRequest request{QUrl(url)};
        // This limits the time without any transfer, not the whole request: with 30000 ms, a slow
        // download that keeps delivering bytes may run for much longer.
        request.setTransferTimeout(config_.transferTimeoutMs);
        request.setRawHeader("User-Agent", "Tonikey-Updater/" + config_.runningVersion.toUtf8());
        return request;
    }

    static QString networkError(const QString &url, QNetworkReply *reply) {
        return QStringLiteral("network error fetching %1: %2").arg(url, reply->errorString());
    }

    // The first valid manifest, in endpoint order.
    std::optional<Manifest> fetchManifest(QString *error) {
        // Stays the answer when the endpoint list is empty; otherwise each failed endpoint
        // replaces it, so the caller gets the reason of the last one tried.
        QString lastError = QStringLiteral("no update endpoints configured");
        for (const QString &endpoint : config_.endpoints) {
            std::unique_ptr<QNetworkReply> reply(network().get(requestFor(endpoint)));
            QByteArray body;
            bool tooLarge = false;
            // The body is counted as it arrives, so an oversized answer is cut off instead of
            // being collected to its end.
            QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
                body += reply->readAll();
                if (body.size() > config_.maxManifestBytes) {
                    tooLarge = true;
                    reply->abort();
                }
            });
            QEventLoop loop;
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            // A finished reply does not emit finished again, so waiting for one here would hang.
            if (!reply->isFinished())
                loop.exec();
            body += reply->readAll();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // The order matters. Aborting also sets a reply error, so the size test comes first. A
            // 404 sets a reply error too but has a status, so it is reported as a server answer;
            // status 0 means no HTTP answer came at all.
            if (tooLarge) {
                lastError =
                    QStringLiteral("invalid update manifest at %1: too large").arg(endpoint);
            } else if (reply->error() != QNetworkReply::NoError && status == 0) {
                lastError = networkError(endpoint, reply.get());
            } else if (status != 200) {
                lastError =
                    QStringLiteral("update server answered %1 for %2").arg(status).arg(endpoint);
            } else if (auto manifest = Manifest::parse(body, &lastError)) {
                // Later endpoints are not asked, even if this manifest turns out to hold no newer
                // version.
                return manifest;
            }
        }
        *error = lastError;
        return std::nullopt;
    }

    // An empty result has two meanings, told apart by `error`: with a text the check failed,
    // without one there is no update. Running 1.4.0, a manifest for 1.4.0 or 1.3.9 gives nothing,
    // while 1.4.1 goes on to the platform lookup.
    std::optional<Found> fetchNewer(QString *error) {
        const auto running = Version::parse(config_.runningVersion);
        if (!running) {
            *error = QStringLiteral("the running version %1 is not a version")
                         .arg(config_.runningVersion);
            return std::nullopt;
        }
        auto manifest = fetchManifest(error);
        if (!manifest)
            return std::nullopt;
        error->clear();
        // Never backwards, never sideways: only a version above the running one is offered.
        if (!(*running < manifest->version))
            return std::nullopt;
        const auto release = manifest->platforms.constFind(config_.platform);
        if (release == manifest->platforms.cend())
            return std::nullopt; // nothing built for this platform yet
        return Found{*manifest, *release};
    }

    // Returns the launcher to restart into, or an empty string with `error` set. The layout and
    // the public key are checked before any network access.
    QString installOrFail(QString *error) {
        if (!config_.layout || !config_.layout->writable()) {
            *error = managedInstallError();
            return {};
        }
        const InstallLayout &layout = *config_.layout;
        const auto publicKey = PublicKey::parse(config_.publicKey, error);
        if (!publicKey)
            return {};
        const auto found = fetchNewer(error);
        if (!error->isEmpty())
            return {};
        if (!found) {
            *error = QStringLiteral("no update available");
            return {};
        }
        const QString version = found->manifest.version.toString();
        // Serves only for the comparison with the signed name. The archive is saved under a fixed
        // name, so this text from the manifest never becomes a path.
        const QString fileName = fileNameOfUrl(found->release.url);
        if (fileName.isEmpty()) {
            *error = QStringLiteral("the manifest gives no file to download");
            return {};
        }

        // Everything is staged inside the installation's own folder so that the final moves are
        // renames on one file system; the staging folder goes away whatever happens.
        QDir().mkpath(layout.versionsDir());
        removeStaleStaging(layout);
        QTemporaryDir staging(layout.versionsDir() + QLatin1String("/.staging-XXXXXX"));
        // The result of mkpath is not looked at; a folder that could not be made shows up here.
        if (!staging.isValid()) {
            *error = QStringLiteral("cannot prepare the update in %1").arg(layout.versionsDir());
            return {};
        }
        const QString archivePath = staging.filePath(QStringLiteral("download"));
        Prehash prehash;
        if (!download(found->release.url, archivePath, prehash, error))
            return {};
        // Sent once the download is complete but before the signature is checked, so installFailed
        // can still follow.
        emit installing();

        // The key comes from the configuration, not from the manifest, so a manifest cannot vouch
        // for its own archive.
        const auto verified = verify(*publicKey, found->release.signature, prehash.finish(), error);
        if (!verified)
            return {};
        // A signature can be genuine and still belong to another release. If the manifest offers
        // 1.5.0 but the signed comment says version:1.4.0, the install stops here.
        const QString signedFile = trustedField(verified->trustedComment, u"file");
        const QString signedVersion = trustedField(verified->trustedComment, u"version");
        if (signedFile != fileName || signedVersion != version) {
            *error = QStringLiteral("the signature is for %1 version %2, not for %3 version %4")
                         .arg(signedFile.isEmpty() ? QStringLiteral("another file") : signedFile,
                              signedVersion.isEmpty() ? QStringLiteral("?") : signedVersion,
                              fileName, version);
            return {};
        }

        const QString tree = staging.filePath(QStringLiteral("tree"));
        QDir().mkpath(tree);
        if (!extractArchive(archivePath, tree, config_.limits, error))
            return {};
        // Checked before the switch, so an archive without a runnable program cannot replace a
        // working installation.
        const QFileInfo program(tree + QLatin1Char('/') + InstallLayout::programInTree());
        if (!program.isFile() || !program.isExecutable()) {
            *error = QStringLiteral("the update archive holds no program at %1")
                         .arg(InstallLayout::programInTree());
            return {};
        }
        QFile::remove(archivePath);
        if (!layout.switchTo(tree, version, error))
            return {};
        return layout.launcher();
    }

    // Clears folders left by a run that ended before its own cleanup. It must run before the new
    // staging folder is made, whose name matches the same pattern. The leading dot makes the names
    // hidden, hence QDir::Hidden.
    static void removeStaleStaging(const InstallLayout &layout) {
        const QDir versions(layout.versionsDir());
        for (const QString &name :
             versions.entryList({QStringLiteral(".staging-*")}, QDir::Dirs | QDir::Hidden))
            QDir(versions.filePath(name)).removeRecursively();
    }

    // Writes the body to `path` and feeds the same pieces to `prehash`, so the file need not be
    // read again for the signature. After a false return, neither the file nor the hash is
    // complete.
    bool download(const QString &url, const QString &path, Prehash &prehash, QString *error) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("cannot write the download: %1").arg(out.errorString());
            return false;
        }
        std::unique_ptr<QNetworkReply> reply(network().get(requestFor(url)));
        qint64 received = 0;
        qint64 total = -1;
        QString failure;
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
            // The announced size is known once data arrives; it stays -1 when the server gives
            // none.
            if (total < 0) {
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                total = length.isValid() ? length.toLongLong() : -1;
            }
            const QByteArray piece = reply->readAll();
            // Once a failure is recorded, further data is dropped and the first reason stands.
            if (piece.isEmpty() || !failure.isEmpty())
                return;
            received += piece.size();
            // Tested before the piece is hashed or written. With 1000 bytes announced and 900
            // received, a piece of 200 makes 1100 and ends the download.
            if (received > config_.maxDownloadBytes || (total >= 0 && received > total)) {
                failure = QStringLiteral("the download is larger than announced or allowed");
                reply->abort();
                return;
            }
            prehash.add(piece);
            if (out.write(piece) != piece.size()) {
                failure = QStringLiteral("cannot write the download: %1").arg(out.errorString());
                reply->abort();
                return;
            }
            emit downloading(received, total);
        });
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        // Comes before the reply's own error, which after an abort would only say that the
        // operation was cancelled.
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            *error = networkError(url, reply.get());
            return false;
        }
        // Qt reports 4xx and 5xx answers as errors, handled above; this stops other codes, such as
        // 206 for partial content.
        if (status != 200) {
            *error = QStringLiteral("update server answered %1 for %2").arg(status).arg(url);
            return false;
        }
        if (total >= 0 && received != total) {
            *error = QStringLiteral("network error: the download ended after %1 of %2 bytes")
                         .arg(received)
                         .arg(total);
            return false;
        }
        // QFile buffers writes, so a full disk may only show up here.
        if (!out.flush()) {
            *error = QStringLiteral("cannot write the download: %1").arg(out.errorString());
            return false;
        }
        return true;
    }

    UpdaterConfig config_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

Updater::Updater(UpdaterConfig config, QObject *parent)
    : QObject(parent), config_(std::move(config)) {
    // Queued signals copy their arguments between threads, which needs a registered type.
    qRegisterMetaType<std::optional<UpdateInfo>>();
    // Has no parent, since an object with a parent cannot be moved to another thread; the finished
    // connection below frees it instead.
    worker_ = new UpdateWorker(config_);
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &UpdateWorker::checkFinished, this, &Updater::checkFinished);
    connect(worker_, &UpdateWorker::downloading, this, &Updater::downloading);
    connect(worker_, &UpdateWorker::installing, this, &Updater::installing);
    connect(worker_, &UpdateWorker::installed, this, &Updater::installed);
    connect(worker_, &UpdateWorker::installFailed, this, &Updater::installFailed);
    thread_.setObjectName(QStringLiteral("updater"));
    thread_.start();
}

// A running QThread must not be destroyed, so this blocks until the worker's thread has ended.
Updater::~Updater() {
    thread_.quit();
    thread_.wait();
}

bool Updater::canInstall() const {
    return config_.layout && config_.layout->writable();
}

void Updater::checkUpdate() {
    // Queued, so the call returns at once and the check runs on the worker's thread.
    QMetaObject::invokeMethod(worker_, &UpdateWorker::check, Qt::QueuedConnection);
}

void Updater::installUpdate() {
    QMetaObject::invokeMethod(worker_, &UpdateWorker::install, Qt::QueuedConnection);
}

namespace {
QString &pendingRestart() {
    static QString program;
    return program;
}
} // namespace

// Starts nothing itself: the path is stored and the event loop is told to end.
void requestRestart(const QString &program) {
    pendingRestart() = program;
    QCoreApplication::quit();
}

// False means either that no restart was requested or that the program could not be started.
bool startPendingRestart() {
    const QString program = pendingRestart();
    if (program.isEmpty())
        return false;
    // The first argument is this program's own path, which startDetached takes separately. The
    // list is empty once the application object is gone, so call this while it still exists.
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return QProcess::startDetached(program, arguments);
}

} // namespace tonikey::update

#include "updater.moc"
