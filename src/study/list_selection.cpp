#include "list_selection.h"

#include <filesystem>
#include <iostream>
#include <sstream>
#include <utility>

#include "case_folding.h"
#include "companion_programs.h"
#include "files.h"
#include "input.h"
#include "list_file.h"
#include "list_folder.h"
#include "list_records.h"
#include "program_file.h"
#include "refusal_hint.h"
#include "screens.h"
#include "terminal.h"

namespace {

const char kDataFile[] = "data.bin";

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// A refused list leaves the vocabulary as it was, so that the study modes
// never see the remains of a refused file.
bool loadAccepted(ChosenList& list) {
    std::optional<Vocabulary> loaded = loadVocabulary(list.path);
    if (!loaded) return false;
    list.vocabulary = std::move(*loaded);
    return true;
}

// A path is at most a few KiB: a longer first line is no remembered list.
constexpr size_t kLongestRememberedPath = 4000;

}  // namespace

// A FIFO would block the open, a device never end: only a regular file is
// read, and only its start, however long it is.
bool readRememberedPath(std::string& path) {
    std::string start;
    if (!readStart(kDataFile, kLongestRememberedPath + 16, start)) return false;
    std::istringstream in(start);
    path = readFirstLine(in);
    path.erase(0, byteOrderMarkLength(path));
    if (path.size() <= kLongestRememberedPath) return true;
    path.clear();
    return false;
}

namespace {

// Returns the answer; at end of input it is 'N'.
char askAboutRememberedList(const std::string& path) {
    showBanner();
    useColour(Colour::Input);
    std::cout << "Program is currently set to read from ";
    useColour(Colour::Notification);
    std::cout << visibleText(path);
    useColour(Colour::Input);
    std::cout << ".\n"
              << "Do you wish to read from a different file? [Y]es [N]o: ";
    char answer = 'N';
    readLetter(answer);
    return answer;
}

// Returns whether the remembered list was loaded and accepted.
bool tryRememberedList(ChosenList& list) {
    char answer = 'N';
    if (readRememberedPath(list.path)) answer = askAboutRememberedList(list.path);
    bool accepted = false;
    if (upperCase(answer) == 'Y') list.path.clear();
    else accepted = loadAccepted(list);
    clearScreen();
    return accepted;
}

// The lists that a name at the prompt can stand for: notes/NAME.txt, NAME
// a word, since the prompt reads one.
std::vector<std::string> listNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(kListFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& file = entry->path();
        const std::string name = file.stem().string();
        if (file.extension() == ".txt" && isRegularFile(file.string()) &&
            name.find_first_of(" \t\n\v\f\r") == std::string::npos)
            names.push_back(name);
    }
    return names;
}

}  // namespace

bool askForListName(std::string& path) {
    std::cout << "Please enter the name of the file you wish to open "
              << "(no spaces): ";
    std::string word;
    completeFrom(listNames);
    const bool read = readWord(word);
    completeFrom(nullptr);
    if (!read) return false;
    path = lettersInCapitals(word) == "EXIT" ? word : listFileOfName(word);
    return true;
}

namespace {

// What a person is told of a list that was not read.
ListSight sightOf(ListRead outcome) {
    switch (outcome) {
    case ListRead::Read: return ListSight::Read;
    case ListRead::Missing: return ListSight::Missing;
    case ListRead::NotRegular: return ListSight::NotRegular;
    case ListRead::Unreadable:
    case ListRead::TooLarge: break;
    }
    return ListSight::Unreadable;
}

// What the refused list's place holds, for the person to be told why.
RefusedList refusedListAt(const std::string& path) {
    RefusedList list;
    list.path = path;
    list.windows = kWindows;
    list.checkCommand = companionCommandHere("brevlin-check");
    std::error_code error;
    const std::string samples = sampleListsBeside(programFile(), kWindows);
    if (std::filesystem::is_directory(samples, error)) list.sampleLists = samples;
    if (path.rfind(std::string(kListFolder) + "/", 0) == 0 && !std::filesystem::is_directory(kListFolder, error))
        list.sight = ListSight::NoNotesFolder;
    else list.sight = sightOf(readListFile(path, list.bytes));
    return list;
}

// False when input ends at the wait for a key.
bool warnAboutRefusedList(std::string& path) {
    showWarningBand(visibleText(path) + " corrupt or missing! ");
    showWarningBand("Please check directory for file and run program again!");
    showWarningBand("NOTE: File must be in same directory as program for program to work properly!");
    showWarningBand("File cannot contain ANY blank lines including at the end of the file.");
    // Only a person reads on: a script sees the four warnings as they always were.
    if (personAtConsole()) showWarningInRows(visibleText(refusalHint(refusedListAt(path))));
    useColour(Colour::System);
    std::cout << std::endl;
    if (!waitForKey()) return false;
    path.clear();
    useColour(Colour::Normal);
    return true;
}

}  // namespace

std::string readFirstLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<ChosenList> selectList() {
    ChosenList list;
    bool accepted = tryRememberedList(list);
    while (!accepted || list.path.empty()) {
        showBanner();
        useColour(Colour::System);
        std::cout << "Type EXIT to quit program\n\n";
        useColour(Colour::Input);
        if (list.path.empty() && !askForListName(list.path)) return std::nullopt;
        if (lettersInCapitals(list.path) == "EXIT") return std::nullopt;
        accepted = loadAccepted(list);
        if (!accepted && !warnAboutRefusedList(list.path)) return std::nullopt;
        clearScreen();
    }
    saveListPath(list.path);
    return list;
}

void saveListPath(const std::string& path) { replaceFile(kDataFile, path, InPlace::FirstLine); }
