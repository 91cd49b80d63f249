#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>

namespace tonikey::test {

// A small HTTP/1.1 server on a free loopback port, for the code that fetches over the network.
// It answers on the thread that made it, so the client must run on another thread or wait in an
// event loop.
class HttpServer : public QObject {
    Q_OBJECT

public:
    struct Response {
        int status = 200;
        QByteArray body;
        bool contentLength = true; // without it the body ends when the connection closes
        qint64 cutAfter = -1;      // closes the connection after this many body bytes
    };

    HttpServer();
    void serve(const QString &path, Response response) {
        routes_.insert(path, std::move(response));
    }
    void remove(const QString &path) { routes_.remove(path); }
    QString url(const QString &path) const;
    int requests(const QString &path) const { return counts_.value(path); }

private:
    void answer(class QTcpSocket *socket);

    QTcpServer server_;
    QHash<QString, Response> routes_;
    QHash<QString, int> counts_;
};

} // namespace tonikey::test
