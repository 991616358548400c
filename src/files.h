// Files that must survive: only regular files are read, and a file is
// replaced in one step, never rewritten in place. Replacing is the
// platform's business: one file per platform.
#pragma once

#include <functional>
#include <string>

// Whether path names a regular file once links are followed. Never blocks,
// whatever the path names (a FIFO, a device, a folder).
bool isRegularFile(const std::string& path);

// The regular file that a link leads to; the path itself when it is no link
// or leads to no regular file (a device, say, which must never be replaced).
std::string followLinks(const std::string& path);

// Writes the content of a new file into the empty file at newPath; false
// when the writing failed.
using NewContentWriter = std::function<bool(const std::string& newPath)>;

// Replaces the file at path (the file a link leads to) in one step: a new
// file of this process's own is made beside it, written by writeNew, synced
// and renamed over it, keeping its permission bits where the platform has
// them. On any failure the file stays as it was, no other file is left
// behind, and false is returned.
bool replaceFileThrough(const std::string& path, const NewContentWriter& writeNew);

// The same, the new file holding these bytes.
bool replaceFile(const std::string& path, const std::string& bytes);

// Puts a new file at path in the same one step, written by writeNew, only
// if nothing is there: an existing file or link is never replaced, even
// one that appears while the new file is written. False, leaving nothing
// behind, on any failure.
bool createFileThrough(const std::string& path, const NewContentWriter& writeNew);
