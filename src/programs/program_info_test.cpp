#include "program_info.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        const std::string info = programInfo(c.argument, "brevlin-check", "brevlin-import");
        EXPECT_EQ(info.substr(0, c.start.size()), c.start) << c.argument;
        EXPECT_EQ(info.empty(), c.start.empty()) << c.argument;
    }
}

TEST(ProgramInfo, HelpNamesTheCompanionsByTheCommandsGiven) {
    const struct {
        std::string check;
        std::string import;
    } cases[] = {
        {"brevlin-check", "brevlin-import"},
        {"./build/brevlin-check", "./build/brevlin-import"},
        {"'/opt/my apps/brevlin-check'", "/usr/bin/brevlin-import"},
    };
    for (const auto& c : cases) {
        const std::string help = programInfo("--help", c.check, c.import);
        std::string joined = help;
        std::replace(joined.begin(), joined.end(), '\n', ' ');
        EXPECT_NE(joined.find(" " + c.check + " tells why a list is refused; " + c.import + " makes a list of "),
                  std::string::npos)
            << help;
    }
}

}  // namespace
