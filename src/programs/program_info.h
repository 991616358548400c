// What brevlin answers to --help and --version, the GNU way: as the only
// argument each prints and ends the program; every other argument is
// ignored, as it always was.
#pragma once

#include <optional>
#include <string>

// The text that argument asks for; empty for an argument that is ignored.
// The help names the companion programs by these commands.
std::string programInfo(const std::string& argument, const std::string& checkCommand,
                        const std::string& importCommand);

// A text in rows of 80 columns at most, broken at blanks (a word longer
// than a row, such as a long path, keeps a row of its own), each ended.
std::string inRows(const std::string& text);

// What every command-line tool answers alike: its name, its usage line and
// the help that follows the usage.
struct ToolTexts {
    const char* name;
    const char* usage;
    const char* help;
};

// Says what is wrong with the command line, then the usage, on standard
// error; returns the usage error's status, 2.
int usageError(const ToolTexts& tool, const std::string& problem);

// Answers --help or --version on standard output when one was asked for,
// with status 0 (whether it was written is for statusAfterOutput to say);
// nothing when neither was.
std::optional<int> answeredInformation(const ToolTexts& tool, bool help, bool version);
