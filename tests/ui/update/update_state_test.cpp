/*
 * Runs UpdateState on top of a real update::Updater and a local HTTP server, so fetching,
 * signature checking and installing take part as well as the texts shown. The fixture packs and
 * signs a small program, publishes it with its manifest and lays out an older installation. A test
 * then makes an updater, makes a state over its raw pointer and drives it with check() and
 * install(). Both finish in the event loop, so tests wait for `changed` before they read a result.
 * The clock and the restart action are callbacks into the fixture, which lets a test move time and
 * see what would be started.
 */
#include "http_server.h"
#include "ui/update/update_state.h"
#include "update/archive.h"
#include "update/minisign.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

using Status = UpdateState::Status;
using test::HttpServer;

// A signed release of 0.8.0 on a loopback server, and an installation of 0.7.1 to update.
class UpdateStateTest : public testing::Test {
protected:
    // The steps depend on each other: the archive must exist before it can be hashed, its
    // signature goes into the manifest, and the manifest is turned into bytes before it is served.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        const QString tree = dir.filePath(QStringLiteral("tree"));
        QDir().mkpath(tree + QStringLiteral("/bin"));
        QFile program(tree + QStringLiteral("/bin/tonikey"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QByteArray("#!/bin/sh\n") + QByteArray(200000, '#'));
        // Closing flushes the buffered bytes. Packing an open file could put a truncated program
        // into the archive.
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        const QString file = dir.filePath(QStringLiteral("release.tar.zst"));
        ASSERT_TRUE(update::createArchive(tree, file, nullptr));
        QFile archiveFile(file);
        ASSERT_TRUE(archiveFile.open(QIODevice::ReadOnly));
        archive = archiveFile.readAll();

        const QString name = QStringLiteral("tonikey-0.8.0.tar.zst");
        update::Prehash hash;
        // The signature is made over this hash of the whole archive, so changing a single archive
        // byte later is enough to make verification fail.
        hash.add(archive);
        update::Manifest m;
        m.version = *update::Version::parse(u"0.8.0");
        // Two kinds of bullet, a blank line and five lines of text give noteLines() something to
        // strip and something to cut off.
        m.notes = QStringLiteral("- Cópia mais rápida\n* Sons novos\n\nCorreções\nQuatro\nCinco");
        // The entry is filed under the platform running the test, so the updater finds a release
        // on whichever machine this is.
        m.platforms.insert(update::currentPlatform(),
                           {server.url(QStringLiteral("/r/") + name),
                            update::sign(keys.secretKey, hash.finish(),
                                         QStringLiteral("file:%1\tversion:0.8.0").arg(name),
                                         QStringLiteral("t"))});
        // Kept as bytes so that a test can serve the same manifest again or an edited copy of it.
        manifest = m.toJson();
        server.serve(QStringLiteral("/latest.json"), {200, manifest});
        server.serve(QStringLiteral("/r/") + name, {200, archive});
        archivePath = QStringLiteral("/r/") + name;

        QDir().mkpath(dir.filePath(QStringLiteral("app/versions/0.7.1/bin")));
        // The link target is relative and resolves from the folder holding the link, so
        // app/current leads to app/versions/0.7.1.
        QFile::link(QStringLiteral("versions/0.7.1"), dir.filePath(QStringLiteral("app/current")));
    }

    // With `installable` false the layout keeps its default value, which is how a packaged
    // installation is set up here. The running version is fixed at 0.7.1, so a manifest for 0.8.0
    // is an update and one for 0.7.1 is not.
    std::unique_ptr<update::Updater> makeUpdater(bool installable = true) {
        update::UpdaterConfig c;
        c.endpoints = {server.url(QStringLiteral("/latest.json"))};
        c.publicKey = keys.publicKey.base64();
        c.runningVersion = QStringLiteral("0.7.1");
        if (installable)
            c.layout = update::InstallLayout(dir.filePath(QStringLiteral("app")));
        return std::make_unique<update::Updater>(c);
    }

    // The clock callback reads the fixture's `now` at the time of the call, so a test can move
    // time under an existing state. Restarting only records the path. Tests declare the updater
    // before the state, so it is destroyed after it.
    std::unique_ptr<UpdateState> makeState(update::Updater *updater) {
        return std::make_unique<UpdateState>(
            updater, [this] { return now; }, [this](const QString &p) { restartedInto = p; });
    }

