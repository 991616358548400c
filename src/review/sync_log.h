// The review log that machines share through a folder kept by a file-sync
// tool: each machine appends to a file of its own, one review a line, and
// reads everyone else's. Pure: the line format, the file names (conflict
// copies included) and the merge by machine and sequence number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asked_words.h"
#include "fsrs.h"

// One review as a log line holds it: UTF-8, tab-separated fields, tab, line
// feed, carriage return and backslash in the words written \t, \n, \r, \\.
struct LogLine {
    std::int64_t sequence = 0;  // counts up from 1 in each machine's file
    AskedWords words;
    std::int64_t reviewedAtMs = 0;  // UTC
    Rating rating = Rating::Good;
    std::int64_t durationMs = 0;
    std::string typed;  // the answer typed
};

// The line, its line end included.
std::string logLineText(const LogLine& line);

// The line (without its line end), or nothing when it is not one.
std::optional<LogLine> logLineFrom(std::string_view text);

// The whole lines of a file's bytes from byte `from` on: a last line without
// its line end is still arriving and is left for a later read.
struct LogLines {
    std::vector<LogLine> lines;
    std::vector<std::int64_t> unreadable;  // numbers of lines that are no review, counted from 1
    std::int64_t endsAt = 0;               // the byte after the last whole line
    std::int64_t lineCount = 0;            // whole lines up to endsAt
};
LogLines logLinesOf(std::string_view bytes, std::int64_t from, std::int64_t linesBefore);

constexpr std::string_view kLogSuffix = ".brevlin-log";
constexpr size_t kMachineIdLength = 16;  // hexadecimal digits

// A machine's file: its id, then the host's name for a person's eye.
std::string logFileName(const std::string& machine, const std::string& host);

// The machine whose log a file in the folder is: its own file, or a sync
// tool's copy of it (Syncthing's "NAME.sync-conflict-...", Dropbox's and
// Nextcloud's "NAME (conflicted copy ...)", Google Drive's "NAME (1)", a
// suffix after the extension), which holds that machine's lines too.
// Nothing for other files, and for a sync tool's files still arriving
// (".syncthing.NAME.tmp", "~syncthing~...").
std::optional<std::string> machineOfLogFile(std::string_view fileName);

// A review from another machine's log.
struct MachineReview {
    std::string machine;
    LogLine line;
};

// The reviews of several files (a machine's file and its conflict copies,
// or several machines'), each (machine, sequence) once, in time order (then
// machine and sequence, so that the order is the same everywhere).
std::vector<MachineReview> mergedReviews(std::vector<MachineReview> reviews);

// A machine the merged log holds reviews from.
struct MachineSeen {
    std::string machine;
    std::int64_t reviews = 0, lastReviewMs = 0;
};

// Says which machines the log holds reviews from: each by its id and the
// host its files in the folder name (own for this one), with its reviews
// and the time, in UTC, of its latest.
std::string machinesText(const std::vector<MachineSeen>& machines, const std::string& own,
                         const std::vector<std::string>& fileNames);
