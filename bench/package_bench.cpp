// Importing an Anki package of 100,000 notes (the current layout: zstd,
// schema 18), against importing the same records as tab-separated text.
#include <benchmark/benchmark.h>

#include <string>

#include "anki_packages.h"
#include "import.h"
#include "temporary_folder.h"

namespace {

constexpr int kNotes = 100000;

PackageContents hundredThousandNotes() {
    PackageContents contents{{basicType()}, {{1, "Default"}}, {}, {}};
    // The definitions carry bold tags here and none in tabSeparated(), so the package's time
    // includes what the importer does with markup.
    for (int n = 0; n < kNotes; ++n)
        contents.notes.push_back(
            {1, {"term " + std::to_string(n), "the <b>definition</b> of term " + std::to_string(n)}, 1, 1});
    return contents;
}

const std::string& packageBytes() {
    // Built at the first call, which importAnkiPackage makes before its timed loop starts, so
    // writing the package is not measured. The static keeps the bytes for later runs of the same
    // benchmark.
    static const std::string bytes = [] {
        const TemporaryFolder folder;
        return fileBytes(writeAnkiPackage(folder.path(), "large.apkg", hundredThousandNotes(),
                                          PackageLayout::Anki21b));
    }();
    return bytes;
}

const std::string& tabSeparated() {
    static const std::string text = [] {
        std::string tsv;
        for (int n = 0; n < kNotes; ++n)
            tsv += "term " + std::to_string(n) + "\tthe definition of term " + std::to_string(n) + "\n";
        return tsv;
    }();
    return text;
}

void importRecords(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        // Both benchmarks import with the same default options, so the input alone sets them
        // apart. A count other than kNotes is reported as an error, lest an import that drops
        // notes pass for a fast one.
        const Imported imported = importList(bytes, ImportOptions{});
        if (imported.records != kNotes) state.SkipWithError("not every note imported");
        benchmark::DoNotOptimize(imported.list.data());
    }
}

void importTabSeparated(benchmark::State& state) { importRecords(state, tabSeparated()); }
void importAnkiPackage(benchmark::State& state) { importRecords(state, packageBytes()); }

BENCHMARK(importTabSeparated)->Unit(benchmark::kMillisecond);
BENCHMARK(importAnkiPackage)->Unit(benchmark::kMillisecond);

}  // namespace
