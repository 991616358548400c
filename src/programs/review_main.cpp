// brevlin-review: spaced repetition on Brevlin's lists. Each card is asked
// when FSRS says, on Brevlin's own screens; progress is kept in SQLite.
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_set>

#include "anki_history.h"
#include "case_folding.h"
#include "command_words.h"
#include "companion_programs.h"
#include "database_place.h"
#include "files.h"
#include "input.h"
#include "leeches.h"
#include "list_check.h"
#include "list_file.h"
#include "local_time.h"
#include "optimization.h"
#include "list_folder.h"
#include "list_records.h"
#include "list_selection.h"
#include "log_folder.h"
#include "program_file.h"
#include "program_info.h"
#include "review_colours.h"
#include "review_options.h"
#include "review_session.h"
#include "review_stats.h"
#include "screens.h"
#include "standard_output.h"
#include "store.h"
#include "terminal.h"
#include "written_file.h"

namespace {

enum ExitStatus { kDone = 0, kFailed = 1 };

const char kProgram[] = "brevlin-review";
const char kUsage[] = "usage: brevlin-review [OPTIONS] [LIST]\n";
const char kHelpStart[] =
    "Reviews a Brevlin list by spaced repetition (FSRS-6): each word is asked when it\n"
    "is about to be forgotten. LIST is a name under notes/ (german is\n"
    "notes/german.txt) or a path; without it, the list data.bin names, else asked.\n"
    "\n"
    "  --ask definitions|terms|both  which side of each record is asked (both)\n"
    "  --new N            new cards a day from each list (20)\n"
    "  --retention R      the desired recall when a card falls due (0.9)\n"
    "  --parameters W     FSRS-6's 21 parameters, separated by commas, for this run\n"
    "  --no-fuzz          no spread of intervals: reproducible schedules\n"
    "  --reschedule       with new parameters, move the due days too\n"
    "  --sync DIR         share the review log with other machines through a folder\n"
    "                     a file-sync tool keeps (remembered once given)\n"
    "  --import-anki PACKAGE  merge the review history of an Anki package (.apkg\n"
    "                     with scheduling, .colpkg) for the cards of LIST, the list\n"
    "                     brevlin-import made of it, and end\n";
const char kHelpEnd[] =
    "  --export-log FILE  write the review log as CSV for FSRS's optimiser (- for\n"
    "                     standard output), and end; --force replaces FILE\n"
    "  --stats            show progress (of LIST, else of every card), and end\n"
    "  --optimize         fit the parameters to the review log (of LIST, else of\n"
    "                     every card), keep them if better, advise a retention; end\n"
    "  --leech-after N    set aside cards forgotten N times, leeches (8; 0: never)\n"
    "  --leeches          list the leeches (of LIST, else all) with the wrong answers\n"
    "                     typed, and end\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "A right answer is Good: one of its meanings is enough, and case never counts.\n"
    "A near miss is Hard; another record's answer, or anything else, is Again.\n"
    "After each verdict, press 1 to 4 to rate it Again, Hard, Good or Easy yourself.\n"
    "Exit status: 0 when done, 1 for a refused list or database, 2 for a usage error.\n";

bool isPath(const std::string& list) {
    return list.find('/') != std::string::npos || list.find('\\') != std::string::npos ||
           (list.size() > 4 && list.compare(list.size() - 4, 4, ".txt") == 0);
}

// The list to review: as named, else data.bin's, else asked at Brevlin's
// prompt until a list of that name is there. Empty when input ends first or
// EXIT is typed.
std::string chosenListPath(const std::string& named) {
    if (!named.empty()) return isPath(named) ? named : listFileOfName(named);
    std::string path;
    if (readRememberedPath(path) && !path.empty()) return path;
    showBanner();
    for (;;) {
        useColour(Colour::Input);
        const bool asked = askForListName(path);
        useColour(Colour::Normal);
        if (!asked || lettersInCapitals(path) == "EXIT") return "";
        // The rest of the name's line is no answer to the first question.
        discardLine();
        if (!std::filesystem::exists(std::filesystem::u8path(path))) {
            showBand(kReviewWarningBand, "There is no " + visibleText(path) + "; type another name, or EXIT");
            continue;
        }
        clearScreen();
        return path;
    }
}

// The list at path, read as every program reads lists; a refused one is
// told with its findings, as brevlin-check tells them.
std::optional<Vocabulary> acceptedList(const std::string& path) {
    std::string bytes;
    const ListRead outcome = readListFile(path, bytes);
    if (outcome == ListRead::Read && recordCount(bytes)) return vocabularyFrom(std::move(bytes));
    const std::string shown = shownName(path);
    const auto tell = [&shown](const Finding& finding) { std::cerr << findingLine(shown, finding) << '\n'; };
    std::cerr << shown << ": refused\n";
    if (outcome != ListRead::Read) tell(unreadFinding(outcome));
    else forEachFinding(bytes, tell, {companionCommandHere("brevlin-check"), companionCommandHere("brevlin-import"),
                                      shownText(commandWord(path))});
    return std::nullopt;
}

// A file that is no database of ours, as against one that cannot be written.
bool refusedAsNotOurs(StoreProblem problem) {
    return problem == StoreProblem::NotOurs || problem == StoreProblem::Newer || problem == StoreProblem::Damaged;
}

std::string databasePath(const ReviewOptions& options) {
    return options.database.empty() ? defaultDatabasePath() : options.database;
}

// The help names the database in force, on a row of its own where the
// option's row cannot hold it.
std::string helpText(const ReviewOptions& options) {
    const std::string path = databasePath(options);
    const std::string database = path.empty() ? "none: no HOME or XDG_STATE_HOME" : shownText(path);
    const std::string option = "  --database FILE    the progress database";
    const std::string oneRow = option + " (now " + database + ")";
    const std::string rows = oneRow.size() <= 80 ? oneRow : option + ", now\n" + std::string(21, ' ') + database;
    return kHelpStart + rows + "\n" + kHelpEnd;
}

// The database, opened for the session, or for reading alone where nothing
// is to be answered (statistics, the log).
std::optional<ReviewStore> openedStore(const ReviewOptions& options, bool readingAlone) {
    const std::string path = databasePath(options);
    std::string reason;
    if (path.empty()) reason = "no HOME or XDG_STATE_HOME: give --database FILE";
    else if (makePrivateDatabase(path, options.database.empty(), reason)) {
        StoreFailure failure;
        auto store = readingAlone ? openStoreToRead(path, failure) : openStore(path, failure);
        if (store) return store;
        reason = shownName(path) + ": " + failure.detail +
                 (refusedAsNotOurs(failure.problem) ? " (left as it is)" : "; 0 answers were kept");
    } else {
        reason = shownText(reason);
    }
    std::cerr << kProgram << ": " << reason << '\n';
    return std::nullopt;
}

int storeFailed(const StoreFailure& failure) {
    std::cerr << kProgram << ": the review database cannot be read: " << failure.detail << '\n';
    return kFailed;
}

// The machines whose reviews the merged log holds, once it is shared.
bool machinesShown(ReviewStore& store, StoreFailure& failure) {
    const auto place = logPlace(store, failure);
    const std::vector<MachineSeen> machines = machinesSeen(store, failure);
    std::vector<std::string> files;
    for (const LogFileMark& mark : logFileMarks(store, failure)) files.push_back(mark.name);
    if (!place || failure.problem != StoreProblem::None) return false;
    if (!place->folder.empty() || machines.size() > 1)
        std::cout << shownText(machinesText(machines, place->machine, files));
    return true;
}

int statsShown(ReviewStore& store, const Vocabulary* list, const ReviewOptions& options) {
    StoreFailure failure;
    const Moment now = momentAt(systemClock().unixMilliseconds());
    if (!checked(store, failure) ||
        !showStats(store, list, options.session.sides, options.session.scheduler.retention,
                   options.session.leechAfter, now, failure) ||
        !machinesShown(store, failure))
        return storeFailed(failure);
    return kDone;
}

// The parameters a session or a fit starts from: --parameters, else the
// fit kept in the database, else the defaults.
bool parametersInForce(ReviewStore& store, ReviewOptions& options, StoreFailure& failure) {
    if (options.parametersGiven) return true;
    if (const auto kept = parametersInUse(store, failure)) options.session.scheduler.w = *kept;
    return failure.problem == StoreProblem::None;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::u8path(path), error);
}

