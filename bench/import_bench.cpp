// Importing the worst shapes a stranger's file can take against a plain
// tab-separated list of the same size: every reader linear in its input.
// Compare each shape's time with importPlainTsv at the same size.
#include <benchmark/benchmark.h>

#include <string>

#include "import.h"

namespace {

// A plain list of about size bytes: "termN<tab>definition N" lines.
std::string plainTsv(size_t size) {
    std::string bytes;
    for (size_t record = 0; bytes.size() < size; ++record)
        bytes += "term" + std::to_string(record) + "\tdefinition " + std::to_string(record) + "\n";
    return bytes;
}

// Three columns, the second empty in two rows of three: the rows with text
// imported, the others told in one finding.
std::string mostlyEmptyColumn(size_t size) {
    std::string bytes;
    for (size_t record = 0; bytes.size() < size; ++record)
        bytes += "term" + std::to_string(record) + (record % 3 == 0 ? "\tdefinition\t" : "\t\t") + "other " +
                 std::to_string(record) + "\n";
    return bytes;
}

// One record whose definition is size bytes of filler, after a head.
std::string oneField(const std::string& head, char filler, size_t size) {
    return head + "term\t" + std::string(size, filler) + "x\n";
}

// An Anki note of size bytes of cloze deletions opened and never closed.
std::string unclosedClozes(size_t size) {
    std::string bytes = "#separator:tab\n";
    while (bytes.size() < size) bytes += "{{c1::";
    return bytes + "\tx\n";
}

// A field of size bytes of sound and image references opened and never
// closed, in plain tab-separated text, where they are removed too.
std::string unclosedMedia(size_t size) {
    std::string bytes = "term\t";
    while (bytes.size() < size) bytes += "[sound:<img ";
    return bytes + "x\n";
}

std::string shape(int which, size_t size) {
    switch (which) {
    case 0: return plainTsv(size);
    case 1: return oneField("#html:true\n", '<', size);  // < never closed
    case 2: return oneField("#html:true\n", '&', size);  // & never closed
    case 3: return oneField("", ' ', size);              // blanks before the definition
    case 5: return mostlyEmptyColumn(size);
    case 6: return unclosedClozes(size);
    case 7: return unclosedMedia(size);
    default: return oneField("", 'x', size);             // one long field
    }
}

void importShape(benchmark::State& state, int which) {
    const std::string bytes = shape(which, static_cast<size_t>(state.range(0)));
    ImportOptions options;
    options.format = which == 1 || which == 2 ? Format::Anki : Format::Tsv;
    for (auto _ : state) {
        const Imported imported = importList(bytes, options);
        if (imported.records == 0) state.SkipWithError("nothing imported");
        benchmark::DoNotOptimize(imported.list.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void importPlainTsv(benchmark::State& state) { importShape(state, 0); }
void importUnclosedTags(benchmark::State& state) { importShape(state, 1); }
void importUnclosedReferences(benchmark::State& state) { importShape(state, 2); }
void importLeadingBlanks(benchmark::State& state) { importShape(state, 3); }
void importOneLongField(benchmark::State& state) { importShape(state, 4); }
void importMostlyEmptyColumn(benchmark::State& state) { importShape(state, 5); }
void importUnclosedClozes(benchmark::State& state) { importShape(state, 6); }
void importUnclosedMedia(benchmark::State& state) { importShape(state, 7); }

}  // namespace

BENCHMARK(importPlainTsv)->Arg(2 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importUnclosedTags)->Arg(2 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importUnclosedReferences)->Arg(2 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importLeadingBlanks)->Arg(2 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importUnclosedClozes)->Arg(2 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importUnclosedMedia)->Arg(2 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importOneLongField)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(importMostlyEmptyColumn)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
