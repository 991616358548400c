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

bool findRecordEnds(std::string_view text, std::vector<size_t>& ends) {
    ends.clear();
    // Counted first so that the ends take one allocation of the size they
    // need: growing a vector of millions would hold twice as much for a while.
    ends.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) return false;
        const size_t feed = text.find('\n', bar + 1);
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
