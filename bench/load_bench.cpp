// Loading a vocabulary file against the plain cost of reading it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "vocabulary.h"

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

void readOnly(benchmark::State& state) {
    const std::string& path = listFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes;
        char chunk[1 << 16];
        while (in.read(chunk, sizeof chunk), in.gcount() > 0) bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.empty()) state.SkipWithError("list not found");
        benchmark::DoNotOptimize(bytes.data());
    }
}

void loadWholeList(benchmark::State& state) {
    const std::string& path = listFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        StudyState study;
        if (!loadList(study, path)) state.SkipWithError("list refused");
        vocabList.close();
        benchmark::DoNotOptimize(study.terms.data());
    }
}

}  // namespace

// Argument 0: WordNet, 117,659 records; 1: a generated list of 1,000,000.
BENCHMARK(readOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(loadWholeList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
