// Loading a ten-slot game folder, against only reading its two files whole;
// and the radix conversion of long numbers, against one ten times shorter.
// At the end the ratio of each load to the plain read is printed, and how the
// conversion's time grows with the length of its text.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "demo_game.h"
#include "mod_public.h"
#include "save_data_load.h"

namespace {

QString g_folder;  // a ten-slot demo folder, ends in "/"

void BM_ReadBothFiles(benchmark::State& st) {
    const QString save = g_folder + QString::fromLatin1(layout::kSaveFileName);
    const QString items = g_folder + QString::fromLatin1(layout::kItemFileName);
    for (auto _ : st) {
        QByteArray a, b;
        if (!mod_public::Whole_File_Read(save, a) || !mod_public::Whole_File_Read(items, b))
            st.SkipWithError("cannot read the demo folder");
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_ReadBothFiles);

// The editor's own pattern: each load replaces the one state the windows use.
void BM_SaveDataLoad(benchmark::State& st) {
    auto state = std::make_unique<mod_public::LoadedState>();
    for (auto _ : st) {
        const mod_public::LoadResult r = mod_public::Save_Data_Load(g_folder, *state);
        if (!r.ok) st.SkipWithError(qPrintable(r.error));
        benchmark::DoNotOptimize(state.get());
    }
}
BENCHMARK(BM_SaveDataLoad);

// The first load of a run: every text is new to the state.
void BM_SaveDataLoadIntoEmptyState(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        auto state = std::make_unique<mod_public::LoadedState>();
        st.ResumeTiming();
        const mod_public::LoadResult r = mod_public::Save_Data_Load(g_folder, *state);
        if (!r.ok) st.SkipWithError(qPrintable(r.error));
        benchmark::DoNotOptimize(state.get());
        st.PauseTiming();
        state.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_SaveDataLoadIntoEmptyState);

// Radix_Convert of a decimal text of range(0) digits into base 2.
void BM_RadixConvert(benchmark::State& st) {
    QString text;
    for (int i = 0; i < st.range(0); ++i) text += QChar(u'1' + (i * 7) % 9);
    for (auto _ : st) {
        const QString bits = mod_public::Radix_Convert(text, 10, 2);
        benchmark::DoNotOptimize(bits.constData());
    }
}
BENCHMARK(BM_RadixConvert)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Console output plus the ratio of each benchmark to BM_ReadBothFiles: of
// the medians when repetitions are asked for, else of the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type == Run::RT_Aggregate && !median)) continue;
            const std::string name = r.run_name.function_name +
                                     (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            Timing& t = times_[name];
            if (median || !t.median) t = {r.GetAdjustedRealTime(), median};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = times_.find("BM_ReadBothFiles");
        if (base != times_.end() && base->second.time > 0)
            for (const auto& [name, t] : times_)
                if (name.rfind("BM_SaveDataLoad", 0) == 0)
                    std::printf("%s / BM_ReadBothFiles = %.2fx%s\n", name.c_str(),
                                t.time / base->second.time, t.median ? " (medians)" : "");
        // Ten times the digits: 10x the time is linear, 100x quadratic.
        const auto shorter = times_.find("BM_RadixConvert/20000");
        const auto longer = times_.find("BM_RadixConvert/200000");
        if (shorter != times_.end() && longer != times_.end() && shorter->second.time > 0) {
            const double ratio = longer->second.time / shorter->second.time;
            std::printf("BM_RadixConvert/200000 / BM_RadixConvert/20000 = %.1fx (time grows as n^%.2f)%s\n",
                        ratio, std::log10(ratio), longer->second.median ? " (medians)" : "");
        }
    }

private:
    struct Timing {
        double time = 0;
        bool median = false;
    };
    std::map<std::string, Timing> times_;
};

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    g_folder = dir.path() + u'/';
    QString error;
    if (!fixtures::Write_Demo_Folder(g_folder, fixtures::All_Slots(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
