#include "vocabulary.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "study.h"
#include "terminal.h"
#include "whiteboard.h"

namespace {

const char kDataFile[] = "data.bin";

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

// A load attempt whose entries stay only if the file is accepted, so that the
// study modes never see the remains of a refused file.
bool loadAccepted(StudyState& state) {
    const size_t before = state.terms.size();
    const bool accepted = loadList(state, state.filename);
    if (!accepted) {
        state.terms.resize(before);
        state.definitions.resize(before);
    }
    return accepted;
}

[[noreturn]] void endBeforeListChosen() { std::exit(0); }

// Returns false when data.bin cannot be opened or read.
bool readRememberedPath(std::string& path) {
    iBinData.open(kDataFile, std::ios::binary);
    if (!iBinData.is_open()) return false;
    path = readFirstLine(iBinData);
    if (!iBinData.bad()) return true;
    path.clear();  // unreadable, for instance a directory
    return false;
}

void askAboutRememberedList(StudyState& state) {
    getHeader();
    console.setBlockInput();
    std::cout << "Program is currently set to read from ";
    console.setBlockNotification();
    std::cout << state.filename;
    console.setBlockInput();
    std::cout << ".\n"
              << "Do you wish to read from a different file? [Y]es [N]o: ";
    std::cin >> state.getFile;  // at end of input the answer stays 'N'
}

// Returns whether the remembered list was loaded and accepted.
bool tryRememberedList(StudyState& state) {
    if (readRememberedPath(state.filename)) askAboutRememberedList(state);
    bool accepted = false;
    if (upperCase(state.getFile) == 'Y') {
        state.filename.clear();
    } else {
        accepted = loadAccepted(state);
        vocabList.close();
    }
    iBinData.close();
    iBinData.clear();
    clearScreen();
    return accepted;
}

void askForListName(StudyState& state) {
    std::cout << "Please enter the name of the file you wish to open "
              << "(no spaces): ";
    std::string word;
    if (!(std::cin >> word)) endBeforeListChosen();
    state.filename = sUpper(word) == "EXIT" ? word : "notes/" + word + ".txt";
}

void warnAboutRefusedList(StudyState& state) {
    console.setLineWarning(state.filename + " corrupt or missing! ");
    console.setLineWarning("Please check directory for file and run program again!");
    console.setLineWarning("NOTE: File must be in same directory as program for program to work properly!");
    console.setLineWarning("File cannot contain ANY blank lines including at the end of the file.");
    console.setBlockSystem();
    std::cout << std::endl;
    if (!waitForKey()) endBeforeListChosen();
    state.filename.clear();
    vocabList.clear();
    console.setBlockNormal();
}

}  // namespace

std::string readFirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool loadList(StudyState& state, const std::string& path) {
    vocabList.clear();
    // A NUL byte would cut the path short and open another file.
    if (path.find('\0') != std::string::npos) {
        vocabList.setstate(std::ios::failbit);
        return false;
    }
    vocabList.open(path, std::ios::binary);
    if (!vocabList.is_open()) return false;

    RecordReader reader(vocabList);
    while (!reader.endReached && !reader.failed) {
        reader.readUntil('|', state.tempTerm);
        reader.readUntil('\n', state.tempDef);
        state.terms.push_back(state.tempTerm);
        state.definitions.push_back(state.tempDef);
    }
    return !reader.failed && !vocabList.bad();
}

void selectList(StudyState& state) {
    bool accepted = tryRememberedList(state);
    while (!accepted || state.filename.empty()) {
        getHeader();
        console.setBlockSystem();
        std::cout << "Type EXIT to quit program\n\n";
        console.setBlockInput();
        if (state.filename.empty()) askForListName(state);
        if (sUpper(state.filename) == "EXIT") std::exit(0);
        accepted = loadAccepted(state);
        if (!accepted) warnAboutRefusedList(state);
        clearScreen();
        vocabList.close();
    }
    saveListPath(state);
}

void saveListPath(const StudyState& state) {
    oBinData.open(kDataFile, std::ios::binary | std::ios::trunc);
    oBinData << state.filename;
    oBinData.close();
    oBinData.clear();
}
