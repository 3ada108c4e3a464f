// The first load of a process against a later load into an empty state.
// The first load also pays for what a process does once (each code of the
// code page it meets for the first time goes through the conversion, and
// the code and memory it uses are new to the process), which a benchmark's
// warm-up hides; so each sample is a fresh process. The benchmark starts
// itself again as a child that goes through the editor's start-up as main()
// does before its first window (the application with its name, icon and
// font, Qt's Korean translation, the picture library and the check of the
// code page), loads a ten-slot demo folder, then loads it into new empty
// states a few more times, and prints the times. Two other kinds of child
// show where the rest goes: one converts every code before its first load
// (what is left of the extra cost there is the fresh process's, not the
// code page's), and a bare one starts nothing before its check of the code
// page, so its first load also pays for Qt's first object of the thread and
// first file access and for heap that no start-up has grown yet.
// Goal: after the start-up, the first load takes at most twice a later one.
// Argument: the number of child processes of each kind (default 21).
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "cp949.h"
#include "demo_game.h"
#include "picture_control.h"
#include "process_runs.h"
#include "save_data_load.h"
#include "toolkit.h"

namespace {

constexpr int kLaterLoads = 5;
// The kinds of child, by the option that starts one.
enum class Kind { Editor, Converted, Bare };
constexpr const char* kKindOption[] = {"--child", "--child-converted", "--child-bare"};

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

// Child: the start-up, the first load, the median of the later ones.
int child(Kind kind, int argc, char** argv) {
    // A processor that was idle runs slowly for a while; 20 ms of
    // arithmetic, which touches nothing a load uses, brings it up to speed
    // before anything is timed.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    for (volatile unsigned x = 0; std::chrono::steady_clock::now() < spinUntil;)
        for (int i = 0; i < 1000; ++i) x = x * 3 + 1;

    const QString folder = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<QApplication> app;
    if (kind != Kind::Bare) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        platform::setUpApplication();
        QString error;
        if (!pictarium::loadPictureClass(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    bool available = false;
    const double check = nanoseconds([&] { available = cp949::available(); });
    if (!available) {
        std::fprintf(stderr, "code page 949 cannot be converted here\n");
        return 1;
    }
    if (kind == Kind::Converted) {
        for (int b = 0; b < 0x80; ++b) cp949::single(uchar(b));
        for (int lead = 0x80; lead < 0x100; ++lead)
            for (int trail = 0; trail < 0x100; ++trail) cp949::pair(uchar(lead), uchar(trail));
    }
    const double first = timedLoad(folder);
    std::vector<double> later;
    for (int i = 0; i < kLaterLoads; ++i) later.push_back(timedLoad(folder));
    std::printf("times %.0f %.0f %.0f\n", check, first, bench::median(later));
    return 0;
}

// Times of the children of one kind, in microseconds.
struct Samples {
    std::vector<double> check, first, later, ratio;

    void run(Kind kind, const QString& folder) {
        const std::vector<std::string> argv = {bench::ownFolder() + "tidewright_bench_first_load",
                                               kKindOption[int(kind)], folder.toStdString()};
        // Qt may have warned on the same stream; the times have a line of
        // their own.
        const std::string output = bench::runProcess(argv).output;
        const std::size_t at = output.find("times ");
        std::istringstream printed(at == std::string::npos ? std::string() : output.substr(at + 6));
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
        std::printf("%-56s %7.1f us, later load %6.1f us: %.2fx\n", what, bench::median(first),
                    bench::median(later), bench::median(ratio));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        for (const Kind kind : {Kind::Editor, Kind::Converted, Kind::Bare})
            if (std::strcmp(argv[1], kKindOption[int(kind)]) == 0) return child(kind, argc, argv);
    const int count = bench::runsFromArguments(argc, argv, 21);

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString folder = dir.path() + u'/';
    QString error;
    if (!fixtures::Write_Demo_Folder(folder, fixtures::All_Slots(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // In turn, so that every kind sees the same machine.
    Samples editor, converted, bare;
    for (int i = 0; i < count; ++i) {
        editor.run(Kind::Editor, folder);
        converted.run(Kind::Converted, folder);
        bare.run(Kind::Bare, folder);
    }
    std::printf("%d fresh processes of each kind; a later load is the median of %d loads into an "
                "empty state in the same process; medians over the processes\n",
                count, kLaterLoads);
    editor.print("first load after the editor's start-up (goal at most 2x)");
    converted.print("the same, every code converted before it");
    bare.print("first load of a bare process");
    std::printf("the start-up check of the conversion, before the first load: %.1f us\n",
                bench::median(editor.check));
    return 0;
}