// A folder as the database remembers it: absolute, so that it is the same
// folder from wherever the program starts.
std::string resolvedFolder(const std::string& folder) {
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(std::filesystem::u8path(folder)), error);
    return error ? folder : path.u8string();
}

// A database in the sync folder would be copied live, in pieces.
bool refusedInFolder(const std::string& folder, const ReviewOptions& options) {
    if (folder.empty() || !insideFolder(databasePath(options), folder)) return false;
    std::cerr << kProgram << ": " << shownName(databasePath(options)) << " is inside the sync folder "
              << shownName(folder) << ": a sync tool copies a live database in pieces, and answers are lost;"
              << " keep it elsewhere (--database)\n";
    return true;
}

void sayNotes(const std::vector<std::string>& notes) {
    for (const std::string& note : notes) std::cerr << kProgram << ": " << shownText(note) << '\n';
}

// The sync folder: as given, and then remembered, else as remembered; empty
// for none. False when the database fails or lies in the folder.
bool sharedFolder(ReviewStore& store, const ReviewOptions& options, std::string& folder) {
    StoreFailure failure;
    const auto place = logPlace(store, failure);
    if (!place) {
        storeFailed(failure);
        return false;
    }
    folder = options.sync.empty() ? place->folder : resolvedFolder(options.sync);
    if (refusedInFolder(folder, options)) return false;
    if (options.sync.empty() || folder == place->folder || rememberSyncFolder(store, folder, failure)) return true;
    storeFailed(failure);
    return false;
}

