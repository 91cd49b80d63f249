// The interface thread while the certificate screen saves: a 1 ms timer records the longest gap
// between two of its ticks during each of N saves of the PDF (and N of the PNG), beside the time
// each save took. Files go into a temporary home.
//   certificate_stall [N]
#include "state/learner_state.h"
#include "ui/fonts.h"
#include "ui/screens/certificado/certificado_model.h"
#include "ui/shell/app_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tonikey;

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ui::registerFonts();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));

    state::MemoryStorage storage;
    state::LearnerState learner{storage};
    keying::Paddles paddles{[](char, bool) {}};
    ui::AppSession session{learner, &paddles, nullptr};
    state::Certificate c;
    c.id = QStringLiteral("TKY-2025-4YRD-626V");
    c.name = QStringLiteral("João Conceição");
    c.call = QStringLiteral("PU2ABC");
    c.date = QStringLiteral("2025-01-02T13:04:05.678Z");
    c.tx = 0.86;
    c.rx = 0.93;
    c.version = QStringLiteral("0.7.1");
    state::issueCertificate(session.examStore(), c);
    ui::CertificadoModel model(session);
    model.waitForWork(); // the first preview

    for (const bool pdf : {true, false}) {
        std::vector<double> totals;
        double worstGap = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            QElapsedTimer tick;
            double gap = 0;
            QTimer ticker;
            ticker.setInterval(1);
            QObject::connect(&ticker, &QTimer::timeout, [&] {
                gap = std::max(gap, tick.nsecsElapsed() / 1e6);
                tick.restart();
            });
            QEventLoop loop;
            QObject::connect(&model, &ui::CertificadoModel::savingChanged, &loop, [&] {
                if (model.saving() == ui::CertificadoModel::Saving::None)
                    loop.quit();
            });
            clock.start();
            tick.start();
            ticker.start();
            pdf ? model.savePdf() : model.savePng();
            loop.exec();
            ticker.stop();
            totals.push_back(clock.nsecsElapsed() / 1e6);
            worstGap = std::max(worstGap, gap);
            if (!model.errorNotice().isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(model.errorNotice()));
                return 1;
            }
        }
        std::sort(totals.begin(), totals.end());
        std::printf("%s: save median %.0f ms (min %.0f, max %.0f) over %d; longest interface "
                    "thread gap %.1f ms\n",
                    pdf ? "PDF" : "PNG", totals[totals.size() / 2], totals.front(), totals.back(),
                    runs, worstGap);
    }
    return 0;
}
