// Files that must survive: only regular files are read, and a file is
// replaced through the descriptor of a new file made exclusively, never by
// opening a name again, so that a link put in the way is never followed.
// Replacing is the platform's business: one file per platform.
#pragma once

#include <string>

// Whether path names a regular file once links are followed. Never blocks,
// whatever the path names (a FIFO, a device, a folder).
bool isRegularFile(const std::string& path);

// Reads the file at path up to the size it had when it was opened, so that
// a file that another program keeps appending to is read as it was, and the
// read ends; false when it cannot be read. Throws std::bad_alloc (or
// std::length_error) for a file too large for memory.
bool readAsOpened(const std::string& path, std::string& bytes);

// The regular file that a link leads to; the path itself when it is no link
// or leads to no regular file (a device, say, which must never be replaced).
std::string followLinks(const std::string& path);

// Gives the file at path (the regular file a link leads to) these bytes, for
// any of Brevlin's programs: a new file is made beside it, written, synced
// and renamed over it in one step. The new file has the permission bits of
// the regular file it replaces, else those of any new file (0666 less the
// umask). Where the folder takes no new file but the file can be written,
// it is written in place instead. Temporary files that a killed program left
// in the folder are removed. On failure the file stays as it was, no file is
// left behind, and false is returned.
bool replaceFile(const std::string& path, const std::string& bytes);

// Puts a new file with these bytes at path in the same one step, only where
// nothing is there yet: a file or link that is there, or appears while the
// new file is written, is never replaced. On failure nothing is left behind
// and false is returned.
bool createFile(const std::string& path, const std::string& bytes);

enum class Rewrite {
    kDone,
    kReadOnly,          // no write permission (for anyone, or for this user): nothing changed
    kChangedMeanwhile,  // the file no longer holds the old bytes: nothing changed
    kFailed,            // nothing changed
    kOldTextKept,       // rewriting in place failed half way: the old text is in keptCopy
};

// Gives the file at path, which held oldBytes when it was read, newBytes,
// keeping what the file is: owner, group, permission bits, ACLs, extended
// attributes and every hard link. It is replaced as by replaceFile where
// that keeps them all; otherwise it is written in place once a copy of the
// old text is synced beside it, and the copy is removed after.
Rewrite rewriteFile(const std::string& path, const std::string& oldBytes, const std::string& newBytes,
                    std::string& keptCopy);
