// A writer process killed at random moments, many times over, must leave a database that opens
// and records that all load whole: each change is either in the file completely or not at all,
// and every change a writer finished is there.

#include "state/json_record.h"
#include "state/learner_state.h"
#include "state/sqlite_storage.h"
#include "support/state_test_support.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tonikey::state {
namespace {

// Runs in the child until it is killed: every round adds a one-second practice entry (so that
// `seconds` counts the finished rounds across all writers) and then tells the parent, through
// `ackFd`, the `seconds` it has stored. Settings and another record change in between so that
// several keys are written at every moment.
[[noreturn]] void writeUntilKilled(const QString &dbPath, int ackFd, unsigned seed) {
    auto storage = SqliteStorage::open(dbPath);
    if (!storage)
        _exit(3);
    LearnerState state(*storage);
    JsonStore route(*storage, QStringLiteral("cw.route"), QJsonObject{});
    std::mt19937 random(seed);
    for (long round = 0;; ++round) {
        PracticeEntry entry;
        entry.date = practiceDate(QDateTime::currentDateTimeUtc());
        entry.kind = QStringLiteral("koch");
        entry.detail = QStringLiteral("Lição %1").arg(round % 40 + 1);
        entry.accuracy = double(random() % 101) / 100.0;
        entry.wpm = 18;
        entry.chars = 75;
        entry.seconds = 1;
        const QString token = QString(QChar(u'A' + char16_t(random() % 26)));
        recordChar(state.progress(), token, random() % 2 == 0, Direction::Rx);
        recordItem(state.progress(), QStringLiteral("s%1").arg(random() % 5), token, Direction::Tx,
                   random() % 3 != 0);
        addPracticeEntry(state.progress(), entry);
        if (!state.progress().lastWriteSucceeded())
            _exit(4);

        const std::string ack = std::to_string(long(state.progress().get()->seconds)) + "\n";
        if (write(ackFd, ack.data(), ack.size()) != ssize_t(ack.size()))
            _exit(5);

        updateSettings(state.settings(), [&](Settings &s) {
            s.kochLesson = int(round % 40) + 1;
            s.name = QStringLiteral("Round %1").arg(round);
        });
        route.set(QJsonObject{{QStringLiteral("screen"), QStringLiteral("koch")},
                              {QStringLiteral("round"), double(round)}});
    }
}

// Reads what the child wrote to the pipe: until it is closed, or with `untilFirstLine` until the
// first acknowledgement (false if none came within a few seconds).
bool readAcknowledgements(int readFd, std::string &text, bool untilFirstLine = false) {
    char buffer[4096];
    for (;;) {
        if (untilFirstLine) {
            if (text.find('\n') != std::string::npos)
                return true;
            pollfd poll{readFd, POLLIN, 0};
            if (::poll(&poll, 1, 5000) <= 0)
                return false;
        }
        const ssize_t got = read(readFd, buffer, sizeof buffer);
        if (got <= 0)
            return !untilFirstLine;
        text.append(buffer, std::size_t(got));
    }
}

// The largest `seconds` in the acknowledgements, or `previous` when there are none.
long lastAcknowledged(const std::string &text, long previous) {
    long last = previous;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        last = std::stol(text.substr(start, end - start));
    return last;
}

// The file's own check, after the recovery of the log that any connection allowed to write
// performs when it opens the file (the application's does the same).
std::string integrityCheck(const QString &dbPath) {
    if (!QFileInfo::exists(dbPath))
        return "ok"; // killed before the file was created: nothing is stored, nothing is broken
    sqlite3 *db = nullptr;
    std::string result;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    else
        result = std::string("cannot check: ") + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

using KillTest = testing::TempStorageTest;

TEST_F(KillTest, AWriterKilledAtRandomMomentsLeavesEveryRecordWholeAndEveryFinishedChangeKept) {
    const unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Every third writer dies at a random moment after its start, so that kills fall into
    // opening, recovery of the log and the first writes. The others are killed at a random moment
    // after their first finished change, in the middle of writing; some of them live long enough
    // to reach log checkpoints and a full history.
    std::uniform_int_distribution<int> startLife(0, 4000);
    std::uniform_int_distribution<int> writingLife(0, 8000);
    std::uniform_int_distribution<int> longLife(8000, 60000);

    constexpr int rounds = 150;
    long acknowledged = 0;
    int roundsThatWrote = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeUntilKilled(dbPath(), pipeFds[1], seed + unsigned(round));
        }
        close(pipeFds[1]);
        std::string acknowledgements;
        if (round % 3 == 0) {
            usleep(useconds_t(startLife(random)));
        } else {
            if (!readAcknowledgements(pipeFds[0], acknowledgements, true))
                kill(child, SIGKILL); // and the check below reports how it had stopped
            usleep(useconds_t(round % 10 == 1 ? longLife(random) : writingLife(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with status " << WEXITSTATUS(status) << " in round "
            << round;
        const long before = acknowledged;
        readAcknowledgements(pipeFds[0], acknowledgements);
        close(pipeFds[0]);
        acknowledged = lastAcknowledged(acknowledgements, acknowledged);
        if (acknowledged > before)
            ++roundsThatWrote;

        // The file opens and is sound.
        ASSERT_EQ(integrityCheck(dbPath()), "ok") << "round " << round;
        QString error;
        auto storage = SqliteStorage::open(dbPath(), &error);
        ASSERT_TRUE(storage) << error.toStdString() << " in round " << round;

        // Every stored record is whole JSON.
        const std::optional<QStringList> keys = storage->keys();
        ASSERT_TRUE(keys);
        for (const QString &key : *keys) {
            QJsonParseError parseError{};
            const QJsonDocument document =
                QJsonDocument::fromJson(storage->get(key).value_or(QByteArray()), &parseError);
            ASSERT_EQ(parseError.error, QJsonParseError::NoError)
                << key.toStdString() << " in round " << round;
            ASSERT_TRUE(document.isObject()) << key.toStdString();
        }

        // The records load, hold everything acknowledged, and are consistent in themselves: with
        // one-second entries the history holds min(seconds, limit) of them.
        LearnerState state(*storage);
        const Progress &progress = *state.progress().get();
        ASSERT_GE(long(progress.seconds), acknowledged)
            << "a finished change was lost, round " << round;
        ASSERT_LE(long(progress.seconds), acknowledged + 1)
            << "at most the one change under way when the writer died can be stored unannounced";
        ASSERT_EQ(progress.sessions.size(),
                  std::min<qsizetype>(qsizetype(progress.seconds), sessionLimit));
        for (const PracticeEntry &entry : progress.sessions)
            ASSERT_EQ(entry.seconds, 1);
        acknowledged = long(progress.seconds);
        if (keys->contains(QString(settingsKey))) {
            ASSERT_TRUE(state.settings().get()->name.startsWith(QStringLiteral("Round ")));
        }
    }
    // Two writers in three were killed at work, not while starting up.
    EXPECT_GE(roundsThatWrote, rounds * 2 / 3);
    RecordProperty("rounds", rounds);
    RecordProperty("roundsThatWrote", roundsThatWrote);
    RecordProperty("changesKept", int(acknowledged));
}

} // namespace
} // namespace tonikey::state