// The log's replay with the parameters in force, and the reviews other
// machines have added to the folder, merged. False when the database fails.
bool broughtUpToDate(ReviewStore& store, const std::string& folder, const ReviewOptions& options) {
    StoreFailure failure;
    std::vector<std::string> notes;
    const bool done = replayedForParameters(store, options.session.scheduler, options.reschedule, failure) &&
                      (folder.empty() || syncedWithFolder(store, folder, options.session.scheduler, notes, failure));
    sayNotes(notes);
    if (!done) storeFailed(failure);
    return done;
}

// Each line as the terminal may show it: a word's control bytes in caret notation.
int leechesShown(ReviewStore& store, const Vocabulary* list, const ReviewOptions& options) {
    StoreFailure failure;
    const int leechAfter = options.session.leechAfter;
    const std::vector<Leech> found = leeches(store, leechAfter, failure);
    if (failure.problem != StoreProblem::None) return storeFailed(failure);
    std::istringstream lines(leechesText(found, list, leechAfter));
    for (std::string line; std::getline(lines, line);) std::cout << shownText(line) << '\n';
    return statusAfterOutput(kProgram, kDone);
}

int reviewed(ReviewStore& store, const Vocabulary& list, const ReviewOptions& options, const std::string& folder) {
    SessionSettings settings = options.session;
    if (!folder.empty())
        settings.answerLogged = [&store, &folder] {
            // A file that cannot be written now is written at the session's end, or the next.
            std::string problem;
            StoreFailure failure;
            wroteOwnLog(store, folder, problem, failure);
        };
    const SessionOutcome outcome = runReviewSession(store, list, settings, systemClock());
    switch (outcome.end) {
    case SessionEnd::Done: return broughtUpToDate(store, folder, options) ? kDone : kFailed;
    case SessionEnd::CannotRead: return storeFailed(outcome.failure);
    case SessionEnd::CannotWrite: break;  // said on the screen, with the answers kept
    }
    return kFailed;
}

// Whether file is the database or one of the files SQLite keeps beside it.
bool isDatabaseFile(const std::string& file, const std::string& database) {
    namespace fs = std::filesystem;
    const fs::path named = fs::absolute(fs::u8path(file)).lexically_normal();
    for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
        const fs::path path = fs::u8path(database + companion);
        std::error_code error;
        if (named == fs::absolute(path).lexically_normal() || fs::equivalent(fs::u8path(file), path, error))
            return true;
    }
    return false;
}

// What FSRS's optimiser needs to count the log's days as brevlin-review
// does: the zone and the hour a day starts.
void sayDaysOfTheLog() {
    const std::int64_t now = systemClock().unixMilliseconds() / 1000;
    std::cerr << kProgram << ": the log's days begin at " << kDayStartsAtHour << ":00 in the time zone "
              << shownText(timeZoneName()) << " (UTC" << utcOffsetAt(now)
              << " now): give FSRS's optimiser that zone, and " << kDayStartsAtHour
              << " as the hour the next day starts\n";
}

