// What the four programs answer to --help: every line within 80 columns,
// however long the commands it names, and brevlin-review's the database it
// would use.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "harness.h"

namespace {

// Columns a line of UTF-8 takes, one for each character.
size_t columnsOf(const std::string& line) {
    size_t columns = 0;
    for (unsigned char byte : line) columns += (byte & 0xC0) != 0x80;
    return columns;
}

ProgramRun shell(const std::string& command, const std::string& folder) { return runProgram({"sh", "-c", command}, folder); }

}  // namespace

// Started by their full paths from another folder, so that the companion
// programs the help names are full paths too.
TEST(Help, EveryLineOfEveryProgramWithinEightyColumns) {
    const TemporaryFolder folder;
    for (const char* program : {BREVLIN_PATH, BREVLIN_CHECK_PATH, BREVLIN_IMPORT_PATH, BREVLIN_REVIEW_PATH}) {
        const ProgramRun help = runProgram(program, {"--help"}, folder.path());
        EXPECT_EQ(help.exitStatus, 0) << program;
        EXPECT_NE(help.output.find("usage: "), std::string::npos) << program;
        std::istringstream lines(help.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(columnsOf(line), 80u) << program << ": " << line;
    }
}

TEST(Help, ReviewNamesTheDatabaseInForceAndHowAnswersAreJudged) {
    const TemporaryFolder folder;
    const std::string review = std::string(BREVLIN_REVIEW_PATH) + " --help";
    const struct {
        std::string command;
        std::string database;
    } cases[] = {
        {"XDG_STATE_HOME=/s " + review, "  --database FILE    the progress database (now /s/brevlin/reviews.sqlite3)\n"},
        // A relative XDG_STATE_HOME is ignored, as the XDG rules say; a path
        // the option's row cannot hold has a row of its own.
        {"HOME=/h XDG_STATE_HOME=relative " + review,
         "the progress database, now\n                     /h/.local/state/brevlin/reviews.sqlite3\n"},
        {review + " --database mine.sqlite3", "the progress database (now mine.sqlite3)\n"},
        {"env -u HOME -u XDG_STATE_HOME " + review, "the progress database (now none: no HOME or XDG_STATE_HOME)\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun help = shell(c.command, folder.path());
        EXPECT_NE(help.output.find(c.database), std::string::npos) << c.command << ":\n" << help.output;
        EXPECT_NE(help.output.find("\nA right answer is Good: one of its meanings is enough, and case never counts.\n"),
                  std::string::npos);
    }
}
