// The first load of a process against a later load into an empty state.
// The first load also pays for what a process does once (each code of the
// code page it meets for the first time goes through the conversion, and
// the code and memory it uses are new to the process), which a benchmark's
// warm-up hides; so each sample is a fresh process. The benchmark starts
// itself again as a child that checks the conversion as the editor does at
// start-up, loads a ten-slot demo folder, then loads it into new empty
// states a few more times, and prints the three times. A second kind of
// child converts every code before its first load: what is left of the
// first load's extra cost there is the fresh process's, not the code page's.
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
constexpr char kChild[] = "--child";
constexpr char kChildConverted[] = "--child-converted";

template <typename F>
double nanoseconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
}

// One load into a new empty state.
double timedLoad(const QString& folder) {
    auto state = std::make_unique<mod_public::LoadedState>();
    mod_public::LoadResult r;
    const double ns = nanoseconds([&] { r = mod_public::Save_Data_Load(folder, *state); });
    if (!r.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        std::exit(1);
    }
    return ns;
}

// Child: the start-up check, the first load, the median of the later ones.
int child(bool convertFirst, const QString& folder) {
    // A processor that was idle runs slowly for a while; 20 ms of
    // arithmetic, which touches nothing a load uses, brings it up to speed
    // before anything is timed.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    for (volatile unsigned x = 0; std::chrono::steady_clock::now() < spinUntil;)
        for (int i = 0; i < 1000; ++i) x = x * 3 + 1;

    bool available = false;
    const double check = nanoseconds([&] { available = cp949::available(); });
    if (!available) {
        std::fprintf(stderr, "code page 949 cannot be converted here\n");
        return 1;
    }
    if (convertFirst) {
        for (int b = 0; b < 0x80; ++b) cp949::single(uchar(b));
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail) cp949::pair(uchar(lead), uchar(trail));
    }
    const double first = timedLoad(folder);
    std::vector<double> later;
    for (int i = 0; i < kLaterLoads; ++i) later.push_back(timedLoad(folder));
    std::printf("%.0f %.0f %.0f\n", check, first, bench::median(later));
    return 0;
}

// Times of the children of one kind, in microseconds.
struct Samples {
    std::vector<double> check, first, later, ratio;

    void run(const char* kind, const QString& folder) {
        const std::vector<std::string> argv = {
            bench::ownFolder() + "tidewright_bench_first_load", kind, folder.toStdString()};
        std::istringstream printed(bench::runProcess(argv).output);
        double c = 0, f = 0, l = 0;
        if (!(printed >> c >> f >> l) || l <= 0) {
            std::fprintf(stderr, "a child printed no times\n");
            std::exit(1);
        }
        check.push_back(c / 1e3);
        first.push_back(f / 1e3);
        later.push_back(l / 1e3);
        ratio.push_back(f / l);
    }
    void print(const char* what) const {
        std::printf("%-44s %7.1f us, later load %6.1f us: %.2fx\n", what, bench::median(first),
                    bench::median(later), bench::median(ratio));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], kChild) == 0 || std::strcmp(argv[1], kChildConverted) == 0))
        return child(std::strcmp(argv[1], kChildConverted) == 0, QString::fromLocal8Bit(argv[2]));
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
    Samples plain, converted;
    for (int i = 0; i < count; ++i) {
        plain.run(kChild, folder);
        converted.run(kChildConverted, folder);
    }
    std::printf("%d fresh processes of each kind; a later load is the median of %d loads into an "
                "empty state in the same process; medians over the processes\n",
                count, kLaterLoads);
    plain.print("first load of a process (goal at most 2x)");
    converted.print("first load, every code converted before it");
    std::printf("the start-up check of the conversion, before the first load: %.1f us\n",
                bench::median(plain.check));
    return 0;
}
