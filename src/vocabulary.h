// Vocabulary files, choosing one at start-up, and data.bin, which remembers it.
#pragma once

#include <fstream>
#include <string>

#include "Brevlin.h"

extern std::ifstream vocabList;  // the vocabulary file being read
extern std::ifstream iBinData;   // reads data.bin
extern std::ofstream oBinData;   // writes data.bin

// Appends the records of the file at path to terms and definitions (through
// tempTerm and tempDef) and tells whether the file is in the accepted form:
// "term|definition" records separated by line feeds, none after the last,
// the last definition not empty. A refused file still appends what its
// record passes read, the failing pass included.
bool loadList(StudyState& state, const std::string& path);

// Offers the remembered list or asks for a list name until a list is
// accepted, then saves its path. Ends the program on EXIT and when input ends.
void selectList(StudyState& state);

// Writes filename into data.bin; a failure changes nothing and is not shown.
void saveListPath(const StudyState& state);

// The first line of a stream, a CR LF end read as a line feed.
std::string readFirstLine(std::istream& in);
