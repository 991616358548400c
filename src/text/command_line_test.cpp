/*
 * Runs commandLineOf on small tables of arguments and compares either a one-line summary of the
 * result or its problem text. The tables hold only what a person types after the program's name,
 * which taken supplies.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const OptionNames kNames{{"--fix", "--help"}, {"--columns", "--deck"}};

// commandLineOf drops the first argument, so without "tool" in front each case would lose its own
// first word.
CommandLine taken(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "tool");
    return commandLineOf(static_cast<int>(arguments.size()), arguments.data(), kNames);
}

// The options as "name=value" ("name" for a flag), then the operands.
std::string summary(const CommandLine& line) {
    std::string text;
    // A valued option keeps its '=' even when the value is empty, so "--deck=" cannot pass for a
    // flag. A blank follows each option, so a line without options starts with "|".
    for (const GivenOption& option : line.options)
        text += option.name + (option.valued ? "=" + option.value : "") + " ";
    text += "|";
    for (const std::string& operand : line.operands) text += " " + operand;
    return text;
}

}  // namespace

TEST(CommandLine, OptionsValuesAndOperandsInAnyOrder) {
    const struct {
        std::vector<const char*> arguments;
        const char* taken;
    } cases[] = {
        {{}, "|"},
        {{"in.tsv", "--fix", "out.txt"}, "--fix | in.tsv out.txt"},
        {{"--columns", "2,1", "in"}, "--columns=2,1 | in"},
        {{"--columns=2,1", "in"}, "--columns=2,1 | in"},
        {{"--deck="}, "--deck= |"},
        {{"--deck", "--fix"}, "--deck=--fix |"},  // a value may look like an option
        {{"-", "out"}, "| - out"},                // "-" is standard input
        {{"--", "--fix", "-x"}, "| --fix -x"},
        {{"--fix", "--fix"}, "--fix --fix |"},
    };
    for (const auto& c : cases) {
        const CommandLine line = taken(c.arguments);
        EXPECT_EQ(line.problem, "") << c.taken;
        EXPECT_EQ(summary(line), c.taken);
    }
}

TEST(CommandLine, TheFirstProblemIsSaid) {
    // In the last case both options are unknown, and the second must not replace the first
    // message.
    const struct {
        std::vector<const char*> arguments;
        const char* problem;
    } cases[] = {
        {{"--frobnicate", "in"}, "unknown option --frobnicate"},
        {{"-x"}, "unknown option -x"},
        {{"--fix=yes"}, "--fix takes no value"},
        {{"in", "--columns"}, "--columns needs a value"},
        {{"--frob", "--nicate"}, "unknown option --frob"},
    };
    for (const auto& c : cases) EXPECT_EQ(taken(c.arguments).problem, c.problem);
}
