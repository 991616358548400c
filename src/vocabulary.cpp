#include "vocabulary.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "study.h"
#include "terminal.h"
#include "whiteboard.h"

namespace {

const char kDataFile[] = "data.bin";

// Reads a whole stream; a read error leaves the stream bad.
std::string readAllBytes(std::istream& in) {
    std::string bytes;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) bytes.append(chunk, static_cast<size_t>(in.gcount()));
    return bytes;
}

// The reading state of one load attempt over the file's bytes. Each read with
// a delimiter behaves as std::getline would on the file.
struct RecordReader {
    const char* position;
    const char* end;
    bool endReached = false;
    bool failed = false;

    void readUntil(char delimiter, std::string& buffer) {
        if (endReached || failed) {
            failed = true;  // the buffer keeps what it held
            return;
        }
        const auto left = static_cast<size_t>(end - position);
        const auto* stop = static_cast<const char*>(std::memchr(position, delimiter, left));
        if (stop != nullptr) {
            buffer.assign(position, stop);
            position = stop + 1;
            return;
        }
        failed = position == end;  // took neither a character nor the delimiter
        buffer.assign(position, end);
        position = end;
        endReached = true;
    }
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

void foldLineEnds(std::string& bytes) {
    char* const begin = &bytes[0];
    char* const end = begin + bytes.size();
    char* cr = static_cast<char*>(std::memchr(begin, '\r', bytes.size()));
    if (cr == nullptr) return;
    char* out = cr;
    for (const char* in = cr; in != end; ++in) {
        if (*in == '\r' && in + 1 != end && in[1] == '\n') continue;
        *out++ = *in;
    }
    bytes.resize(static_cast<size_t>(out - begin));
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
    std::string bytes = readAllBytes(vocabList);
    if (vocabList.bad()) return false;
    foldLineEnds(bytes);

    RecordReader reader{bytes.data(), bytes.data() + bytes.size()};
    while (!reader.endReached && !reader.failed) {
        reader.readUntil('|', state.tempTerm);
        reader.readUntil('\n', state.tempDef);
        state.terms.push_back(state.tempTerm);
        state.definitions.push_back(state.tempDef);
    }
    return !reader.failed;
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
