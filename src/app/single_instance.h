#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QWindow;

namespace tonikey::app {

// One running instance per data folder. Two instances on one folder would each write their whole
// records and silently undo each other's changes, so the second start hands over to the first:
// it asks the running one to bring its window to the front, and quits.
//
// The lock is a lock file in the data folder (a lock left by a crashed run is taken over, since
// its process is gone); the running instance listens on a local socket named after the folder.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataDir, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        First,      // this run holds the folder
        HandedOver, // another run holds it and was asked to come to the front
        Unlocked,   // the folder cannot take a lock file (read-only): this run goes on without
        NoAnswer,   // another run holds it but does not answer (hung)
    };

    // Takes the folder's lock, or hands over to the instance holding it. Waits up to `waitMs`
    // for an instance that is still starting to answer.
    Start start(int waitMs = 10000);

    // Starts answering later starts on the folder (after First or Unlocked). Apart from start():
    // making the socket costs the start-up a few milliseconds of file system work, and a later
    // start waits for the answer meanwhile.
    void acceptHandOvers();

    // The window to bring to the front when another start hands over.
    void setWindow(QWindow *window);

    // The socket name for a data folder: the same for every spelling of the folder's path.
    static QString serverName(const QString &dataDir);
    static QString lockFileName() { return QStringLiteral("tonikey.lock"); }

signals:
    void activationRequested();

private:
    void listen(bool ownsName);
    void activate();
    bool askRunningInstance(int waitMs);

    QString dataDir_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QPointer<QWindow> window_;
    std::optional<bool> ownsName_;
    bool activationPending_ = false;
};

} // namespace tonikey::app
