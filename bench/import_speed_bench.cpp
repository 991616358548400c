// brevlin-import against the tools a user would convert a list with
// otherwise: a million tab-separated rows beside awk, a million quoted CSV
// rows beside Python's csv module. Each run is the program started on a
// file and writing the list to a file, the baselines alike, so that
// start-up, reading and writing count on both sides. The counters give each
// run's peak memory (where GNU time is installed) beside its input's size,
// in mebibytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "measured_child.h"

namespace {

constexpr int kRows = 1000000;

// A file of a million rows, made once: each row from its number.
template <typename RowOf>
std::string millionRows(const std::string& path, RowOf rowOf) {
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path + ".part", std::ios::binary);
        for (int row = 0; row < kRows; ++row) out << rowOf(row);
        out.close();
        std::filesystem::rename(path + ".part", path);
    }
    return path;
}

const std::string& tabSeparatedRows() {
    static const std::string path = millionRows("/tmp/brevlin-bench-1m.tsv", [](int row) {
        return "term " + std::to_string(row) + "\tdefinition " + std::to_string(row) + "\n";
    });
    return path;
}

// Both fields quoted, the definition holding the separator.
const std::string& quotedCsvRows() {
    static const std::string path = millionRows("/tmp/brevlin-bench-1m.csv", [](int row) {
        return "\"term " + std::to_string(row) + "\",\"definition, " + std::to_string(row) + "\"\n";
    });
    return path;
}

void runEachIteration(benchmark::State& state, const std::vector<std::string>& arguments, const std::string& output,
                      const std::string& input) {
    for (auto _ : state) {
        const int status = runChild(state, arguments, output, input);
        if (status == kNotFound || status == kNotFound - 1) {
            state.SkipWithError((arguments[0] + " is not installed or cannot run: no baseline").c_str());
            return;
        }
        if (status != 0) {
            state.SkipWithError((arguments[0] + " failed").c_str());
            return;
        }
    }
}

void convertTsvByAwk(benchmark::State& state) {
    const std::string& input = tabSeparatedRows();
    runEachIteration(state, {"awk", "-F\t", "{ print $1 \"|\" $2 }", input}, "/tmp/brevlin-bench-awk.txt", input);
}

void convertTsvByBrevlinImport(benchmark::State& state) {
    const std::string& input = tabSeparatedRows();
    runEachIteration(state, {BREVLIN_IMPORT_PATH, "--force", input, "/tmp/brevlin-bench-tsv.txt"}, "/dev/null",
                     input);
}

void convertCsvByPython(benchmark::State& state) {
    const std::string& input = quotedCsvRows();
    runEachIteration(state,
                     {"python3", "-c",
                      "import csv, sys\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                      "    sys.stdout.write('\\n'.join(r[0] + '|' + r[1] for r in csv.reader(f)))\n",
                      input},
                     "/tmp/brevlin-bench-python.txt", input);
}

void convertCsvByBrevlinImport(benchmark::State& state) {
    const std::string& input = quotedCsvRows();
    runEachIteration(state, {BREVLIN_IMPORT_PATH, "--force", input, "/tmp/brevlin-bench-csv.txt"}, "/dev/null",
                     input);
}

// 20,000 languages declared and 1,000 entries of two: the file's size and
// the import's peak, beside the tab-separated million.
const std::string& kvtmlOfThousandsOfLanguages() {
    static const std::string path = [] {
        const std::string file = "/tmp/brevlin-bench-languages.kvtml";
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>\n";
        for (int language = 0; language < 20000; ++language) out << "<identifier id=\"" << language << "\"/>\n";
        out << "</identifiers><entries>\n";
        for (int entry = 0; entry < 1000; ++entry)
            out << "<entry id=\"" << entry << "\"><translation id=\"0\"><text>w" << entry
                << "</text></translation><translation id=\"1\"><text>t" << entry << "</text></translation></entry>\n";
        out << "</entries></kvtml>\n";
        return file;
    }();
    return path;
}

void convertKvtmlOfManyLanguagesByBrevlinImport(benchmark::State& state) {
    const std::string& input = kvtmlOfThousandsOfLanguages();
    runEachIteration(state, {BREVLIN_IMPORT_PATH, "--force", input, "/tmp/brevlin-bench-languages.txt"}, "/dev/null",
                     input);
}

}  // namespace

BENCHMARK(convertKvtmlOfManyLanguagesByBrevlinImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(convertTsvByAwk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(convertTsvByBrevlinImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(convertCsvByPython)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(convertCsvByBrevlinImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
