// The first load of a process against a later load into an empty state.
// The first load also pays for what a process sets up once (the code-page
// conversion and its tables), which a benchmark's warm-up hides; so each
// sample is a fresh process. The benchmark starts itself again as a child
// that loads a ten-slot demo folder once, then loads it into new empty
// states a few more times, and prints both times. A second kind of child
// times building the code-page tables alone, against the same later loads.
// Goal: the first load takes at most twice a later one.
// Argument: the number of child processes of each kind (default 21).
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <sstream>

#include "cp949.h"
#include "demo_game.h"
#include "process_runs.h"
#include "save_data_load.h"

namespace {

constexpr int kLaterLoads = 5;
constexpr char kChildFirstLoad[] = "--first-load";
constexpr char kChildTables[] = "--tables";

template <typename F>
double nanoseconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
}

void loadInto(const QString& folder, mod_public::LoadedState& state) {
    const mod_public::LoadResult r = mod_public::Save_Data_Load(folder, state);
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        std::exit(1);
    }
}

// Child: the first thing timed, then the median of the later loads, each
// into an empty state.
int child(const char* kind, const QString& folder) {
    double first = 0;
    if (std::strcmp(kind, kChildTables) == 0) {
        first = nanoseconds([] {
            if (!cp949::single_table() || !cp949::pair_table()) std::exit(1);
        });
    } else {
        auto state = std::make_unique<mod_public::LoadedState>();
        first = nanoseconds([&] { loadInto(folder, *state); });
    }
    std::vector<double> later;
    for (int i = 0; i < kLaterLoads; ++i) {
        auto state = std::make_unique<mod_public::LoadedState>();
        later.push_back(nanoseconds([&] { loadInto(folder, *state); }));
    }
    std::printf("%.0f %.0f\n", first, bench::median(later));
    return 0;
}

struct Samples {
    std::vector<double> first, later, ratio;

    // One fresh child of `kind`.
    void run(const char* kind, const QString& folder) {
        const std::vector<std::string> argv = {
            bench::ownFolder() + "tidewright_bench_first_load", kind, folder.toStdString()};
        std::istringstream printed(bench::runProcess(argv).output);
        double f = 0, l = 0;
        if (!(printed >> f >> l) || l <= 0) {
            std::fprintf(stderr, "a child printed no times\n");
            std::exit(1);
        }
        first.push_back(f);
        later.push_back(l);
        ratio.push_back(f / l);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], kChildFirstLoad) == 0 ||
                      std::strcmp(argv[1], kChildTables) == 0))
        return child(argv[1], QString::fromLocal8Bit(argv[2]));
    const int count = bench::runsFromArguments(argc, argv, 21);

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString folder = dir.path() + u'/';
    std::vector<int> slot_list(10);
    std::iota(slot_list.begin(), slot_list.end(), 0);
    QString error;
    if (!fixtures::Write_Demo_Folder(folder, slot_list, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // In turn, so that both kinds see the same machine.
    Samples load, tables;
    for (int i = 0; i < count; ++i) {
        load.run(kChildFirstLoad, folder);
        tables.run(kChildTables, folder);
    }
    const auto us = [](const std::vector<double>& v) { return bench::median(v) / 1e3; };
    std::printf("%d fresh processes of each kind; a later load is the median of %d loads into "
                "an empty state in the same process; medians\n",
                count, kLaterLoads);
    std::printf("first load of a process     %9.1f us, later load %9.1f us: %.2fx (goal at most 2x)\n",
                us(load.first), us(load.later), bench::median(load.ratio));
    std::printf("code-page tables, built alone %7.1f us, later load %9.1f us: %.2fx\n",
                us(tables.first), us(tables.later), bench::median(tables.ratio));
    return 0;
}
