#include "log_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "database_place.h"
#include "files.h"

namespace fs = std::filesystem;

namespace {

// Some fifty years of a learner's reviews, several hundred a day; a larger
// file is no log of ours, and would not fit in memory on every machine.
constexpr std::uintmax_t kLargestLog = std::uintmax_t{1} << 30;

fs::path resolved(const std::string& path) {
    std::error_code error;
    const fs::path found = fs::weakly_canonical(fs::absolute(fs::u8path(path)), error);
    return error ? fs::absolute(fs::u8path(path)).lexically_normal() : found;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

// A file of another machine in the folder, and how far it was read before.
struct FileToRead {
    std::string name;
    std::string machine;
    std::uintmax_t size = 0;
    LogFileMark mark;
};

// The other machines' files whose size changed since they were last read.
std::vector<FileToRead> changedFiles(const std::string& folder, const std::string& machine,
                                     const std::vector<LogFileMark>& marks, std::vector<std::string>& notes) {
    std::vector<FileToRead> files;
    std::error_code error;
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().u8string();
        const auto owner = machineOfLogFile(name);
        // A link could lead anywhere: only the folder's own files are read.
        if (!owner || *owner == machine || !entry->is_regular_file(error) || entry->is_symlink(error)) continue;
        const auto size = entry->file_size(error);
        if (error) continue;
        if (size > kLargestLog) {
            notes.push_back(name + " is too large for a review log: passed over");
            continue;
        }
        const auto known = std::find_if(marks.begin(), marks.end(), [&name](const LogFileMark& m) { return m.name == name; });
        LogFileMark mark = known == marks.end() ? LogFileMark{name} : *known;
        if (static_cast<std::uintmax_t>(mark.bytes) == size) continue;
        files.push_back({name, *owner, size, mark});
    }
    if (error) notes.push_back("the sync folder " + folder + " cannot be read: " + error.message());
    return files;
}

// The file's new whole lines, from where it was last read when it has grown
// from there (a file a sync tool replaced by a shorter one is read again
// whole: its lines merged before are known by their numbers).
void readNewLines(const std::string& folder, FileToRead& file, std::vector<MachineReview>& reviews,
                  std::vector<std::string>& notes) {
    std::string bytes;
    if (!readAsOpened(inFolder(folder, file.name), bytes)) return;
    const auto from = static_cast<size_t>(file.mark.bytes);
    const bool grown = from > 0 && from <= bytes.size() && bytes[from - 1] == '\n';
    const LogLines read = logLinesOf(bytes, grown ? file.mark.bytes : 0, grown ? file.mark.lines : 0);
    for (std::int64_t line : read.unreadable)
        notes.push_back(file.name + ", line " + std::to_string(line) + ": not a review, passed over");
    for (const LogLine& line : read.lines) reviews.push_back({file.machine, line});
    file.mark.bytes = read.endsAt;
    file.mark.lines = read.lineCount;
}

}  // namespace

bool insideFolder(const std::string& database, const std::string& folder) {
    const fs::path relative = resolved(database).lexically_relative(resolved(folder));
    return !relative.empty() && *relative.begin() != "..";
}

bool wroteOwnLog(ReviewStore& store, const std::string& folder, std::string& problem, StoreFailure& failure) {
    const auto place = logPlace(store, failure);
    if (!place) return false;
    const std::vector<LogLine> lines = ownLinesToWrite(store, failure);
    if (failure.problem != StoreProblem::None) return false;
    if (lines.empty()) return true;
    std::string bytes;
    for (const LogLine& line : lines) bytes += logLineText(line);
    const std::string name = logFileName(place->machine, hostName());
    if (!appendLines(inFolder(folder, name), bytes)) {
        problem = "the sync folder's " + name + " cannot be written: the reviews are written there next time";
        return false;
    }
    return noteOwnLinesWritten(store, lines.back().sequence, failure);
}

bool syncedWithFolder(ReviewStore& store, const std::string& folder, const SchedulerSettings& settings,
                      std::vector<std::string>& notes, StoreFailure& failure) {
    std::string problem;
    if (!wroteOwnLog(store, folder, problem, failure) && failure.problem != StoreProblem::None) return false;
    if (!problem.empty()) notes.push_back(problem);
    const auto place = logPlace(store, failure);
    const std::vector<LogFileMark> marks = logFileMarks(store, failure);
    if (!place || failure.problem != StoreProblem::None) return false;
    std::vector<FileToRead> files = changedFiles(folder, place->machine, marks, notes);
    if (files.empty()) return true;
    std::vector<MachineReview> reviews;
    std::vector<LogFileMark> read;
    for (FileToRead& file : files) {
        readNewLines(folder, file, reviews, notes);
        read.push_back(file.mark);
    }
    return mergeReviews(store, mergedReviews(std::move(reviews)), read, settings, failure).has_value();
}