// Writes the review log to file (- for standard output) as brevlin-import
// writes a list: a new file, renamed into place, never the database, and a
// file that is there only with --force.
int exported(ReviewStore& store, const ReviewOptions& options) {
    const std::string& file = options.exportLog;
    if (file != "-" && isDatabaseFile(file, databasePath(options))) {
        std::cerr << kProgram << ": " << shownName(file) << ": not written: it is the review database\n";
        return kFailed;
    }
    std::ostringstream log;
    StoreFailure failure;
    if (!checked(store, failure) || !exportLog(store, log, failure)) return storeFailed(failure);
    if (file == "-") {
        std::cout << log.str();
        sayDaysOfTheLog();
        return statusAfterOutput(kProgram, kDone);
    }
    const Rewrite written = options.force ? replaceFile(file, log.str()) : createFile(file, log.str());
    if (written == Rewrite::Done) {
        sayDaysOfTheLog();
        return kDone;
    }
    std::cerr << kProgram << ": " << shownName(file) << ": not written: " << whyNotWritten(written, file) << '\n';
    return kFailed;
}

// The cards of a list's questions that have been answered.
std::unordered_set<std::int64_t> cardsOf(ReviewStore& store, const Vocabulary& list, AskedSides sides,
                                         StoreFailure& failure) {
    // The cards found point into stored, which outlives them.
    const StoredByHash stored = storedCardsByWords(store, failure);
    std::unordered_set<std::int64_t> cards;
    for (const StoredCard* card : cardsOfList(list, stored, sides))
        if (card) cards.insert(card->id);
    return cards;
}

int optimized(ReviewStore& store, const Vocabulary* list, const ReviewOptions& options) {
    StoreFailure failure;
    OptimizeRequest request;
    if (list) request.cards = cardsOf(store, *list, options.session.sides, failure);
    if (!checked(store, failure)) return storeFailed(failure);
    request.scheduler = options.session.scheduler;
    request.newPerDay = options.session.newPerDay;
    request.now = systemClock().unixMilliseconds() / 1000;
    std::ostringstream report;
    if (!optimizeParameters(store, request, report, failure)) return storeFailed(failure);
    std::cout << report.str();
    return statusAfterOutput(kProgram, kDone);
}

int review(ReviewOptions options) {
    for (const std::string& note : options.notes) std::cerr << kProgram << ": " << note << '\n';
    if (!options.sync.empty() && !isFolder(options.sync)) {
        std::cerr << kProgram << ": --sync: " << shownName(options.sync) << " is no folder\n";
        return kFailed;
    }
    if (refusedInFolder(options.sync, options)) return kFailed;
    const bool readingAlone = options.stats || options.leeches || !options.exportLog.empty();
    auto store = openedStore(options, readingAlone);
    std::string folder;
    if (!store || !sharedFolder(*store, options, folder)) return kFailed;
    StoreFailure failure;
    if (!parametersInForce(*store, options, failure)) return storeFailed(failure);
    // What is read alone may be of a database this user cannot write: it is
    // then shown as it stands.
    const std::string database = databasePath(options);
    const bool writable = !readingAlone || (placeHolds(database) == PlaceHolds::RegularFile && writableHere(database));
    if (writable && !broughtUpToDate(*store, folder, options)) return kFailed;
    if (!options.exportLog.empty()) return exported(*store, options);
    if (options.stats && options.list.empty()) return statsShown(*store, nullptr, options);
    if (options.optimize && options.list.empty()) return optimized(*store, nullptr, options);
    if (options.leeches && options.list.empty()) return leechesShown(*store, nullptr, options);
    const std::string path = chosenListPath(options.list);
    if (path.empty()) return kDone;  // input ended before a list was named
    const std::optional<Vocabulary> vocabulary = acceptedList(path);
    if (!vocabulary) return kFailed;
    if (options.stats) return statsShown(*store, &*vocabulary, options);
    if (options.optimize) return optimized(*store, &*vocabulary, options);
    if (options.leeches) return leechesShown(*store, &*vocabulary, options);
    if (!options.ankiPackage.empty())
        return importedAnkiHistory(*store, options.ankiPackage, *vocabulary, options.session.scheduler);
    return reviewed(*store, *vocabulary, options, folder);
}

}  // namespace

int main(int argc, char** argv) {
    // First of all, as in brevlin: the console is known before anything is
    // written, and its end puts the terminal back.
    const ConsoleRun console;
    noteProgramArgument(argv[0]);
    std::string problem;
    const auto options = reviewOptionsFrom(argc, argv, problem);
    if (!options) return usageError({kProgram, kUsage, ""}, problem);
    const std::string help = helpText(*options);
    if (const auto answered = answeredInformation({kProgram, kUsage, help.c_str()}, options->help, options->version))
        return statusAfterOutput(kProgram, *answered);
    return review(*options);
}
