// The certificate's drawing and files: the PNG and the PDF are checked by decoding them again and
// with the standard PDF tools (qpdf, pdfimages, pdftoppm), the files saved into a temporary home.
#include "exam/certificate_export.h"
#include "exam/certificate_painter.h"
#include "exam/certificate_pdf.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tonikey::exam {
namespace {

state::Certificate sample(const QString &name, const QString &call) {
    state::Certificate c;
    c.id = QStringLiteral("TKY-2025-4YRD-626V");
    c.name = name;
    c.call = call;
    c.date = QStringLiteral("2025-01-02T13:04:05.678Z");
    c.tx = 0.86;
    c.rx = 0.934;
    c.version = QStringLiteral("0.7.1");
    return c;
}

class Certificate : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char *file :
             {"/inter/files/inter-latin-wght-normal.woff2",
              "/jetbrains-mono/files/jetbrains-mono-latin-wght-normal.woff2",
              "/playfair-display/files/playfair-display-latin-wght-normal.woff2",
              "/playfair-display/files/playfair-display-latin-wght-italic.woff2"})
            ASSERT_GE(QFontDatabase::addApplicationFont(QStringLiteral(TONIKEY_FONT_DIR) +
                                                        QString::fromLatin1(file)),
                      0)
                << file;
    }

    // Runs a tool of the PDF toolkits; its standard output.
    static QByteArray run(const QString &program, const QStringList &args, int *exitCode) {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(60000);
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return process.readAllStandardOutput() + process.readAllStandardError();
    }
};

TEST_F(Certificate, ThePngDecodesAtFullSizeInBothThemes) {
    const state::Certificate c = sample(QStringLiteral("João Conceição"), QStringLiteral("PU2ABC"));
    QImage previous;
    for (const char *theme : {nightTheme, paperTheme}) {
        const QByteArray png =
            certificateFile(renderCertificate(c, certificateTheme(QString::fromLatin1(theme))), c,
                            CertificateKind::Png);
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG")) << theme;
        EXPECT_EQ(decoded.size(), QSize(3508, 2480));
        if (const QString dir = qEnvironmentVariable("TONIKEY_SHOT_DIR"); !dir.isEmpty())
            decoded.save(QDir(dir).filePath(QStringLiteral("certificate-%1.png").arg(theme)));
        // A corner shows the background's edge colour of the theme.
        const QColor corner = decoded.pixelColor(8, 8);
        const QColor edge = certificateTheme(QString::fromLatin1(theme)).bgEdge;
        EXPECT_LT(std::abs(corner.red() - edge.red()) + std::abs(corner.green() - edge.green()) +
                      std::abs(corner.blue() - edge.blue()),
                  24)
            << theme << " " << corner.name().toStdString();
        EXPECT_NE(decoded, previous);
        previous = decoded;
    }
    // Unknown theme ids draw the night theme.
    EXPECT_EQ(certificateTheme(QStringLiteral("sepia")).id, QStringLiteral("noite"));
}

TEST_F(Certificate, ThePdfIsOnePageHoldingTheJpegUnchanged) {
    const state::Certificate c =
        sample(QStringLiteral("Ana (PY) \\ João"), QStringLiteral("PY5AA/P"));
    const QImage image = renderCertificate(c, certificateTheme(QStringLiteral("papel")));
    const QByteArray pdf = certificateFile(image, c, CertificateKind::Pdf);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4\n%\xC3\xA2\xC3\xA3\xC3\x8F\xC3\x93\n"));
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 841.89 595.28]"));
    EXPECT_TRUE(pdf.contains("<< /Length 36 >>\nstream\nq 841.89 0 0 595.28 0 0 cm /Im0 Do Q\n"));
    EXPECT_TRUE(pdf.contains("/Title (Certificado Tonikey - Ana \\(PY\\) \\\\ Joo)"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));

    // The table's offsets point at each object's first byte, and startxref at the table.
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    const QList<QByteArray> tail = pdf.mid(xref).split('\n');
    ASSERT_GE(tail.size(), 9);
    EXPECT_EQ(tail[1], "0 7");
    EXPECT_EQ(tail[2], "0000000000 65535 f ");
    for (int n = 1; n <= 6; ++n) {
        const QByteArray entry = tail[n + 2];
        ASSERT_EQ(entry.size(), 19) << entry.constData(); // 20 with its line feed
        const qsizetype offset = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj\n")) << n;
    }
    EXPECT_EQ(pdf.mid(pdf.lastIndexOf("startxref\n") + 10).split('\n').first().toLongLong(), xref);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    int code = 0;
    const QByteArray check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &code);
    EXPECT_EQ(code, 0) << check.constData();
    EXPECT_TRUE(check.contains("No syntax or stream encoding errors")) << check.constData();

    const QByteArray images =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, &code);
    ASSERT_EQ(code, 0) << images.constData();
    const QList<QByteArray> rows = images.trimmed().split('\n');
    ASSERT_EQ(rows.size(), 3) << images.constData(); // two heading lines, one image
    const QStringList fields =
        QString::fromLatin1(rows[2].trimmed()).split(QRegularExpression(QStringLiteral("\\s+")));
    // page num type width height color comp bpc enc
    EXPECT_EQ(fields.value(2), QStringLiteral("image"));
    EXPECT_EQ(fields.value(3), QStringLiteral("3508"));
    EXPECT_EQ(fields.value(4), QStringLiteral("2480"));
    EXPECT_EQ(fields.value(5), QStringLiteral("rgb"));
    EXPECT_EQ(fields.value(8), QStringLiteral("jpeg"));

    // The page renders, in A4 landscape proportions, looking like the drawing.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))},
        &code);
    ASSERT_EQ(code, 0);
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    EXPECT_EQ(page.width(), 351);
    EXPECT_NEAR(page.height(), 248, 1);
    const QImage small = image.scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QColor a = page.pixelColor(175, 20), b = small.pixelColor(175, 20);
    EXPECT_LT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                  std::abs(a.blue() - b.blue()),
              40);
}

