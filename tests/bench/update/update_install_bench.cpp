// Downloads, verifies and installs a signed release of MEGABYTES (30 by default) of incompressible
// data from a loopback server, while a 1 ms timer on this thread records the longest gap between
// its ticks: the longest time the updater kept this thread from its event loop.
#include "http_server.h"
#include "update/archive.h"
#include "update/minisign.h"
#include "update/updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

using namespace tonikey::update;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree + QStringLiteral("/bin"));
    QDir().mkpath(tree + QStringLiteral("/share"));
    {
        QFile program(tree + QStringLiteral("/bin/tonikey"));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        QFile data(tree + QStringLiteral("/share/data"));
        data.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (int i = 0; i < megabytes; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()),
                                                  chunk.size() / 4);
            data.write(chunk);
        }
    }
    const QString archivePath = dir.filePath(QStringLiteral("r.tar.zst"));
    QString error;
    if (!createArchive(tree, archivePath, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile archiveFile(archivePath);
    archiveFile.open(QIODevice::ReadOnly);
    const QByteArray archive = archiveFile.readAll();
    const KeyPair keys = generateKeyPair();
    const auto hash = prehashFile(archivePath, &error);
    const QString name = QStringLiteral("tonikey-0.8.0.tar.zst");

    // The server answers from a thread of its own, as a remote one would.
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    tonikey::test::HttpServer *serverPtr = nullptr;
    QMetaObject::invokeMethod(
        &serverContext, [&] { serverPtr = new tonikey::test::HttpServer; },
        Qt::BlockingQueuedConnection);
    tonikey::test::HttpServer &server = *serverPtr;
    Manifest m;
    m.version = *Version::parse(u"0.8.0");
    m.platforms.insert(currentPlatform(), {server.url(QStringLiteral("/") + name),
                                           sign(keys.secretKey, *hash,
                                                QStringLiteral("file:%1\tversion:0.8.0").arg(name),
                                                QStringLiteral("b"))});
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            server.serve(QStringLiteral("/latest.json"), {200, m.toJson()});
            server.serve(QStringLiteral("/") + name, {200, archive});
        },
        Qt::BlockingQueuedConnection);
    QDir().mkpath(dir.filePath(QStringLiteral("app/versions/0.7.1/bin")));
    QFile::link(QStringLiteral("versions/0.7.1"), dir.filePath(QStringLiteral("app/current")));

    UpdaterConfig config;
    config.endpoints = {server.url(QStringLiteral("/latest.json"))};
    config.publicKey = keys.publicKey.base64();
    config.runningVersion = QStringLiteral("0.7.1");
    config.layout = InstallLayout(dir.filePath(QStringLiteral("app")));
    Updater updater(config);

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    qint64 downloadedAt = 0;
    int events = 0;
    QObject::connect(&updater, &Updater::downloading, [&](qint64, qint64) { ++events; });
    QObject::connect(&updater, &Updater::installing, [&] { downloadedAt = clock.nsecsElapsed(); });
    int status = 1;
    QObject::connect(&updater, &Updater::installed, [&](const QString &) {
        const double total = double(clock.nsecsElapsed()) / 1e6;
        std::printf("release %.1f MB: downloaded in %.1f ms (%d progress events), installed "
                    "after %.1f ms in all; longest stall of the asking thread %.2f ms\n",
                    double(archive.size()) / 1e6, double(downloadedAt) / 1e6, events, total,
                    double(longestGap) / 1e6);
        status = 0;
        QCoreApplication::quit();
    });
    QObject::connect(&updater, &Updater::installFailed, [&](const QString &e) {
        std::fprintf(stderr, "install failed: %s\n", qPrintable(e));
        QCoreApplication::quit();
    });
    // The same ticker with nothing else running first: the machine's own noise.
    clock.start();
    ticker.start();
    {
        QEventLoop idle;
        QTimer::singleShot(300, &idle, &QEventLoop::quit);
        idle.exec();
    }
    std::printf("idle: longest gap between 1 ms ticks %.2f ms\n", double(longestGap) / 1e6);
    longestGap = 0;
    clock.restart();
    lastTick = 0;
    updater.installUpdate();
    QCoreApplication::exec();
    QMetaObject::invokeMethod(
        &serverContext, [&] { delete serverPtr; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return status;
}
