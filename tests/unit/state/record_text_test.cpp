// Stored records written by earlier versions must come back out byte for byte: each case is a
// hand-made stored text (odd values, absent fields, fields of other layouts) and the text this
// system wrote for it, kept beside it in records/.

#include "state/exam_record.h"
#include "state/progress.h"
#include "state/settings.h"
#include "support/state_test_support.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace tonikey::state {
namespace {

using testing::rawValue;

QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(TONIKEY_RECORD_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll().trimmed();
}

struct RecordCase {
    const char *name; // records/<name>.input.json and records/<name>.stored.json
    QLatin1StringView key;
};

class RecordText : public testing::TempStorageTest,
                   public ::testing::WithParamInterface<RecordCase> {
protected:
    // Loads `text` from the file under the case's key, writes the loaded record back unchanged
    // and returns what the file then holds.
    QByteArray writtenBack(const QByteArray &text) {
        const QString key(GetParam().key);
        auto storage = openDb();
        EXPECT_TRUE(storage->set(key, text));
        if (key == settingsKey) {
            auto store = makeSettingsStore(*storage);
            store->set(store->get());
        } else if (key == progressKey) {
            auto store = makeProgressStore(*storage);
            store->set(store->get());
        } else {
            auto store = makeExamStore(*storage);
            store->set(store->get());
        }
        storage.reset();
        return rawValue(dbPath(), key).value_or(QByteArray());
    }
};

TEST_P(RecordText, StoredTextIsWrittenBackUnchanged) {
    const QString name = QString::fromLatin1(GetParam().name);
    const QByteArray stored = fixture(name + QStringLiteral(".stored.json"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(writtenBack(stored), stored);
    EXPECT_EQ(writtenBack(fixture(name + QStringLiteral(".input.json"))), stored);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordText,
                         ::testing::Values(RecordCase{"progress", progressKey},
                                           RecordCase{"exam-certificate", examKey},
                                           RecordCase{"exam-none", examKey},
                                           RecordCase{"settings", settingsKey}),
                         [](const auto &param) {
                             std::string name = param.param.name;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace tonikey::state
