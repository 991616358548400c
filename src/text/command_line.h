// A tool's command line taken apart the GNU way, so that every tool reads
// its arguments alike: options among the operands, "--" ending them, a
// value given as --name VALUE or --name=VALUE. Pure.
#pragma once

#include <string>
#include <vector>

struct GivenOption {
    std::string name;   // as typed, "--columns"
    std::string value;
    bool valued = false;  // one of the options that take a value
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
    std::string problem;  // the first thing wrong, for the usage error; empty when none
};

struct OptionNames {
    std::vector<std::string> flags;   // options that take no value
    std::vector<std::string> valued;  // options that take one
};

// A lone "-" is an operand (standard input), as it is to every tool.
CommandLine commandLineOf(int argc, const char* const* argv, const OptionNames& names);
