// Speed of Image_Load: through the component layer (late-bound, by member
// id) and directly through the control's function table, against decoding
// one portrait from the library's embedded data. A call decodes nothing,
// so it should cost a small part of one decode; the dispatch should cost
// little next to the direct call. Prints the two ratios after the run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>

#include "image_loader_interface.h"
#include "picture_control.h"
#include "picture_sets.h"

namespace {

// Where each call alternates: a ship type, then a figurehead.
constexpr int kShipSet = prj_vtx_img::kSetShip;
constexpr int kShipNumber = 7;
constexpr int kFaceSet = prj_vtx_img::kSetFace;
constexpr int kFaceNumber = 4;
// The portrait decoded as the baseline.
constexpr int kPortraitNumber = 7;

struct Bench {
    std::unique_ptr<QWidget> window;
    component::ComponentHost* host = nullptr;
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_ImageLoad(benchmark::State& state) {
    component::ComponentHost* host = bench().host;
    bool ship = true;
    for (auto _ : state) {
        const bool shown = ship ? pictarium::Image_Load(host, kShipSet, kShipNumber)
                                : pictarium::Image_Load(host, kFaceSet, kFaceNumber);
        benchmark::DoNotOptimize(shown);
        ship = !ship;
    }
}
BENCHMARK(BM_ImageLoad);

void BM_DirectCall(benchmark::State& state) {
    auto* control = qobject_cast<prj_vtx_img::ImageLoaderFunctions*>(bench().host->control());
    qint16 shipSet = kShipSet, shipNumber = kShipNumber;
    qint16 faceSet = kFaceSet, faceNumber = kFaceNumber;
    bool ship = true;
    for (auto _ : state) {
        component::VariantBool shown = 0;
        if (ship)
            control->Image_Load(&shipSet, &shipNumber, &shown);
        else
            control->Image_Load(&faceSet, &faceNumber, &shown);
        benchmark::DoNotOptimize(shown);
        ship = !ship;
    }
}
BENCHMARK(BM_DirectCall);

void BM_DecodePicture(benchmark::State& state) {
    QFile file(prj_vtx_img::pictureResource(prj_vtx_img::kSetChar, kPortraitNumber));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("portrait not in the library's resources");
        return;
    }
    const QByteArray data = file.readAll();
    for (auto _ : state) {
        QImage image = QImage::fromData(data, "PNG");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DecodePicture);

// Console output as usual, keeping each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> nsPerCall;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                nsPerCall[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The benchmark runs without a display unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Bench& b = bench();
    b.window = std::make_unique<QWidget>();
    b.window->resize(400, 300);
    b.host = new component::ComponentHost(b.window.get());
    b.host->setGeometry(10, 10, 100, 100);
    QString error;
    pictarium::registerPictureClass();
    if (!b.host->createControl(QString::fromLatin1(pictarium::kClassName), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    b.window->show();
    QApplication::processEvents();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    b.window.reset();

    const auto time = [&](const char* name) {
        const auto it = reporter.nsPerCall.find(name);
        return it == reporter.nsPerCall.end() ? 0.0 : it->second;
    };
    const double load = time("BM_ImageLoad");
    const double direct = time("BM_DirectCall");
    const double decode = time("BM_DecodePicture");
    if (load > 0 && direct > 0 && decode > 0) {
        std::printf("BM_ImageLoad / BM_DecodePicture = %.4f (goal at most 0.1)\n", load / decode);
        std::printf("BM_ImageLoad / BM_DirectCall    = %.2f (goal at most 3)\n", load / direct);
    }
    benchmark::Shutdown();
    return 0;
}
