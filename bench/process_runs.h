// Whole-process measurements for the benchmarks that compare processes: a
// command is started, its output collected and the finished child's own
// accounting read back (wall time around it, user + system time, peak
// resident memory). Paired runs alternate two commands, A B A B ..., so a
// drift of the machine's speed moves both alike; ratios are taken pair by
// pair and their median reported.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user + system of the child
    long peakKb = 0;        // the child's largest resident set
    std::string output;     // standard output and standard error together
};

// Runs `argv` (argv[0] a path) and waits for it. A command that cannot be
// started, or ends other than with exit status 0, ends this process with
// its output on standard error.
ProcessRun runProcess(const std::vector<std::string>& argv);

// The folder this executable lies in, ends in "/": the benchmarks find the
// programs they start beside themselves.
std::string ownFolder();

double median(std::vector<double> values);

// Runs `a` and `b` in turn `pairs` times after one unrecorded run of each,
// and prints for wall time, CPU time and peak memory the medians of A and
// of B and the median of the pairwise ratios A/B.
struct PairMedians {
    double wall = 0;
    double cpu = 0;
    double peak = 0;
};
PairMedians comparePaired(const char* nameA, const std::vector<std::string>& a,
                          const char* nameB, const std::vector<std::string>& b, int pairs);

// The number of runs from the command line (argv[1]) or `fallback`.
int runsFromArguments(int argc, char** argv, int fallback);

}  // namespace bench
