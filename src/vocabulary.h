// Vocabulary files: "term|definition" records separated by line feeds, and
// the loader that reads them into the study state.
#pragma once

#include <fstream>
#include <string>

#include "study_state.h"

extern std::ifstream vocabList;  // the vocabulary file being read

// Appends the records of the file at path to terms and definitions (through
// tempTerm and tempDef) and tells whether the file is in the accepted form:
// "term|definition" records separated by line feeds, none after the last,
// the last definition not empty. A refused file still appends what its
// record passes read, the failing pass included.
bool loadList(StudyState& state, const std::string& path);
