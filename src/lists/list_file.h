// Vocabulary files: "term|definition" records separated by line feeds (see
// list_records.h), and the loader that reads them.
#pragma once

#include <optional>
#include <string>

#include "vocabulary.h"

// The vocabulary in the file at path, or nothing when the file is refused:
// not in the accepted form, unreadable, too large for memory, or no regular
// file (a FIFO, a device, a folder), which is refused without waiting. The
// file is read up to the size it had when it was opened, so that a file
// another program keeps appending to still loads, and ends.
std::optional<Vocabulary> loadVocabulary(const std::string& path);
