#include "program_info.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramInfo, AnswersHelpAndVersionAndNothingElse) {
    const struct {
        const char* argument;
        std::string start;  // empty: the argument is ignored
    } cases[] = {
        {"--help", "usage: brevlin [--help | --version]\n"},
        {"--version", "brevlin " BREVLIN_VERSION "\n"},
        {"--HELP", ""},
        {"-h", ""},
        {"--versions", ""},
        {"help", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string info = programInfo(c.argument);
        EXPECT_EQ(info.substr(0, c.start.size()), c.start) << c.argument;
        EXPECT_EQ(info.empty(), c.start.empty()) << c.argument;
    }
}

}  // namespace
