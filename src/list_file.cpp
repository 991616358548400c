#include "list_file.h"

#include <cstring>

#include "files.h"

namespace {

// Folds every CR LF into a line feed, in place; other CRs stay. Returns the
// new size.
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

// The reading state of one load attempt. The file is read a chunk at a
// time with every CR LF folded into a line feed, and each read with a
// delimiter takes what std::getline would take from the folded bytes.
class RecordReader {
public:
    explicit RecordReader(std::istream& in) : in_(in), chunk_(kChunk + 1, '\0') {}

    void skipByteOrderMark() {
        if (position_ == end_ && !refill()) return;
        position_ += byteOrderMarkLength(position_, static_cast<size_t>(end_ - position_));
    }

    bool endReached = false;
    bool failed = false;

    void readUntil(char delimiter, std::string& buffer) {
        if (endReached || failed) {
            failed = true;  // the buffer keeps what it held
            return;
        }
        buffer.clear();
        bool tookCharacter = false;
        for (;;) {
            if (position_ == end_ && !refill()) {
                endReached = true;
                failed = !tookCharacter;  // took neither a character nor the delimiter
                return;
            }
            const auto left = static_cast<size_t>(end_ - position_);
            const auto* stop = static_cast<const char*>(std::memchr(position_, delimiter, left));
            const char* until = stop != nullptr ? stop : end_;
            tookCharacter = tookCharacter || until != position_;
            buffer.append(position_, until);
            position_ = until;
            if (stop != nullptr) {
                ++position_;
                return;
            }
        }
    }

private:
    static constexpr size_t kChunk = 1 << 16;

    // Makes the next folded chunk current; false at the end of the file.
    bool refill() {
        for (;;) {
            const size_t carried = holdingCr_ ? 1 : 0;
            chunk_[0] = '\r';
            in_.read(&chunk_[carried], static_cast<std::streamsize>(kChunk));
            const auto got = static_cast<size_t>(in_.gcount());
            size_t size = foldLineEnds(&chunk_[0], carried + got);
            // A CR at the end of a chunk waits to see whether a line feed follows.
            holdingCr_ = got == kChunk && size > 0 && chunk_[size - 1] == '\r';
            if (holdingCr_) --size;
            if (size > 0) {
                position_ = chunk_.data();
                end_ = position_ + size;
                return true;
            }
            if (got < kChunk) return false;
        }
    }

    std::istream& in_;
    std::string chunk_;
    const char* position_ = nullptr;
    const char* end_ = nullptr;
    bool holdingCr_ = false;
};

}  // namespace

size_t byteOrderMarkLength(const char* bytes, size_t size) {
    static const char kMark[] = "\xEF\xBB\xBF";
    const size_t length = sizeof kMark - 1;
    return size >= length && std::memcmp(bytes, kMark, length) == 0 ? length : 0;
}

bool readRecords(StudyState& state, std::istream& in) {
    RecordReader reader(in);
    reader.skipByteOrderMark();
    while (!reader.endReached && !reader.failed) {
        reader.readUntil('|', state.tempTerm);
        reader.readUntil('\n', state.tempDef);
        state.terms.push_back(state.tempTerm);
        state.definitions.push_back(state.tempDef);
    }
    return !reader.failed && !in.bad();
}

bool loadList(StudyState& state, const std::string& path) {
    vocabList.clear();
    // A NUL byte would cut the path short and open another file. Anything but
    // a regular file could block the open (a FIFO) or never end (a device).
    if (path.find('\0') != std::string::npos || !isRegularFile(path)) {
        vocabList.setstate(std::ios::failbit);
        return false;
    }
    vocabList.open(path, std::ios::binary);
    return vocabList.is_open() && readRecords(state, vocabList);
}