    // Waits for the state to leave a running check or install.
    static void settle(UpdateState &state) {
        // The status is read again after each signal or 100 ms, for at most 200 rounds or about 20
        // seconds. Running out of time is no failure here; the caller's next check on the status
        // reports it. A successful install stays in Installing, so tests of that path wait for
        // `restartedInto` instead.
        QSignalSpy spy(&state, &UpdateState::changed);
        for (int i = 0; i < 200 && (state.status() == Status::Checking ||
                                    state.status() == Status::Downloading ||
                                    state.status() == Status::Installing);
             ++i)
            spy.wait(100);
    }

    QTemporaryDir dir;
    HttpServer server;
    // A new pair for each test: the secret half signs in SetUp() and the public half goes into the
    // updater's configuration.
    update::KeyPair keys = update::generateKeyPair();
    QByteArray archive;
    QByteArray manifest;
    QString archivePath;
    // In milliseconds: the 30-minute focus rule is tested with steps of 1'800'000.
    qint64 now = 1'000'000'000;
    // Empty until the restart callback has run, so it serves both as the end of an install and as
    // proof that none took place.
    QString restartedInto;
};

TEST_F(UpdateStateTest, FoundThenDismissedThenFailedCheckKeepsTheNoticeClosedForThatVersion) {
    const auto updater = makeUpdater();
    const auto state = makeState(updater.get());
    EXPECT_EQ(state->status(), Status::Idle);
    EXPECT_EQ(state->statusText(), QStringLiteral("Ainda não verificado."));

    state->check();
    // check() enters Checking before it returns, so this can be read before the event loop has
    // run.
    EXPECT_EQ(state->status(), Status::Checking);
    EXPECT_EQ(state->statusText(), QStringLiteral("Verificando…"));
    EXPECT_FALSE(state->canCheck());
    settle(*state);
    ASSERT_EQ(state->status(), Status::Available);
    EXPECT_EQ(state->statusText(), QStringLiteral("Nova versão disponível: v0.8.0."));
    EXPECT_EQ(state->checkedAt(), now);
    EXPECT_TRUE(state->noticeVisible());
    // bullets go, blank lines go, at most four lines
    EXPECT_EQ(state->noteLines(),
              (QStringList{"Cópia mais rápida", "Sons novos", "Correções", "Quatro"}));

    state->dismiss();
    EXPECT_EQ(state->dismissed(), QStringLiteral("0.8.0"));
    EXPECT_FALSE(state->noticeVisible());

    // Without the manifest the next check fails. An error with known information would normally
    // show the notice, so the dismissal of 0.8.0 is what keeps it closed below.
    server.remove(QStringLiteral("/latest.json"));
    state->check();
    settle(*state);
    EXPECT_EQ(state->status(), Status::Error);
    EXPECT_TRUE(state->hasInfo()) << "a failed check keeps what the last one found";
    EXPECT_FALSE(state->noticeVisible());

    // the next run shows it again
    const auto restarted = makeState(updater.get());
    // The manifest has to be back before the second state checks. That state shares the updater
    // but not the dismissal, which belongs to the UpdateState object.
    server.serve(QStringLiteral("/latest.json"), {200, manifest});
    restarted->check();
    settle(*restarted);
    EXPECT_TRUE(restarted->noticeVisible());
}

