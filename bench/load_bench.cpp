// Loading a vocabulary file against the plain cost of reading it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <optional>
#include <string>

#include "list_check.h"
#include "list_file.h"

namespace {

const std::string kWordNet = BREVLIN_SOURCE_DIR "/../shared/data/wordnet.txt";

// A million records of about 50 bytes, made once.
const std::string& generatedList() {
    static const std::string path = [] {
        const std::string file = "/tmp/brevlin-bench-1m.txt";
        std::ofstream out(file, std::ios::binary);
        for (int r = 0; r < 1000000; ++r)
            out << (r ? "\n" : "") << "term" << r << "|the definition of term number " << r;
        return file;
    }();
    return path;
}

const std::string& listFor(int which) { return which == 0 ? kWordNet : generatedList(); }

// Memory freed by one iteration goes back to the system before the next, so
// that every iteration pays for fresh memory, as a real start-up does.
void releaseFreedMemory(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void readOnly(benchmark::State& state) {
    const std::string& path = listFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        releaseFreedMemory(state);
        std::ifstream in(path, std::ios::binary);
        std::string bytes(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
        in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty()) state.SkipWithError("list not found");
        benchmark::DoNotOptimize(bytes.data());
    }
}

void loadWholeList(benchmark::State& state) {
    const std::string& path = listFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        releaseFreedMemory(state);
        const std::optional<Vocabulary> vocabulary = loadVocabulary(path);
        if (!vocabulary) state.SkipWithError("list refused");
        benchmark::DoNotOptimize(vocabulary);
    }
}

// What brevlin-check does with a list it reads: every finding, the search
// for repeated terms included.
void checkWholeList(benchmark::State& state) {
    const std::string& path = listFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        releaseFreedMemory(state);
        std::string bytes;
        if (readListFile(path, bytes) != ListRead::Read) state.SkipWithError("list not read");
        size_t findings = 0;
        forEachFinding(bytes, [&findings](const Finding&) { ++findings; });
        benchmark::DoNotOptimize(findings);
    }
}

}  // namespace

// Argument 0: WordNet, 117,659 records; 1: a generated list of 1,000,000.
BENCHMARK(readOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(loadWholeList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(checkWholeList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
