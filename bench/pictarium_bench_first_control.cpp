// What the first picture control costs a process: whole runs of
// pictarium_bench_memory that create one control showing one picture,
// against runs that create none (the same window, the library checked but
// not loaded), in turn. Prints the medians of wall time, CPU time and peak
// resident memory and of their pairwise ratios. Goal: the process with the
// control takes at most 1.3 times the time and the memory of the one
// without. Argument: the number of pairs (default 21).
#include <cstdio>

#include "process_runs.h"

int main(int argc, char** argv) {
    const int pairs = bench::runsFromArguments(argc, argv, 21);
    const std::string program = bench::ownFolder() + "pictarium_bench_memory";
    bench::comparePaired("one control", {program, "1"}, "no control", {program, "0"}, pairs);
    std::printf("goal: at most 1.3x in wall time and in peak RSS\n");
    return 0;
}
