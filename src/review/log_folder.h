// The folder a learner's file-sync tool keeps: this machine's reviews
// appended to its own file there, every other machine's read and merged.
// The live database never goes into it: a sync tool copies a database and
// the files SQLite keeps beside it at different moments.
#pragma once

#include <string>
#include <vector>

#include "store.h"

// Whether the database at path lies in folder or below it.
bool insideFolder(const std::string& database, const std::string& folder);

// Appends this machine's reviews not yet in its file there. False when the
// file cannot be written (problem says why; they are written next time) or
// the database fails (failure).
bool wroteOwnLog(ReviewStore& store, const std::string& folder, std::string& problem, StoreFailure& failure);

// Writes this machine's new reviews, then reads every other machine's file
// in the folder (and a sync tool's copies of them) from where it was last
// read, up to its last whole line, and merges what is new, the cards it
// touches replayed. What the learner should hear of (a line that is no
// review, a folder that cannot be read) goes to notes, each once. False
// when the database fails.
bool syncedWithFolder(ReviewStore& store, const std::string& folder, const SchedulerSettings& settings,
                      std::vector<std::string>& notes, StoreFailure& failure);
