/*
 * Starts commands as child processes, measures them and reduces repeated runs to medians.
 * comparePaired runs one child at a time through runProcess and collects the figures in one series
 * per quantity. A failed run goes to giveUp, which ends this process, so callers only receive
 * results of successful runs.
 */
#include "process_runs.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {
namespace {

[[noreturn]] void giveUp(const std::vector<std::string>& argv, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", argv.empty() ? "" : argv[0].c_str(), why.c_str());
    std::exit(1);
}

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

}  // namespace

ProcessRun runProcess(const std::vector<std::string>& argv) {
    // The pointers lead into argv's own strings, and the list needs a closing null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) giveUp(argv, std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order added, so the write end is copied onto both
    // streams before its original is closed.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read never reports end of file and the loop below would
    // not finish.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        // posix_spawn returns its error number; it does not report through errno.
        giveUp(argv, std::strerror(spawned));
    }
    char buffer[4096];
    // Draining the pipe before waiting keeps a child with much output from blocking on a full
    // pipe.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) run.output.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR) break;
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports this child's usage; RUSAGE_CHILDREN would give the largest peak of all
    // children reaped so far.
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) giveUp(argv, std::strerror(errno));
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakKb = usage.ru_maxrss;  // kB on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        giveUp(argv, "failed; its output:\n" + run.output);
    return run;
}

std::string ownFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) giveUp({}, "cannot find this executable's folder");
    // readlink adds no terminating null, so the length comes from n. "/opt/b/x" then yields
    // "/opt/b/".
    std::string self(path, size_t(n));
    return self.substr(0, self.rfind('/') + 1);
}

// Sorts its own copy, leaving the caller's order alone. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

PairMedians comparePaired(const char* nameA, const std::vector<std::string>& a,
                          const char* nameB, const std::vector<std::string>& b, int pairs) {
    // These runs take the cost of first reading the programs from disk, which would otherwise fall
    // on the first pair.
    runProcess(a);
    runProcess(b);
    struct Series {
        std::vector<double> a, b, ratio;
    } wall, cpu, peak;
    const auto add = [](Series& s, double x, double y) {
        s.a.push_back(x);
        s.b.push_back(y);
        // A zero divisor is recorded as ratio 0, which keeps infinity and NaN out of the sort.
        s.ratio.push_back(y > 0 ? x / y : 0);
    };
    for (int i = 0; i < pairs; ++i) {
        const ProcessRun ra = runProcess(a);
        const ProcessRun rb = runProcess(b);
        add(wall, ra.wallSeconds * 1e3, rb.wallSeconds * 1e3);
        add(cpu, ra.cpuSeconds * 1e3, rb.cpuSeconds * 1e3);
        add(peak, double(ra.peakKb), double(rb.peakKb));
    }
    std::printf("%d pairs, whole processes, medians\n", pairs);
    std::printf("%-12s %14s %14s %10s\n", "", nameA, nameB, "A/B");
    const auto row = [](const char* what, const char* unit, const Series& s) {
        std::printf("%-12s %11.1f %-2s %11.1f %-2s %9.3fx\n", what, median(s.a), unit, median(s.b),
                    unit, median(s.ratio));
    };
    row("wall", "ms", wall);
    row("cpu", "ms", cpu);
    row("peak RSS", "kB", peak);
    // Not the ratio of the printed medians: pairs 2/1, 3/3 and 10/4 give 2, while their medians
    // give 3/3 = 1.
    return {median(wall.ratio), median(cpu.ratio), median(peak.ratio)};
}

int runsFromArguments(int argc, char** argv, int fallback) {
    if (argc < 2) return fallback;
    // atoi gives 0 for text that does not start with a number, so such an argument is refused like
    // 0.
    const int n = std::atoi(argv[1]);
    if (n < 1) {
        std::fprintf(stderr, "usage: %s [number of runs]\n", argv[0]);
        std::exit(2);
    }
    return n;
}

}  // namespace bench
