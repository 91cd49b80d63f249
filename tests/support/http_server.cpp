#include "http_server.h"

#include <QTcpSocket>

namespace tonikey::test {

HttpServer::HttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString HttpServer::url(const QString &path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void HttpServer::answer(QTcpSocket *socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("request", QByteArray());
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(first.value(1));
    counts_[path] += 1;
    const auto route = routes_.constFind(path);
    Response response = route != routes_.cend() ? *route : Response{404, "not found"};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    if (response.contentLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(response.cutAfter >= 0 ? response.body.left(response.cutAfter) : response.body);
    socket->disconnectFromHost();
}

} // namespace tonikey::test
