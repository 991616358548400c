// Choosing the list at start-up, and data.bin, which remembers it.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "vocabulary.h"

struct ChosenList {
    std::string path;
    Vocabulary vocabulary;
};

// Offers the remembered list or asks for a list name until a list is
// accepted, then saves its path. None when the user types EXIT or input ends
// first: the program is to end.
std::optional<ChosenList> selectList();

// Replaces data.bin with one that holds path, in one step, so that it holds
// the old path or the new one whatever ends the program meanwhile; in a
// folder that takes no new file, a data.bin that may be written is written
// in place, readers still finding one path or the other. A data.bin that is
// no regular file (a device, a FIFO, a link to one) is never replaced. A
// failure changes nothing and is not shown.
void saveListPath(const std::string& path);

// The first line of a stream, a CR LF end read as a line feed.
std::string readFirstLine(std::istream& in);