TEST_F(UpdateStateTest, InstallReportsProgressThenRestartsIntoTheNewProgram) {
    const auto updater = makeUpdater();
    const auto state = makeState(updater.get());
    QList<double> seen;
    QStringList captions;
    QObject::connect(state.get(), &UpdateState::changed, [&] {
        if (state->status() == Status::Downloading && state->progressKnown())
            seen << state->progress();
        captions << state->progressCaption();
    });
    // No check came first, so the information may not be there yet. The notice is therefore
    // compared with hasInfo() and not with a fixed value.
    state->install();
    EXPECT_EQ(state->status(), Status::Downloading);
    EXPECT_TRUE(state->noticeVisible() == state->hasInfo());
    EXPECT_FALSE(state->progressKnown());
    // Waits up to about 10 seconds for the restart callback, because the status stays at
    // Installing after success.
    for (int i = 0; i < 100 && restartedInto.isEmpty(); ++i)
        QSignalSpy(state.get(), &UpdateState::changed).wait(100);
    // The path goes through the `current` link and not through a version folder, so it stays the
    // same from one release to the next.
    ASSERT_EQ(restartedInto, dir.filePath(QStringLiteral("app/current/bin/tonikey")));
    EXPECT_EQ(state->status(), Status::Installing);
    EXPECT_EQ(state->statusText(), QStringLiteral("Instalando… o app vai reiniciar."));
    EXPECT_EQ(state->progressCaption(), QStringLiteral("Instalando… o app vai reiniciar sozinho."));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_DOUBLE_EQ(seen.last(), 1.0);
    // Together with the last value of 1.0 this shows that the bar reaches its end without ever
    // moving back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(captions.contains(QStringLiteral("Baixando 100%")));
}

TEST_F(UpdateStateTest, WithoutASizeTheBarStaysIndeterminate) {
    // Replaces the answer from SetUp(); the third field set to false makes the server send the
    // archive without its size. The bar then stays at a fixed 0.08.
    server.serve(archivePath, {200, archive, false});
    const auto updater = makeUpdater();
    const auto state = makeState(updater.get());
    bool everKnown = false;
    QStringList captions;
    QObject::connect(state.get(), &UpdateState::changed, [&] {
        if (state->status() == Status::Downloading) {
            everKnown = everKnown || state->progressKnown();
            captions << state->progressCaption();
            EXPECT_DOUBLE_EQ(state->barFraction(), 0.08);
        }
    });
    state->install();
    for (int i = 0; i < 100 && restartedInto.isEmpty(); ++i)
        QSignalSpy(state.get(), &UpdateState::changed).wait(100);
    // Needed beside the next check: `everKnown` would also be false if no download had taken
    // place.
    EXPECT_FALSE(restartedInto.isEmpty());
    EXPECT_FALSE(everKnown);
    captions.removeDuplicates();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Baixando…")});
}

TEST_F(UpdateStateTest, ABadSignatureEndsInTheLearnersErrorAndAnOfferToRetry) {
    QByteArray tampered = archive;
    // Flips one bit and keeps the length, so the signature in the manifest is still well formed
    // but no longer fits the content.
    tampered[100] = char(tampered[100] ^ 1);
    server.serve(archivePath, {200, tampered});
    const auto updater = makeUpdater();
    const auto state = makeState(updater.get());
    state->check();
    settle(*state);
    state->install();
    settle(*state);
    EXPECT_EQ(state->status(), Status::Error);
    EXPECT_EQ(state->error(),
              QStringLiteral("A assinatura da atualização não confere; ela não foi instalada."));
    EXPECT_EQ(state->statusText(), state->error());
    // The earlier check found a version and nobody dismissed it, so the notice stays open to show
    // the error.
    EXPECT_TRUE(state->noticeVisible());
    EXPECT_TRUE(restartedInto.isEmpty());
}

