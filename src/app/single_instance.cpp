#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QThread>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#if TONIKEY_HAS_XCB
#include <xcb/xcb.h>
#endif

namespace tonikey::app {

namespace {

constexpr QByteArrayView activateRequest{"activate\n"};

#if TONIKEY_HAS_XCB
xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The window's own activation request carries the time of the last event it saw, from before the
// learner switched away, so the X server (and a window manager that prevents focus stealing)
// ignores it. The request a taskbar makes is honoured: the learner asked for this window by
// starting the program again.
void bringToFrontOnX11(QWindow &window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    bool windowManager = false;
    const xcb_atom_t check = atomNamed(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        windowManager = reply && xcb_get_property_value_length(reply) > 0;
        free(reply);
    }
    if (windowManager) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = atomNamed(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from a pager or taskbar
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}
#endif

} // namespace

SingleInstance::SingleInstance(const QString &dataDir, QObject *parent)
    : QObject(parent), dataDir_(dataDir), name_(serverName(dataDir)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(activateRequest))
                    activate();
            });
        }
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &dataDir) {
    const QFileInfo info(dataDir);
    const QString canonical = info.canonicalFilePath().isEmpty()
                                  ? QDir::cleanPath(info.absoluteFilePath())
                                  : info.canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    QString user;
#ifdef Q_OS_UNIX
    // Another user's instance on the same path is not ours to raise.
    user = QString::number(::getuid());
#endif
    return QStringLiteral("tonikey-%1-%2").arg(user, QString::fromLatin1(hash));
}

SingleInstance::Start SingleInstance::start(int waitMs) {
    lock_ = std::make_unique<QLockFile>(QDir(dataDir_).filePath(lockFileName()));
    // Only a lock whose process is gone is stale, however long the running instance has held it.
    lock_->setStaleLockTime(0);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (lock_->tryLock(0)) {
            ownsName_ = true;
            return Start::First;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            // No lock file can be made here (a read-only folder): an instance that runs on the
            // folder can still be found by its socket; otherwise this run goes on alone, and
            // it can write nothing here anyway.
            lock_.reset();
            if (askRunningInstance(0))
                return Start::HandedOver;
            ownsName_ = false;
            return Start::Unlocked;
        }
        if (askRunningInstance(0))
            return Start::HandedOver;
        // The holder may still be starting, before it listens; or it just quit.
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    // A holder that never answers keeps the folder: a second writer would be worse.
    return Start::NoAnswer;
}

void SingleInstance::acceptHandOvers() {
    if (ownsName_ && !server_.isListening())
        listen(*ownsName_);
}

void SingleInstance::listen(bool ownsName) {
    // A socket left behind by a crashed run would refuse the name; only the lock's holder may
    // clear it.
    if (ownsName)
        QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
}

bool SingleInstance::askRunningInstance(int waitMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(std::max(waitMs, 500)))
        return false;
    socket.write(activateRequest.data(), activateRequest.size());
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return sent;
}

void SingleInstance::setWindow(QWindow *window) {
    window_ = window;
    if (window_ && activationPending_)
        activate();
}

void SingleInstance::activate() {
    emit activationRequested();
    if (!window_) {
        activationPending_ = true;
        return;
    }
    activationPending_ = false;
    if (window_->windowStates() & Qt::WindowMinimized)
        window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
    if (!window_->isVisible())
        window_->show();
    window_->raise();
    window_->requestActivate();
#if TONIKEY_HAS_XCB
    if (QGuiApplication::platformName() == QLatin1StringView("xcb"))
        bringToFrontOnX11(*window_);
#endif
}

} // namespace tonikey::app
