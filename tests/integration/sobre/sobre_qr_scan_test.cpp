/*
 * Builds the expected Pix payload from the build-time key, name and city, has the screens tool
 * draw the sobre screen into a PNG at two window sizes, and decodes each PNG with zbarimg. The
 * comparison thus covers what a scanner reads from the pixels, not the string handed to the QR
 * code.
 */
#include "services/pix_payload.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tonikey/buildconfig.h>

namespace {

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(SobreScreen, ItsQrCodeReadsBackAsThePixCodeAtBothWindowSizes) {
    const auto payload =
        tonikey::services::buildPixPayload(QString::fromUtf8(tonikey::build::pixKey),
                                           QString::fromUtf8(tonikey::build::pixMerchantName),
                                           QString::fromUtf8(tonikey::build::pixMerchantCity));
    // The loop dereferences payload, so the test has to stop here when none could be built.
    ASSERT_TRUE(payload);
    QTemporaryDir dir;
    for (const char *size : {"1440x1000", "960x600"}) {
        const QString png = dir.filePath(QStringLiteral("sobre-%1.png").arg(QLatin1String(size)));
        run(QStringLiteral(TONIKEY_XVFB_RUN),
            {QStringLiteral("1920x1200"), QStringLiteral(TONIKEY_SCREENS_TOOL),
             QStringLiteral("--profile"), QStringLiteral("mid"), QStringLiteral("--route"),
             QStringLiteral("{\"screen\":\"sobre\"}"), QStringLiteral("--size"),
             QLatin1String(size), QStringLiteral("--settle"), QStringLiteral("600"),
             QStringLiteral("--out"), png});
        const QString scanned =
            run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
        // zbarimg ends its output with a newline, which trimmed() removes before the comparison.
        EXPECT_EQ(scanned.trimmed(), *payload) << size;
    }
}
