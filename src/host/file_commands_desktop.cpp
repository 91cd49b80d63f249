#include "file_commands.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QUrl>

namespace tonikey::host {

namespace {

bool openFolderOf(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

QString showInFileManager(const QString &path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (openFolderOf(path))
            return {};
        return QStringLiteral("no file manager to show the file");
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Not waited for: a file manager that is not running is started by the bus, which can take
    // seconds. Without one the bus answers with an error, and the folder is opened instead.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher *finished) {
                         if (finished->isError())
                             openFolderOf(path);
                         finished->deleteLater();
                     });
    return {};
}

QString openOnDesktop(const QString &url) {
    if (QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)))
        return {};
    return QStringLiteral("no program to open the link");
}

} // namespace tonikey::host
