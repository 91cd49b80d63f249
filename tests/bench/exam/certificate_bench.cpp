// The certificate's costs at full size (3508 × 2480): drawing, PNG encoding, and JPEG encoding
// with the PDF around it. Run with --benchmark_repetitions=10 for medians.
#include "certificate_fonts.h"
#include "exam/certificate_export.h"
#include "exam/certificate_painter.h"
#include "exam/certificate_pdf.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace tonikey;

state::Certificate sample() {
    state::Certificate c;
    c.id = QStringLiteral("TKY-2025-4YRD-626V");
    c.name = QStringLiteral("João Conceição");
    c.call = QStringLiteral("PU2ABC");
    c.date = QStringLiteral("2025-01-02T13:04:05.678Z");
    c.tx = 0.86;
    c.rx = 0.93;
    c.version = QStringLiteral("0.7.1");
    return c;
}

void BM_Draw(benchmark::State &state) {
    const auto &theme = exam::certificateTheme(QStringLiteral("noite"));
    for (auto _ : state)
        benchmark::DoNotOptimize(exam::renderCertificate(sample(), theme));
}

void BM_EncodePng(benchmark::State &state) {
    const QImage image = exam::renderCertificate(sample(), exam::certificateTheme({}));
    for (auto _ : state)
        benchmark::DoNotOptimize(exam::encodePng(image));
}

void BM_JpegAndPdf(benchmark::State &state) {
    const QImage image = exam::renderCertificate(sample(), exam::certificateTheme({}));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            exam::certificateFile(image, sample(), exam::CertificateKind::Pdf));
}

void BM_WholePdf(benchmark::State &state) {
    const auto &theme = exam::certificateTheme(QStringLiteral("noite"));
    for (auto _ : state) {
        const QImage image = exam::renderCertificate(sample(), theme);
        benchmark::DoNotOptimize(
            exam::certificateFile(image, sample(), exam::CertificateKind::Pdf));
    }
}

BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JpegAndPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholePdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    addCertificateFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