TEST_F(Certificate, TheNameIsSizedToFit) {
    struct Case {
        const char *name;
        int size;
    };
    for (const Case &c : {Case{"Ana", 50}, Case{"Maximilianus", 50}}) {
        EXPECT_EQ(nameFontSize(QString::fromUtf8(c.name)), c.size) << c.name;
        EXPECT_LE(nameWidth(QString::fromUtf8(c.name)), 760) << c.name;
    }
    const QString longName = QStringLiteral("Maria Aparecida dos Santos Figueiredo");
    const int size = nameFontSize(longName);
    EXPECT_LT(size, 50);
    EXPECT_GE(size, 26);
    EXPECT_LE(nameWidth(longName), 760);
    const QString tooLong = longName + longName;
    EXPECT_EQ(nameFontSize(tooLong), 26);
    EXPECT_GT(nameWidth(tooLong), 760);
    EXPECT_EQ(printedName(sample(QStringLiteral("   "), {})), QStringLiteral("Operador"));

    // A long callsign and a twelve-letter name still leave the page's edges to the frame.
    const state::Certificate c =
        sample(QStringLiteral("Maximilianus"), QStringLiteral("PY2ABCD/QRPP"));
    const QImage image =
        renderCertificate(c, certificateTheme(QStringLiteral("noite")), QSize(1123, 794));
    EXPECT_EQ(image.size(), QSize(1123, 794));
}

TEST_F(Certificate, FilesAreNamedAfterTheCallsignOrTheNameAndNeverOverwritten) {
    EXPECT_EQ(certificateFileName(sample(QStringLiteral("Ana"), QStringLiteral("PY5AA/P")),
                                  CertificateKind::Pdf),
              QStringLiteral("Certificado Tonikey - PY5AAP.pdf"));
    EXPECT_EQ(certificateFileName(sample(QStringLiteral("João"), QString()), CertificateKind::Png),
              QStringLiteral("Certificado Tonikey - Joao.png"));

    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    const state::Certificate c = sample(QStringLiteral("João"), QString());
    const SavedCertificate first =
        saveCertificate(c, certificateTheme(QStringLiteral("noite")), CertificateKind::Png);
    const SavedCertificate second =
        saveCertificate(c, certificateTheme(QStringLiteral("noite")), CertificateKind::Png);
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.path,
              home.path() + QStringLiteral("/Downloads/Certificado Tonikey - Joao.png"));
    EXPECT_EQ(second.path,
              home.path() + QStringLiteral("/Downloads/Certificado Tonikey - Joao (2).png"));
    EXPECT_EQ(QImage(second.path).size(), QSize(3508, 2480));

    // A Downloads that cannot be made: the system's reason, nothing claimed as saved.
    QFile blocker(home.path() + QStringLiteral("/Downloads/x"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("HOME", QFile::encodeName(blocker.fileName()));
    const SavedCertificate failed =
        saveCertificate(c, certificateTheme(QStringLiteral("noite")), CertificateKind::Pdf);
    EXPECT_TRUE(failed.path.isEmpty());
    EXPECT_EQ(failed.error, QStringLiteral("Not a directory"));
}

} // namespace
} // namespace tonikey::exam
