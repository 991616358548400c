// Vocabulary files: "term|definition" records separated by line feeds (see
// list_records.h), how a list file is read, and the loader.
#pragma once

#include <optional>
#include <string>

#include "vocabulary.h"

// What reading a list file came to.
enum class ListRead {
    Read,
    Missing,     // no file of that name (or a link that leads nowhere)
    NotRegular,  // a folder, a FIFO, a device: refused without waiting
    Unreadable,  // there, but it cannot be read (permissions, an error)
    TooLarge,    // too large for memory
};

// Reads the list file at path whole, up to the size it had when it was
// opened, so that a file another program keeps appending to is read as it
// was, and the read ends. Every program reads its lists so; none is ended by
// a list too large for memory.
ListRead readListFile(const std::string& path, std::string& bytes);

// The vocabulary in the file at path, or nothing when the file is refused:
// not read, or not in the accepted form.
std::optional<Vocabulary> loadVocabulary(const std::string& path);
