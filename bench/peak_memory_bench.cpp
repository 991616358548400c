// Peak memory for a list of five million records: loading it as Brevlin
// does, and checking it with brevlin-check. Each run is a process of its
// own, so that its peak is its own; the counters give it beside the file's
// size, in mebibytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "list_file.h"

namespace {

constexpr double kMebibyte = 1024.0 * 1024.0;

// Five million records of about 22 bytes, the size of a large dictionary.
const std::string& fiveMillionRecords() {
    static const std::string path = [] {
        const std::string file = "/tmp/brevlin-bench-5m.txt";
        std::ofstream out(file, std::ios::binary);
        for (int r = 0; r < 5000000; ++r) out << (r ? "\n" : "") << 't' << 1000000 + r << "|word " << 1000000 + r;
        return file;
    }();
    return path;
}

// Waits for the child and sets the counters from its peak resident size.
void reportPeak(benchmark::State& state, pid_t child) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) {
        state.SkipWithError("the measured process did not end normally");
        return;
    }
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) * 1024.0 / kMebibyte;
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(fiveMillionRecords())) / kMebibyte;
}

void peakMemoryLoading(benchmark::State& state) {
    const std::string& path = fiveMillionRecords();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) _exit(loadVocabulary(path) ? 0 : 1);
        reportPeak(state, child);
    }
}

void peakMemoryChecking(benchmark::State& state) {
    const std::string& path = fiveMillionRecords();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            const int nothing = open("/dev/null", O_WRONLY);
            dup2(nothing, STDOUT_FILENO);
            execl(BREVLIN_CHECK_PATH, "brevlin-check", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        reportPeak(state, child);
    }
}

}  // namespace

BENCHMARK(peakMemoryLoading)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(peakMemoryChecking)->Unit(benchmark::kMillisecond)->Iterations(1);
