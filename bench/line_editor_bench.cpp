// A long line pasted at a terminal: the editor takes the keys of each read
// from the terminal and updates the screen once per read.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "key_decoding.h"
#include "line_editor.h"

namespace {

// What a terminal delivers per read.
constexpr size_t kReadSize = 4096;

void pasteALine(benchmark::State& state) {
    const std::string pasted(static_cast<size_t>(state.range(0)), 'q');
    size_t written = 0;
    for (auto _ : state) {
        LineEditor editor;
        editor.utf8 = true;
        startLine(editor, 80, 36);
        for (size_t read = 0; read < pasted.size(); read += kReadSize) {
            std::string_view keys = std::string_view(pasted).substr(read, kReadSize);
            while (!keys.empty()) {
                const DecodedKey key = decodeKey(keys, editor.utf8, true);
                applyKey(editor, key.key, keys.substr(0, key.length));
                keys.remove_prefix(key.length);
            }
            written += refresh(editor).size();
        }
        written += finishLine(editor).size();
        benchmark::DoNotOptimize(editor.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["written"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
}
BENCHMARK(pasteALine)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
