// A program run as a child process of a benchmark, its peak memory taken by
// GNU time, which it runs under: the rusage of a child forked from the
// benchmark would count the pages of the benchmarks run before it (and, past
// an exec, those of the fork's copy of this process).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

constexpr int kNotFound = 127;  // a child's status when its program is missing

// Runs the program with its standard input from /dev/null, its standard
// output into a file (or nowhere) and its messages nowhere; the child's exit
// status, its peak in the counters (peak_MiB) beside the size of input
// (input_MiB).
int runChild(benchmark::State& state, std::vector<std::string> arguments, const std::string& output,
             const std::string& input);

// The same with its standard output read as it comes: the seconds from the
// start until text appears in it; status is the child's exit status, or -1
// when it ended without writing text.
double secondsUntilOutput(benchmark::State& state, std::vector<std::string> arguments, const std::string& text,
                          const std::string& input, int& status);
