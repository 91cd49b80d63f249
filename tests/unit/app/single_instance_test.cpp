#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using tonikey::app::SingleInstance;
using Start = SingleInstance::Start;

namespace {

// The holder of the folder answers later starts only once it accepts hand-overs (after its
// window's first frame); until then a later start waits, and without an answer keeps off the
// folder instead of running a second writer on it.
TEST(SingleInstance, ALaterStartHandsOverOnlyOnceTheHolderAcceptsHandOvers) {
    int argc = 0;
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    SingleInstance holder(dir.path());
    ASSERT_EQ(holder.start(), Start::First);

    SingleInstance early(dir.path());
    EXPECT_EQ(early.start(200), Start::NoAnswer);

    holder.acceptHandOvers();
    holder.acceptHandOvers(); // a second call changes nothing
    QSignalSpy asked(&holder, &SingleInstance::activationRequested);
    SingleInstance later(dir.path());
    EXPECT_EQ(later.start(200), Start::HandedOver);
    const QDeadlineTimer deadline(5000);
    while (asked.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
