// The main menu end to end: start-up, the choices, and every way of leaving.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

class Menu : public ::testing::Test {
protected:
    void SetUp() override { sandbox.writeList("animals", "cat|Katze\ndog|Hund"); }

    // The output of a first run that chose the animals list and then typed menuInput.
    RunResult choose(const std::string& menuInput) const {
        sandbox.remove("data.bin");
        return sandbox.run("animals\n" + menuInput);
    }

    Sandbox sandbox;
};

TEST_F(Menu, RedirectedOutputIsPlainBannerMenuAndPrompt) {
    const RunResult result = choose("5\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, namePrompt() + menuScreen());
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

// --help and --version as the only argument answer and end; any other
// arguments are ignored, and the run is the one without them.
TEST_F(Menu, HelpAndVersionAloneAnswerOtherArgumentsAreIgnored) {
    const struct {
        const char* arguments;
        std::string output;  // empty: the run without arguments
    } cases[] = {
        {"--help", "usage: brevlin [--help | --version]\n"},
        {"--version", "brevlin " BREVLIN_VERSION "\n"},
        {"--help --version", ""},
        {"--version extra", ""},
        {"-h", ""},
        {"--frobnicate", ""},
        {"animals", ""},
    };
    for (const auto& c : cases) {
        sandbox.remove("data.bin");
        // No input for an answer that reads none: writing it could meet a closed pipe.
        const RunResult result = sandbox.run(c.output.empty() ? "animals\n5\n" : "", 120, c.arguments);
        EXPECT_EQ(result.exitStatus, 0) << c.arguments;
        if (c.output.empty()) {
            EXPECT_EQ(result.output, namePrompt() + menuScreen()) << c.arguments;
            EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt") << c.arguments;
        } else {
            EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << c.arguments;
            EXPECT_EQ(result.output.find("Type EXIT"), std::string::npos) << c.arguments;
            EXPECT_FALSE(sandbox.exists("data.bin")) << c.arguments;
        }
    }
}

// An answer that cannot be written is not an answer given: status 2 and the
// reason, as brevlin-check and brevlin-import say it.
TEST_F(Menu, HelpThatCannotBeWrittenEndsWithStatusTwo) {
    const struct {
        const char* redirection;
        const char* error;
    } outputs[] = {
        {"> /dev/full", "brevlin: standard output: No space left on device\n"},
        {">&-", "brevlin: standard output: Bad file descriptor\n"},
    };
    for (const auto& output : outputs) {
        for (const char* argument : {"--help", "--version"}) {
            const ProgramRun run = runProgram(
                {"sh", "-c", std::string("\"$@\" ") + output.redirection, "sh", BREVLIN_PATH, argument},
                sandbox.folder());
            EXPECT_EQ(run.exitStatus, 2) << output.redirection << " " << argument;
            EXPECT_EQ(run.errors, output.error) << output.redirection << " " << argument;
        }
    }
}

TEST_F(Menu, NumbersOutsideZeroToFourEndTheProgram) {
    for (const char* choice : {"5\n", "6\n", "99\n", "-1\n", "2147483647\n", "  +5\n"}) {
        const RunResult result = choose(choice);
        EXPECT_EQ(result.exitStatus, 0) << choice;
        EXPECT_EQ(result.output, namePrompt() + menuScreen()) << choice;
    }
}

TEST_F(Menu, ZeroAndEmptyLinesShowTheMenuAgain) {
    EXPECT_EQ(choose("0\n0\n5\n").output, namePrompt() + menuScreen() + menuScreen() + menuScreen());
    // Blank lines are no choice: the read goes on waiting for a number.
    EXPECT_EQ(choose("\n   \n\t\n5\n").output, namePrompt() + menuScreen());
}

TEST_F(Menu, EntriesThatAreNoNumberShowTheMenuAgainAndDropTheLine) {
    for (const char* entry : {"x\n", "abc 1\n", "99999999999\n", "-\n", "+ 3\n"}) {
        const RunResult result = choose(std::string(entry) + "5\n");
        EXPECT_EQ(result.exitStatus, 0) << entry;
        EXPECT_EQ(result.output, namePrompt() + menuScreen() + menuScreen()) << entry;
    }
}

TEST_F(Menu, SignAndBlanksBeforeTheNumberAreAccepted) {
    const RunResult result = choose("  +2\nKatze\nn\n5\n");
    EXPECT_EQ(occurrences(result.output, "What term can be described as "), 1u);
    EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(Menu, TextAfterTheChoiceIsLeftForTheDrillToDrop) {
    sandbox.writeList("cats", "cat|Katze\ncat|Mieze");
    const RunResult result = sandbox.run("cats\n2 abc\ncat\nn\n5\n");
    ASSERT_EQ(occurrences(result.output, "What term can be described as "), 1u);
    // The answer came from the line after the choice, and it was right.
    EXPECT_EQ(occurrences(result.output, "That's correct!"), 1u) << result.output;
}

TEST_F(Menu, EndOfInputAtTheMenuIsTheNormalEnding) {
    sandbox.writeFile("data.bin", "notes/animals.txt");
    const RunResult result = sandbox.run("n\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + menuScreen());

    const RunResult typed = choose("");
    EXPECT_EQ(typed.output, namePrompt() + menuScreen());
    EXPECT_EQ(typed.exitStatus, 0);
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(Menu, EveryStudyModeReturnsToTheMenu) {
    const RunResult result = choose("1\nx\nn\n2\nx\nn\n3\n1 a\nx\nkk4\na\nx\nx\nkk0\n5\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(occurrences(result.output, menuScreen()), 6u);
    EXPECT_EQ(result.output.substr(result.output.size() - menuScreen().size()), menuScreen());
}

}  // namespace
