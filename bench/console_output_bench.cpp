// What everything written at a terminal costs on its way out: the rows of an
// 80-column console found and broken, and the screen kept for Ctrl-L. The
// worst case is a definition of a megabyte, written in one piece or, as
// std::cout sends single characters, a byte at a time.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "console_rows.h"
#include "kept_screen.h"

namespace {

constexpr size_t kKeptLimit = 64 * 1024;

std::string definition(size_t size, bool multiByte) {
    if (!multiByte) return std::string(size, 'q');
    const std::string pattern = "\xe6\x97\xa5\xe6\x9c\xac" "caf\xc3\xa9 ";  // 日本 café
    std::string text;
    while (text.size() + pattern.size() <= size) text += pattern;
    return text;
}

void writeADefinition(benchmark::State& state) {
    const std::string text = definition(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    const size_t piece = static_cast<size_t>(state.range(2));
    for (auto _ : state) {
        ConsoleRows rows;
        KeptScreen screen;
        size_t sent = 0;
        for (size_t at = 0; at < text.size(); at += piece) {
            const std::string_view bytes = std::string_view(text).substr(at, piece);
            keepWritten(screen, bytes, kKeptLimit);
            sent += withRowBreaks(rows, bytes, true, "\r\n").size();
        }
        benchmark::DoNotOptimize(sent);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(writeADefinition)
    ->Args({1 << 20, 0, 1 << 20})
    ->Args({1 << 20, 1, 1 << 20})
    ->Args({1 << 20, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
