// GoogleTest with a Qt core application: network replies, queued signals and other threads'
// answers need an event loop.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
