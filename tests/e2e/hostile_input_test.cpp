// Input no user should send, and files no user should have: each has a clear
// outcome, and none makes Brevlin crash, hang or lose data.bin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "harness.h"

namespace {

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override { sandbox.writeList("animals", "cat|Katze\ndog|Hund"); }

    static void expectCleanEnd(const RunResult& result) {
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitStatus, 0);
    }

    Sandbox sandbox;
};

TEST_F(HostileInput, AListOf200MegabytesLoadsAndIsAsked) {
    {
        std::ofstream out(sandbox.folder() + "/notes/huge.txt", std::ios::binary);
        const std::string definition(1000, 'd');
        for (int record = 0; record < 200000; ++record)
            out << (record ? "\n" : "") << "term" << record << '|' << definition;
    }
    const RunResult result = sandbox.run("huge\n3\n1 a\n" + std::string(1000, 'd') + "\nkk5\n", 600);
    expectCleanEnd(result);
    EXPECT_EQ(occurrences(result.output, "Quiz Grade: 100%"), 1u);
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/huge.txt");
}

TEST_F(HostileInput, RandomBytesWithNulBytesAreJudgedLikeAnyFile) {
    std::mt19937 generator(2026);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() % 7 == 0 ? 0 : generator());
    bytes += "\n";  // a line end at the end: refused
    sandbox.writeList("noise", bytes);
    const RunResult result = sandbox.run("noise\nanimals\n5\n");
    expectCleanEnd(result);
    EXPECT_EQ(result.output, namePrompt() + refusalWarnings("notes/noise.txt") + namePrompt() + menuScreen());
}

TEST_F(HostileInput, TenMegabyteDefinitionAndFiftyMegabyteAnswer) {
    const std::string definition(10 << 20, 'q');
    sandbox.writeList("long", "long|" + definition);
    const RunResult right = sandbox.run("long\n1\n" + definition + "\nn\n5\n", 300);
    expectCleanEnd(right);
    EXPECT_EQ(occurrences(right.output, "That's correct!"), 1u);

    sandbox.remove("data.bin");
    const RunResult wrong = sandbox.run("animals\n1\n" + std::string(50 << 20, 'x') + "\nn\n5\n", 300);
    expectCleanEnd(wrong);
    EXPECT_EQ(occurrences(wrong.output, "Sorry, that's wrong!"), 1u);
}

TEST_F(HostileInput, ADataBinThatIsAFolderIsNeitherReadNorReplaced) {
    std::filesystem::create_directory(sandbox.folder() + "/data.bin");
    const RunResult result = sandbox.run("animals\n5\n");
    expectCleanEnd(result);
    EXPECT_EQ(result.output, namePrompt() + menuScreen());
    EXPECT_TRUE(std::filesystem::is_directory(sandbox.folder() + "/data.bin"));
}

TEST_F(HostileInput, ADataBinOfBinaryBytesIsARefusedPath) {
    const std::string garbage("\x01\xff\x00\x7f" "zz", 6);
    sandbox.writeFile("data.bin", garbage + "\n\xfe\xfe");
    const RunResult result = sandbox.run("n\nanimals\n5\n");
    expectCleanEnd(result);
    EXPECT_EQ(result.output, rememberedQuestion(garbage) + banner() + "Type EXIT to quit program\n\n" +
                                 refusalWarnings(garbage) + namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(HostileInput, NotesThatIsNoFolderRefusesEveryName) {
    std::filesystem::remove_all(sandbox.folder() + "/notes");
    sandbox.writeFile("notes", "not a folder");
    const RunResult result = sandbox.run("animals\nEXIT\n");
    expectCleanEnd(result);
    EXPECT_EQ(result.output, namePrompt() + refusalWarnings("notes/animals.txt") + namePrompt());
    EXPECT_FALSE(sandbox.exists("data.bin"));
}

}  // namespace
