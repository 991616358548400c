// Choosing a list at start-up, the warnings about a refused one, and data.bin.
#include <gtest/gtest.h>

#include "harness.h"

namespace {

class Selection : public ::testing::Test {
protected:
    void SetUp() override { sandbox.writeList("animals", "cat|Katze\ndog|Hund"); }
    Sandbox sandbox;
};

TEST_F(Selection, FirstRunAsksForANameAndRemembersIt) {
    ASSERT_FALSE(sandbox.exists("data.bin"));
    const RunResult result = sandbox.run("animals\n5\n");
    EXPECT_EQ(result.output, namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(Selection, AnyAnswerButYKeepsTheRememberedList) {
    sandbox.writeFile("data.bin", "notes/animals.txt");
    for (const char* answer : {"n\n", "N\n", "x\n", "\n\n  n\n", "1\n"}) {
        const RunResult result = sandbox.run(std::string(answer) + "5\n");
        EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + menuScreen()) << answer;
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
    }
}

TEST_F(Selection, YAsksForAName) {
    sandbox.writeList("fruit", "apple|Apfel");
    for (const char* answer : {"y\n", "Y\n"}) {
        sandbox.writeFile("data.bin", "notes/animals.txt");
        const RunResult result = sandbox.run(std::string(answer) + "fruit\n5\n");
        EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + namePrompt() + menuScreen()) << answer;
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/fruit.txt");
    }
}

TEST_F(Selection, YesTakesYAndTriesEsAtOnce) {
    sandbox.writeList("es", "uno|one");
    sandbox.writeFile("data.bin", "notes/animals.txt");
    const RunResult result = sandbox.run("Yes\n5\n");
    EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/es.txt");
}

TEST_F(Selection, ARefusedNameWarnsAndAsksAgain) {
    sandbox.writeList("broken", "a|1\nb|2\n");
    // Two words: the second is taken at the next prompt; the wait takes one character.
    const RunResult result = sandbox.run("broken animals\n5\n");
    EXPECT_EQ(result.output, namePrompt() + refusalWarnings("notes/broken.txt") + namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(Selection, AMissingListIsRefusedAndTheNextGoodNameIsAccepted) {
    // The wait takes the line end after "nothere"; "animals" is the next name.
    const RunResult result = sandbox.run("nothere\nanimals\n5\n");
    EXPECT_EQ(result.output, namePrompt() + refusalWarnings("notes/nothere.txt") + namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(Selection, ExitInAnyCaseEndsAtOnceAndKeepsDataBin) {
    sandbox.writeList("exit", "a|1");
    for (const char* word : {"EXIT\n", "exit\n", "Exit\n"}) {
        sandbox.writeFile("data.bin", "notes/animals.txt");
        const RunResult result = sandbox.run(std::string("y\n") + word + "5\n");
        EXPECT_EQ(result.exitStatus, 0) << word;
        EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + namePrompt()) << word;
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt") << word;
    }
}

TEST_F(Selection, OnlyTheFirstLineOfDataBinCounts) {
    for (const char* content : {"notes/animals.txt\nnotes/other.txt\n", "notes/animals.txt\r\nx"}) {
        sandbox.writeFile("data.bin", content);
        const RunResult result = sandbox.run("n\n5\n");
        EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + menuScreen()) << content;
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
    }
}

TEST_F(Selection, ARememberedPathIsUsedUnchanged) {
    sandbox.writeFile("mine.list", "sun|Sonne");
    sandbox.writeFile("data.bin", "mine.list");
    const RunResult result = sandbox.run("n\n5\n");
    EXPECT_EQ(result.output, rememberedQuestion("mine.list") + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "mine.list");
}

TEST_F(Selection, AnEmptyDataBinLeadsToTheNamePromptEitherWay) {
    for (const char* answer : {"n\n", "y\n"}) {
        sandbox.writeFile("data.bin", "");
        const RunResult result = sandbox.run(std::string(answer) + "animals\n5\n");
        EXPECT_EQ(result.output, rememberedQuestion("") + namePrompt() + menuScreen()) << answer;
    }
}

TEST_F(Selection, ARefusedRememberedListIsNamedInTheWarnings) {
    sandbox.writeFile("data.bin", "notes/gone.txt");
    const RunResult result = sandbox.run("n\nanimals\n5\n");
    EXPECT_EQ(result.output, rememberedQuestion("notes/gone.txt") + banner() + "Type EXIT to quit program\n\n" +
                                 refusalWarnings("notes/gone.txt") + namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(Selection, AWarningLongerThanTheWindowIsShownWhole) {
    const std::string longPath = "notes/" + std::string(60, 'p') + ".txt";
    sandbox.writeFile("data.bin", longPath);
    const RunResult result = sandbox.run("n\nanimals\n5\n");
    // 86 characters, neither cut nor padded: the next band follows at once.
    EXPECT_NE(result.output.find(longPath + " corrupt or missing! Please check directory"), std::string::npos);
}

TEST_F(Selection, EndOfInputAtTheQuestionKeepsTheRememberedList) {
    sandbox.writeFile("data.bin", "notes/animals.txt");
    const RunResult result = sandbox.run("");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, rememberedQuestion("notes/animals.txt") + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(Selection, EndOfInputBeforeAListIsAcceptedLeavesDataBinAsItWas) {
    const RunResult atName = sandbox.run("");
    EXPECT_EQ(atName.exitStatus, 0);
    EXPECT_EQ(atName.output, namePrompt());
    EXPECT_FALSE(sandbox.exists("data.bin"));

    sandbox.writeFile("data.bin", "notes/gone.txt");
    const RunResult atWait = sandbox.run("n");
    EXPECT_EQ(atWait.exitStatus, 0);
    EXPECT_EQ(atWait.output, rememberedQuestion("notes/gone.txt") + banner() + "Type EXIT to quit program\n\n" +
                                 refusalWarnings("notes/gone.txt"));
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/gone.txt");
}

TEST_F(Selection, ARefusedListLeavesNothingForTheStudyModes) {
    // Refused for the line feed at its end; its entries must not be asked.
    sandbox.writeList("broken", "zebra|Zebra\nyak|Yak\n");
    sandbox.writeList("one", "cat|Katze");
    const RunResult result = sandbox.run("broken\none\n4\na\nKatze\nkk5\n");
    EXPECT_EQ(occurrences(result.output, " Question: 1/1 "), 1u) << result.output;
    EXPECT_EQ(occurrences(result.output, "That's correct!"), 1u);
    EXPECT_EQ(occurrences(result.output, "Quiz Grade: 100%"), 1u);
}

}  // namespace
