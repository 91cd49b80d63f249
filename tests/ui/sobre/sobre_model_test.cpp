#include "services/pix_payload.h"
#include "ui/screens/sobre/qr_code_item.h"
#include "ui/screens/sobre/sobre_model.h"
#include "ui/shell/host_links.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <tonikey/buildconfig.h>

namespace tonikey::ui {
namespace {

using Copied = SobreModel::Copied;

TEST(SobreModel, TheCodeIsTheBuildsPixPayload) {
    SobreModel model([](const QString &) { return true; });
    const auto expected = services::buildPixPayload(QString::fromUtf8(build::pixKey),
                                                    QString::fromUtf8(build::pixMerchantName),
                                                    QString::fromUtf8(build::pixMerchantCity));
    ASSERT_TRUE(expected);
    EXPECT_EQ(model.pixPayload(), *expected);
    EXPECT_EQ(model.pixKey(), QString::fromUtf8(build::pixKey));
}

TEST(SobreModel, TheLatestCopyIsConfirmedForItsMomentAndAFailedOneChangesNothing) {
    QStringList clipboard;
    bool works = true;
    SobreModel model([&](const QString &text) {
        if (works)
            clipboard << text;
        return works;
    });
    EXPECT_EQ(model.copiedTimer().interval(), 2200);

    model.copyPayload();
    EXPECT_EQ(model.copied(), Copied::Payload);
    QTest::qWait(300);
    model.copyKey();
    EXPECT_EQ(model.copied(), Copied::Key);
    EXPECT_EQ(clipboard, (QStringList{model.pixPayload(), model.pixKey()}));

    works = false;
    model.copyPayload();
    EXPECT_EQ(model.copied(), Copied::Key) << "a failed write leaves the buttons as they were";

    // the key's moment runs out; the code's confirmation does not come back meanwhile
    QSignalSpy spy(&model, &SobreModel::copiedChanged);
    ASSERT_TRUE(spy.wait(4000));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(model.copied(), Copied::Nothing);
}

TEST(SobreModel, LinksGoThroughTheLinkCommand) {
    QStringList opened;
    HostLinks::provide([&](const QString &url) {
        opened << url;
        return QString();
    });
    SobreModel model([](const QString &) { return true; });
    model.openStudyGuide();
    model.openProductPage();
    model.openDownloadPage();
    HostLinks::provide({});
    model.openStudyGuide(); // without the application nothing opens, and nothing fails
    EXPECT_EQ(opened, (QStringList{QString::fromUtf8(build::studyGuideUrl),
                                   QString::fromUtf8(build::productPage),
                                   QString::fromUtf8(build::downloadPage)}));
}

TEST(QrCodeItem, ModulesAreWholeDevicePixelsCentredInTheSide) {
    struct Case {
        int side, modules, module, offset;
    };
    for (const Case c : {Case{190, 43, 4, 9}, Case{380, 43, 8, 18}, Case{43, 43, 1, 0},
                         Case{42, 43, 0, 0}, Case{100, 0, 0, 0}}) {
        const auto p = QrCodeItem::place(c.side, c.modules);
        EXPECT_EQ(p.module, c.module) << c.side << "/" << c.modules;
        EXPECT_EQ(p.offset, c.offset) << c.side << "/" << c.modules;
    }
}

} // namespace
} // namespace tonikey::ui
