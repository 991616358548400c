/*
 * Walks the arguments once from left to right and sorts them into options and operands, until "--"
 * makes operands of all that follow. takeOption moves the shared index past a value it consumes,
 * so the loop does not meet that value again. After the first problem no further option is taken,
 * though operands are still collected, so the lists are complete only when problem is empty.
 */
#include "command_line.h"

#include <algorithm>

namespace {

bool named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isOption(const std::string& argument) { return argument.size() >= 2 && argument[0] == '-'; }

// Takes the option at arguments[i], and its value from the next argument
// when it is not given with '='; returns the problem, if any.
std::string takeOption(const std::vector<std::string>& arguments, size_t& i, const OptionNames& names,
                       CommandLine& line) {
    const std::string& argument = arguments[i];
    const size_t equals = argument.find('=');
    // Without '=' equals is npos, and substr then gives the whole argument.
    const std::string name = argument.substr(0, equals);
    if (named(names.flags, name)) {
        if (equals != std::string::npos) return name + " takes no value";
        line.options.push_back({name, {}, false});
    } else if (!named(names.valued, name)) {
        return "unknown option " + argument;
    } else if (equals != std::string::npos) {
        line.options.push_back({name, argument.substr(equals + 1), true});
    } else if (i + 1 < arguments.size()) {
        line.options.push_back({name, arguments[++i], true});
    } else {
        return name + " needs a value";
    }
    return {};
}

}  // namespace

CommandLine commandLineOf(int argc, const char* const* argv, const OptionNames& names) {
    // Leaves out argv[0]; min keeps the range valid, and empty, when argc is 0.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    CommandLine line;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !isOption(argument)) line.operands.push_back(argument);
        else if (argument == "--") optionsEnded = true;
        else if (line.problem.empty()) line.problem = takeOption(arguments, i, names, line);
    }
    return line;
}
