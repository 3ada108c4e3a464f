// Loading a ten-slot game folder, against only reading its two files whole.
// At the end the ratio of each load to the plain read is printed.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>

#include "demo_game.h"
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

// Console output plus the ratio of each benchmark to BM_ReadBothFiles: of
// the medians when repetitions are asked for, else of the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type == Run::RT_Aggregate && !median)) continue;
            Timing& t = times_[r.run_name.function_name];
            if (median || !t.median) t = {r.GetAdjustedRealTime(), median};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = times_.find("BM_ReadBothFiles");
        if (base == times_.end() || base->second.time <= 0) return;
        for (const auto& [name, t] : times_)
            if (name != base->first)
                std::printf("%s / BM_ReadBothFiles = %.2fx%s\n", name.c_str(),
                            t.time / base->second.time, t.median ? " (medians)" : "");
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
    std::vector<int> slot_list(10);
    std::iota(slot_list.begin(), slot_list.end(), 0);
    QString error;
    if (!fixtures::Write_Demo_Folder(g_folder, slot_list, &error)) {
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
