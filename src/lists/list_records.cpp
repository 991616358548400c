#include "list_records.h"

#include <algorithm>
#include <cstring>

#include "utf8.h"

size_t byteOrderMarkLength(std::string_view bytes) {
    const std::string_view mark = kUtf8ByteOrderMark;
    return bytes.substr(0, mark.size()) == mark ? mark.size() : 0;
}

bool LineReader::next(Line& line) {
    if (ended_) return false;
    const char* const first = text_.data() + start_;
    const size_t rest = text_.size() - start_;
    const auto* feed = static_cast<const char*>(rest == 0 ? nullptr : std::memchr(first, '\n', rest));
    if (feed == nullptr) {
        line = {text_.substr(start_), text_.substr(text_.size()), start_};
        ended_ = true;
        return true;
    }
    const auto length = static_cast<size_t>(feed - first);
    const size_t ending = length > 0 && feed[-1] == '\r' ? 2 : 1;
    line = {{first, length + 1 - ending}, {feed + 1 - ending, ending}, start_};
    start_ += length + 1;
    return true;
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

// The reading both the loader and the count make: tells each line, and
// whether it ends a record, to line, and returns whether the bytes are
// accepted. A line ends a record when it holds a bar; the last line must
// hold one with a definition after it.
template <typename LineRead>
bool readRecords(std::string_view bytes, LineRead lineRead) {
    LineReader reader(bytes.substr(byteOrderMarkLength(bytes)));
    Line line;
    while (reader.next(line)) {
        const size_t bar = line.text.find('|');
        if (line.ending.empty()) {
            if (bar == std::string_view::npos || bar + 1 == line.text.size()) return false;
            lineRead(line, true);
            return true;
        }
        lineRead(line, bar != std::string_view::npos);
    }
    return false;  // never reached: the last line has no ending
}

}  // namespace

bool foldRecords(std::string& bytes, std::vector<size_t>& ends) {
    ends.clear();
    // Counted first so that the ends take one allocation of the size they
    // need: growing a vector of millions would hold twice as much for a while.
    ends.reserve(lineFeedCount(bytes) + 1);
    const size_t textStart = byteOrderMarkLength(bytes);
    char* const text = bytes.data() + textStart;
    char* out = text;  // never past the line read, which it folds into place
    const bool accepted = readRecords(bytes, [&](const Line& line, bool endsRecord) {
        if (line.text.data() != out) std::memmove(out, line.text.data(), line.text.size());
        out += line.text.size();
        if (endsRecord) ends.push_back(static_cast<size_t>(out - text));
        if (!line.ending.empty()) *out++ = '\n';
    });
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return accepted;
}

std::optional<size_t> recordCount(std::string_view bytes) {
    size_t records = 0;
    if (!readRecords(bytes, [&records](const Line&, bool endsRecord) { records += endsRecord; })) return std::nullopt;
    return records;
}

Record recordIn(std::string_view text, size_t start, size_t end) {
    const std::string_view line = text.substr(start, end - start);
    const size_t bar = line.find('|');
    return {line.substr(0, bar), line.substr(bar + 1)};
}
