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

// The line pasted: plain letters, or Japanese and letters with combining
// marks, where no two ASCII characters stand side by side.
std::string pastedText(size_t size, bool multiByte) {
    if (!multiByte) return std::string(size, 'q');
    const std::string pattern = "\xe6\x97\xa5\xe6\x9c\xac" "e\xcc\x81";  // 日本 and é as e + U+0301
    std::string text;
    while (text.size() + pattern.size() <= size) text += pattern;
    return text;
}

void pasteALine(benchmark::State& state) {
    const std::string pasted = pastedText(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    size_t written = 0;
    for (auto _ : state) {
        LineEditor editor;
        History history;
        editor.utf8 = true;
        startLine(editor, history, 80, 36);
        std::string unfinished;  // a character cut by the end of a read waits for the next
        for (size_t read = 0; read < pasted.size(); read += kReadSize) {
            unfinished.append(pasted, read, kReadSize);
            std::string_view keys = unfinished;
            for (DecodedKey key; !keys.empty() && (key = decodeKey(keys, editor.utf8, true)).length > 0;) {
                applyKey(editor, history, key.key, keys.substr(0, key.length));
                keys.remove_prefix(key.length);
            }
            unfinished = std::string(keys);
            written += refresh(editor).size();
        }
        written += finishLine(editor, history).size();
        benchmark::DoNotOptimize(editor.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["written"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
}
BENCHMARK(pasteALine)->Args({1 << 20, 0})->Args({1 << 20, 1})->Unit(benchmark::kMillisecond);

}  // namespace
