#include "list_records.h"

#include <algorithm>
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
    // Line by line: a line ends a record once a bar has been seen since the
    // last record ended, and only such a line's bar is searched for.
    const char* const first = text.data();
    const char* const end = first + text.size();
    const char* bar = nullptr;  // the current record's, once seen
    for (const char* line = first; line != end;) {
        const auto* feed = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        const char* const lineEnd = feed != nullptr ? feed : end;
        if (bar == nullptr) bar = static_cast<const char*>(std::memchr(line, '|', static_cast<size_t>(lineEnd - line)));
        if (feed == nullptr) break;
        if (bar != nullptr) {
            ends.push_back(static_cast<size_t>(feed - first));
            bar = nullptr;
        }
        line = feed + 1;
    }
    if (bar == nullptr) return false;
    ends.push_back(text.size());
    return end - bar > 1;  // the last definition is not empty
}

Record recordIn(std::string_view text, size_t start, size_t end) {
    const std::string_view line = text.substr(start, end - start);
    const size_t bar = line.find('|');
    return {line.substr(0, bar), line.substr(bar + 1)};
}
