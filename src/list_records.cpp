#include "list_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

size_t byteOrderMarkLength(std::string_view bytes) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return bytes.substr(0, kMark.size()) == kMark ? kMark.size() : 0;
}

size_t foldLineEnds(char* bytes, size_t size) {
    char* const end = bytes + size;
    char* out = static_cast<char*>(std::memchr(bytes, '\r', size));
    if (out == nullptr) return size;
    for (const char* in = out; in != end; ++in) {
        if (*in == '\r' && in + 1 != end && in[1] == '\n') continue;
        *out++ = *in;
    }
    return static_cast<size_t>(out - bytes);
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// The position of the first byte at or after from, or npos. Most terms are
// short, and a call of memchr costs more than such a search: the first
// words are tested eight bytes at a time, by the test for a zero byte in a
// word, and only a longer search is left to memchr.
size_t findByte(std::string_view text, size_t from, char byte) {
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
    size_t i = from;
    for (const size_t wordsEnd = from + 32; i + 8 <= text.size() && i < wordsEnd; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t differences = word ^ pattern;
        if (((differences - kOnes) & ~differences & kHighs) != 0) break;
    }
    if (i >= text.size()) return std::string_view::npos;
    const char* const found = static_cast<const char*>(std::memchr(text.data() + i, byte, text.size() - i));
    return found == nullptr ? std::string_view::npos : static_cast<size_t>(found - text.data());
}

// Counted in blocks of up to 255 bytes with a byte-sized counter, which the
// compiler turns into vector instructions.
size_t lineFeedCount(std::string_view text) {
    size_t count = 0;
    for (size_t block = 0; block < text.size(); block += 255) {
        const size_t end = std::min(text.size(), block + 255);
        unsigned char inBlock = 0;
        for (size_t i = block; i < end; ++i) inBlock = static_cast<unsigned char>(inBlock + (text[i] == '\n'));
        count += inBlock;
    }
    return count;
}

}  // namespace

bool findRecordEnds(std::string_view text, std::vector<size_t>& ends) {
    ends.clear();
    // Counted first so that the ends take one allocation of the size they
    // need: growing a vector of millions would hold twice as much for a while.
    ends.reserve(lineFeedCount(text) + 1);
    for (size_t start = 0;;) {
        const size_t bar = findByte(text, start, '|');
        if (bar == std::string_view::npos) return false;
        const size_t feed = findByte(text, bar + 1, '\n');
        if (feed == std::string_view::npos) {
            ends.push_back(text.size());
            return text.size() > bar + 1;
        }
        ends.push_back(feed);
        start = feed + 1;
    }
}

Record recordIn(std::string_view text, size_t start, size_t end) {
    const std::string_view line = text.substr(start, end - start);
    const size_t bar = line.find('|');
    return {line.substr(0, bar), line.substr(bar + 1)};
}