TEST_F(UpdateStateTest, ScheduleFirstCheckPeriodAndFocusRuleFollowTheClock) {
    const auto updater = makeUpdater();
    const auto state = makeState(updater.get());
    state->onFocusOrVisibility(true);
    EXPECT_EQ(state->status(), Status::Idle) << "nothing before the schedule starts";

    state->startScheduling();
    EXPECT_TRUE(state->firstCheckTimer().isActive());
    EXPECT_TRUE(state->firstCheckTimer().isSingleShot());
    // The first check comes once after 800 ms, the later ones every 21'600'000 ms, which is six
    // hours.
    EXPECT_EQ(state->firstCheckTimer().interval(), 800);
    EXPECT_TRUE(state->periodicTimer().isActive());
    EXPECT_EQ(state->periodicTimer().interval(), 21'600'000);
    // A second call must do no harm: the request count of 1 further down shows that it adds no
    // extra check.
    state->startScheduling();
    EXPECT_TRUE(state->firstCheckTimer().isActive());

    // the first check comes from the timer
    QSignalSpy spy(state.get(), &UpdateState::changed);
    ASSERT_TRUE(spy.wait(5000));
    settle(*state);
    EXPECT_EQ(state->status(), Status::Available);
    const int afterFirst = server.requests(QStringLiteral("/latest.json"));
    EXPECT_EQ(afterFirst, 1);

    // while an update waits, neither the period nor focus checks again
    state->onPeriodicTimer();
    // One hour is past the 30-minute limit, so only the waiting update can be what holds the focus
    // check back.
    now += 3'600'000;
    state->onFocusOrVisibility(true);
    EXPECT_EQ(state->status(), Status::Available);

    // once current, focus checks only after 30 minutes, and only when visible
    server.serve(QStringLiteral("/latest.json"),
                 {200, QByteArray(manifest).replace("\"0.8.0\"", "\"0.7.1\"")});
    // The edited manifest offers the running version, 0.7.1. Unlike the timer and focus, a direct
    // check() also runs while an update is waiting.
    state->check();
    settle(*state);
    ASSERT_EQ(state->status(), Status::Current);
    EXPECT_EQ(state->statusText(), QStringLiteral("Você está na versão mais recente."));
    const qint64 checkedAt = now;
    struct Step {
        qint64 at;
        bool visible;
        bool checks;
    };
    // At exactly 1'800'000 ms nothing happens; one millisecond later a hidden window still does
    // not check, but a visible one does. The first two steps start no check, so all three offsets
    // count from the same last check.
    for (const Step step : {Step{1'800'000, true, false}, Step{1'800'001, false, false},
                            Step{1'800'001, true, true}}) {
        now = checkedAt + step.at;
        state->onFocusOrVisibility(step.visible);
        EXPECT_EQ(state->status() == Status::Checking, step.checks) << step.at;
        settle(*state);
    }
    const int beforePeriod = server.requests(QStringLiteral("/latest.json"));
    // The clock has not moved since the last check, so this also shows that the periodic timer
    // does not apply the 30-minute rule.
    state->onPeriodicTimer();
    settle(*state);
    EXPECT_EQ(server.requests(QStringLiteral("/latest.json")), beforePeriod + 1);
}

// Without an updater the state is Unsupported from the start, and scheduling, checking, installing
// and focus must all leave it there.
TEST(UpdateStateOutsideTheProgram, SaysSoAndNeverChecks) {
    UpdateState state(nullptr);
    EXPECT_EQ(state.status(), Status::Unsupported);
    EXPECT_EQ(state.statusText(),
              QStringLiteral("As atualizações automáticas funcionam no app instalado."));
    EXPECT_FALSE(state.canCheck());
    state.startScheduling();
    EXPECT_FALSE(state.firstCheckTimer().isActive());
    state.check();
    state.install();
    state.onFocusOrVisibility(true);
    EXPECT_EQ(state.status(), Status::Unsupported);
    EXPECT_FALSE(state.noticeVisible());
}

// Messages are recognised by a fragment within a longer text, as in "network error fetching x:
// Host not found", and "Timed Out" is matched in mixed case. Text that fits no rule comes back
// unchanged.
TEST(UpdateStateErrors, AreTranslatedForTheLearner) {
    const QString offline = QStringLiteral("Sem conexão com o servidor de atualizações.");
    const QString signature =
        QStringLiteral("A assinatura da atualização não confere; ela não foi instalada.");
    const std::pair<const char *, QString> cases[] = {
        {"error sending request for url", offline},
        {"DNS lookup failed", offline},
        {"Connection refused", offline},
        {"operation Timed Out", offline},
        {"network error fetching x: Host not found", offline},
        {"Signature does not match", signature},
        {"no update available", QStringLiteral("no update available")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(UpdateState::translateError(QString::fromUtf8(text)), expected) << text;
}

TEST_F(UpdateStateTest, APackagedInstallAnnouncesAndSaysWhoUpdatesIt) {
    // Without a layout the check still finds and announces the new version; only install() is
    // turned down, with a message naming who does the updating.
    const auto updater = makeUpdater(false);
    const auto state = makeState(updater.get());
    EXPECT_TRUE(state->managedBySystem());
    state->check();
    settle(*state);
    EXPECT_EQ(state->status(), Status::Available);
    state->install();
    settle(*state);
    EXPECT_EQ(
        state->error(),
        QStringLiteral("Esta instalação é atualizada pelo gerenciador de pacotes do sistema."));
}

} // namespace
} // namespace tonikey::ui
