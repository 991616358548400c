// Where the review database lives and how it is made private: one per user,
// in the user's state folder, readable by its owner alone. One file per
// platform.
#pragma once

#include <string>

// $XDG_STATE_HOME/brevlin/reviews.sqlite3 (~/.local/state when unset) or
// %LOCALAPPDATA%\Brevlin\reviews.sqlite3; empty when neither is known.
std::string defaultDatabasePath();

// Makes the folders of the default database that are missing, private (0700),
// and an empty database file private (0600) where none is; a file that is
// there is left as it is. False, with the system's reason, on failure.
bool makePrivateDatabase(const std::string& path, bool withFolders, std::string& reason);

// What is at the database's path: nothing yet, a regular file that is no
// link, or anything else (a link, even to a regular file, a folder, a FIFO,
// a device), which is never opened. Never blocks.
enum class PlaceHolds { Nothing, RegularFile, Other };
PlaceHolds placeHolds(const std::string& path);

// Whether this user may write the file at path and make new files beside it
// (SQLite's journal, write-ahead log and shared memory).
bool writableHere(const std::string& path);

// This machine's name, for a person to tell its files by; empty when unknown.
std::string hostName();
