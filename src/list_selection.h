// Choosing the list at start-up, and data.bin, which remembers it.
#pragma once

#include <fstream>
#include <istream>
#include <string>

#include "study_state.h"

extern std::ifstream iBinData;  // reads data.bin
extern std::ofstream oBinData;  // writes data.bin

// Offers the remembered list or asks for a list name until a list is
// accepted, then saves its path. Ends the program on EXIT and when input ends.
void selectList(StudyState& state);

// Writes filename into data.bin; a failure changes nothing and is not shown.
void saveListPath(const StudyState& state);

// The first line of a stream, a CR LF end read as a line feed.
std::string readFirstLine(std::istream& in);
