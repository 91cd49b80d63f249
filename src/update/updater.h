#pragma once

#include "update/archive.h"
#include "update/install_layout.h"
#include "update/manifest.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <optional>

namespace tonikey::update {

// What a check found: a version above the running one.
struct UpdateInfo {
    QString version;
    QString currentVersion;
    std::optional<QString> notes;
    std::optional<QString> date;

    QJsonObject toJson() const;
    bool operator==(const UpdateInfo &) const = default;
};

struct UpdaterConfig {
    QStringList endpoints; // manifest addresses, tried in order
    QByteArray publicKey;  // minisign public key (base64 line or file text)
    QString runningVersion;
    QString platform = currentPlatform();
    // The installation to update; without one (a system package, a build folder) updates are
    // only announced.
    std::optional<InstallLayout> layout;
    ExtractLimits limits;
    qint64 maxDownloadBytes = qint64(512) << 20;
    qint64 maxManifestBytes = qint64(1) << 20;
    int transferTimeoutMs = 30000;
};

// The rejection for an installation that the system's package manager owns.
QString managedInstallError();

class UpdateWorker;

// The update commands. Both run on a thread of their own; their answers and the download's
// progress arrive as signals on the thread that made the Updater.
class Updater : public QObject {
    Q_OBJECT

public:
    explicit Updater(UpdaterConfig config, QObject *parent = nullptr);
    ~Updater() override;

    const UpdaterConfig &config() const { return config_; }
    // Whether install can replace the program here (else the system's package manager does).
    bool canInstall() const;

    // Answers with checkFinished.
    void checkUpdate();
    // Checks again, downloads with progress, verifies and installs; answers with installed
    // (the program to restart into) or installFailed. Nothing changes on a failure.
    void installUpdate();

signals:
    void checkFinished(std::optional<tonikey::update::UpdateInfo> info, QString error);
    // `total` is -1 when the server announced no size.
    void downloading(qint64 downloaded, qint64 total);
    void installing();
    void installed(QString program);
    void installFailed(QString error);

private:
    UpdaterConfig config_;
    QThread thread_;
    UpdateWorker *worker_ = nullptr;
};

// Ends this run so that `program` starts in its place: the event loop quits now, and
// startPendingRestart(), called by main() once everything is closed, starts it with this run's
// arguments (the new run then finds the data folder free).
void requestRestart(const QString &program);
bool startPendingRestart();

} // namespace tonikey::update

Q_DECLARE_METATYPE(std::optional<tonikey::update::UpdateInfo>)
