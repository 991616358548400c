// Files that must survive: only regular files are read, and only regular
// files are replaced, through the descriptor of a new file made exclusively,
// never by opening a name again, so that a link put in the way is never
// followed. Replacing is the platform's business: one file per platform.
#pragma once

#include <cstddef>
#include <string>

// Whether path names a regular file once links are followed. Never blocks,
// whatever the path names (a FIFO, a device, a folder).
bool isRegularFile(const std::string& path);

// Reads the file at path up to the size it had when it was opened, so that
// a file that another program keeps appending to is read as it was, and the
// read ends; false when it cannot be read. Sizes are the platform's 64-bit
// ones. Throws std::bad_alloc (or std::length_error) for a file too large
// for memory.
bool readAsOpened(const std::string& path, std::string& bytes);

// Reads at most limit bytes from the start of the regular file at path,
// waiting for a writer that holds the file's lock (see replaceFile); false
// when it is no regular file or cannot be read.
bool readStart(const std::string& path, size_t limit, std::string& bytes);

// The folder that holds path: "." for a bare name.
std::string folderOf(const std::string& path);

// The regular file that a link leads to; the path itself when it is no link
// or leads to no regular file (a device, say, which must never be replaced).
std::string followLinks(const std::string& path);

// What became of a file to be given new bytes. Whatever is not Done left
// the file as it was.
enum class Rewrite {
    Done,
    NotRegular,        // a folder, FIFO, socket or device, a link to one or to nothing: never replaced
    ReadOnly,          // no write permission (for anyone, or for this user)
    ChangedMeanwhile,  // the file no longer holds the bytes read from it
    Taken,             // a new file's name is taken already
    FolderRefuses,     // the folder takes no new file, so the file cannot be replaced in one step
    DiskFull,          // no room (or quota) left for the new bytes
    Failed,
    OldTextKept,  // rewriting in place failed half way: the old text is in keptCopy
};

// Where a file cannot be replaced in one step because its folder takes no
// new file: left alone, or (for a file whose readers take only its first
// line, given bytes without a line feed) written in place so that a reader
// finds the old first line or the new one, never a mix.
enum class InPlace { Never, FirstLine };

// Gives the file at path (the regular file a link leads to) these bytes, for
// any of Brevlin's programs: a new file is made beside it, written, synced
// and renamed over it in one step, under the file's lock (flock(2),
// LockFileEx), which writers of the file are to take. Only a regular file,
// or a name where nothing is, is replaced; a file without write permission
// is left alone. The new file has the permission bits of the file it
// replaces, else those of any new file (0666 less the umask). Temporary
// files that a killed program left in the folder are removed. On failure no
// file is left behind.
Rewrite replaceFile(const std::string& path, const std::string& bytes, InPlace inPlace = InPlace::Never);

// Puts a new file with these bytes at path in the same one step, only where
// nothing is there yet: a file or link that is there, or appears while the
// new file is written, is never replaced (Taken). On failure nothing is left
// behind.
Rewrite createFile(const std::string& path, const std::string& bytes);

// Gives the file at path, which held oldBytes when it was read, newBytes,
// keeping what the file is: owner, group, permission bits, ACLs, extended
// attributes and every hard link. Whether it still holds oldBytes is checked
// under its lock at the moment of the replace. It is replaced as by
// replaceFile where that keeps them all; otherwise it is written in place
// once a copy of the old text is synced beside it, and the copy is removed
// after.
Rewrite rewriteFile(const std::string& path, const std::string& oldBytes, const std::string& newBytes,
                    std::string& keptCopy);

// Appends lines to the regular file at path, made when it is not there
// (never through a link), and syncs them to disk before it returns: a log
// that only this program writes. A last line a crash left without its line
// end is ended first, so that the lines appended stay whole.
bool appendLines(const std::string& path, const std::string& lines);
