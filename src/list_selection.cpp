/*
 * Settles which list is studied: the path remembered in data.bin is tried first, then names are
 * asked for until loadList accepts one, and the accepted path is written back. An empty
 * state.filename is the signal between the steps that a name must be asked for.
 */
#include "list_selection.h"

#include <cstdlib>
#include <iostream>

#include "case_folding.h"
#include "files.h"
#include "input.h"
#include "terminal.h"
#include "list_file.h"
#include "screens.h"

namespace {

const char kDataFile[] = "data.bin";

// A load attempt whose entries stay only if the file is accepted, so that the
// study modes never see the remains of a refused file.
bool loadAccepted(StudyState& state) {
    // Both vectors are cut back to this one count, so they must be equally long on entry. With 5
    // entries before and 3 read from a refused file, 8 shrink to 5 again.
    const size_t before = state.terms.size();
    const bool accepted = loadList(state, state.filename);
    if (!accepted) {
        state.terms.resize(before);
        state.definitions.resize(before);
    }
    return accepted;
}

[[noreturn]] void endBeforeListChosen() { std::exit(0); }

// Returns false when data.bin is missing, cannot be read, or is no regular
// file (a FIFO would block the open, a device never end).
bool readRememberedPath(std::string& path) {
    if (!isRegularFile(kDataFile)) return false;
    iBinData.open(kDataFile, std::ios::binary);
    if (!iBinData.is_open()) return false;
    path = readFirstLine(iBinData);
    // An empty file sets failbit but not badbit, so it gives an empty path and still counts as
    // read.
    if (iBinData.bad()) {
        path.clear();
        return false;
    }
    // Left in place, the mark's three bytes would become part of the file name.
    path.erase(0, byteOrderMarkLength(path.data(), path.size()));
    return true;
}

void askAboutRememberedList(StudyState& state) {
    getHeader();
    console.setBlockInput();
    std::cout << "Program is currently set to read from ";
    console.setBlockNotification();
    std::cout << visibleText(state.filename);
    console.setBlockInput();
    std::cout << ".\n"
              << "Do you wish to read from a different file? [Y]es [N]o: ";
    readLetter(state.getFile);  // at end of input the answer stays 'N'
}

// Returns whether the remembered list was loaded and accepted.
bool tryRememberedList(StudyState& state) {
    // Without a remembered path no question is asked, and the load is tried with filename as it
    // stands.
    if (readRememberedPath(state.filename)) askAboutRememberedList(state);
    bool accepted = false;
    if (upperCase(state.getFile) == 'Y') {
        state.filename.clear();
    } else {
        accepted = loadAccepted(state);
        vocabList.close();
    }
    iBinData.close();
    // A line without a line feed leaves eofbit set, and closing a stream that was never opened
    // sets failbit; both are dropped here.
    iBinData.clear();
    clearScreen();
    return accepted;
}

void askForListName(StudyState& state) {
    std::cout << "Please enter the name of the file you wish to open "
              << "(no spaces): ";
    std::string word;
    if (!readWord(word)) endBeforeListChosen();
    // "german" becomes "notes/german.txt", while EXIT stays bare so that the comparison in
    // selectList still matches it.
    state.filename = sUpper(word) == "EXIT" ? word : "notes/" + word + ".txt";
}

void warnAboutRefusedList(StudyState& state) {
    console.setLineWarning(visibleText(state.filename) + " corrupt or missing! ");
    console.setLineWarning("Please check directory for file and run program again!");
    console.setLineWarning("NOTE: File must be in same directory as program for program to work properly!");
    console.setLineWarning("File cannot contain ANY blank lines including at the end of the file.");
    console.setBlockSystem();
    std::cout << std::endl;
    if (!waitForKey()) endBeforeListChosen();
    // Makes the next round of selectList ask for a name instead of trying the refused path again.
    state.filename.clear();
    vocabList.clear();
    console.setBlockNormal();
}

}  // namespace

std::string readFirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    // eof means no line feed was found, so a CR at the end belongs to the text: "a\r\n" gives "a",
    // but "a\r" stays as it is.
    if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void selectList(StudyState& state) {
    bool accepted = tryRememberedList(state);
    while (!accepted || state.filename.empty()) {
        getHeader();
        console.setBlockSystem();
        std::cout << "Type EXIT to quit program\n\n";
        console.setBlockInput();
        // A remembered path that was refused is still set in the first round, so it is loaded once
        // more and this time the warning is shown.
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
    replaceFileThrough(kDataFile, [&state](const std::string& newPath) {
        oBinData.open(newPath, std::ios::binary | std::ios::trunc);
        oBinData << state.filename;
        oBinData.close();
        // Read after close, which flushes the buffer and may be the first to fail; the clear below
        // keeps a failure from sticking to the shared stream.
        const bool written = !oBinData.fail();
        oBinData.clear();
        return written;
    });
}
