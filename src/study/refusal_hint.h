// What a person at the console is told after the warnings about a refused
// list: what is wrong, in their terms, and the command to type next. Pure:
// the caller looks at the files.
#pragma once

#include <string>

// What the caller found where the refused list should be.
enum class ListSight {
    NoNotesFolder,  // the folder Brevlin runs in has no notes/
    Missing,        // no file of that name
    NotRegular,     // a folder, a FIFO, a device
    Unreadable,     // there, but it cannot be read (permissions, size)
    Read,           // its bytes were read
};

struct RefusedList {
    std::string path;          // as Brevlin tried it
    ListSight sight = ListSight::Read;
    std::string bytes;         // when Read
    std::string sampleLists;   // the installed sample lists' folder; empty when there are none
    bool windows = false;      // commands for the Windows command prompt
    std::string checkCommand = "brevlin-check";  // as it runs when typed here
};

// One line: what is wrong and the command that shows more or mends it.
std::string refusalHint(const RefusedList& list);

// Where an installed Brevlin keeps its sample lists, found from the program's
// own file: <prefix>/bin/brevlin keeps them in <prefix>/share/brevlin/notes,
// a Windows folder beside brevlin.exe in notes. Empty for an unknown file.
std::string sampleListsBeside(const std::string& programFile, bool windows);
