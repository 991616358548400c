// Vocabulary files: "term|definition" records separated by line feeds, and
// the loader that reads them into the study state.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <string>

#include "study_state.h"

extern std::ifstream vocabList;  // the vocabulary file being read

// Appends the records of the file at path to terms and definitions (through
// tempTerm and tempDef) and tells whether the file is in the accepted form:
// "term|definition" records separated by line feeds, none after the last,
// the last definition not empty. A refused file still appends what its
// record passes read, the failing pass included. A path that names no
// regular file (a FIFO, a device, a folder) is refused like a missing one,
// without waiting and without appending.
bool loadList(StudyState& state, const std::string& path);

// The record passes of loadList over a stream opened in binary mode.
bool readRecords(StudyState& state, std::istream& in);

// The length of the UTF-8 byte-order mark that bytes start with: 3, or 0
// without one. Editors may put it at the start of a file; it is not text.
size_t byteOrderMarkLength(const char* bytes, size_t size);
