// What only a person at a terminal is told about a refused list: one more
// warning line with what is wrong and what to type next, where the sample
// lists are when there is no notes/, and Tab completing a list's name. The
// same runs through a pipe keep every byte they had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "harness.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kLastWarning = "File cannot contain ANY blank lines including at the end of the file.";

// The refusal of the name typed at the first prompt, and the hint after it.
// The hint's rows, each a warning band, broken at blanks.
void expectHint(TerminalSession& session, const std::string& name, const std::vector<std::string>& hintRows) {
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type(name + "\r");
    std::string bands;
    for (const std::string& row : hintRows) bands += kWarning + kRowBreak + band(row) + kNormal;
    EXPECT_TRUE(session.waitFor(kWarning + kRowBreak + band(kLastWarning) + kNormal + bands))
        << testing::PrintToString(session.output().substr(session.mark()));
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
}

TEST_F(AtATerminal, ARefusedListIsExplainedWithTheCommandToTypeNext) {
    // The checker on PATH, as installed: the hint names it by its name.
    const SearchPathSetting installed(fs::path(BREVLIN_CHECK_PATH).parent_path().string() + ":" + searchPath());
    sandbox.writeList("noted", "a|1\nnote\n");
    fs::create_directory(sandbox.folder() + "/notes/folder.txt");
    const struct {
        const char* name;
        std::vector<std::string> hintRows;
    } cases[] = {
        {"broken", {"A line end after the last record (line 1): brevlin-check --fix notes/broken.txt", "mends it"}},
        {"noted", {"The last record has no | (line 2): brevlin-check notes/noted.txt shows more"}},
        {"nothing", {"There is no notes/nothing.txt (Tab completes a name): ls notes shows the lists"}},
        {"folder", {"notes/folder.txt is no list file but a folder, a FIFO or a device: name a text", "file"}},
    };
    for (const auto& c : cases) {
        TerminalSession session(sandbox.folder());
        expectHint(session, c.name, c.hintRows);
        session.type("k");
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.name;
        session.type("EXIT\r");
        expectExitedCleanly(session);
    }
}

TEST_F(AtATerminal, WithoutNotesTheInstalledSampleListsAreNamedWithTheCommandThatCopiesThem) {
    fs::remove_all(sandbox.folder() + "/notes");
    {
        TerminalSession session(sandbox.folder());
        expectHint(session, "german", {"There is no notes/ folder here, where lists are kept: mkdir notes"});
        session.type("k");
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("EXIT\r");
        expectExitedCleanly(session);
    }
    // An install of its own, found from where the program is.
    const std::string prefix = sandbox.folder() + "/installed";
    fs::create_directories(prefix + "/bin");
    fs::create_directories(prefix + "/share/brevlin/notes");
    fs::copy_file(BREVLIN_PATH, prefix + "/bin/brevlin");
    sandbox.writeFile("installed/share/brevlin/notes/sample.txt", "cat|Katze");
    const std::string work = sandbox.folder() + "/work";
    fs::create_directory(work);
    ASSERT_EQ(setenv("BREVLIN_COMMAND", (prefix + "/bin/brevlin").c_str(), 1), 0);
    TerminalSession session(work);
    unsetenv("BREVLIN_COMMAND");
    const std::string copy = "cp -r " + prefix + "/share/brevlin/notes .";
    // The folder's name is too long for the first row, and holds no blank.
    expectHint(session, "sample",
               {"There is no notes/ folder here; copy the sample lists: cp -r", prefix + "/share/brevlin/notes ."});
    ASSERT_EQ(runProgram({"sh", "-c", copy}, work).exitStatus, 0);
    session.type("k");
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("sample\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("5\r");
    expectExitedCleanly(session);
}

TEST_F(AtATerminal, TabCompletesAListNameAndASecondTabShowsTheNames) {
    sandbox.writeList("anagrams", "a|1");
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("ge\t");
    ASSERT_TRUE(session.waitFor("rman"));
    session.type("\x15" "a\t");
    ASSERT_TRUE(session.waitFor("n"));
    session.type("\t");
    ASSERT_TRUE(session.waitFor("anagrams  animals\r\n"));
    ASSERT_TRUE(session.waitFor(kNamePrompt + "an")) << testing::PrintToString(session.output().substr(session.mark()));
    session.type("i\t\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("1\r");
    ASSERT_TRUE(session.waitFor("What is the definition of "));
    EXPECT_TRUE(session.output().find("cat") != std::string::npos || session.output().find("dog") != std::string::npos);
    session.type("\x04");
    expectExitedCleanly(session);
}

TEST_F(AtATerminal, OutputThroughAPipeKeepsTheRefusalItAlwaysHad) {
    SessionOptions options;
    options.outputPiped = true;
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("broken\r");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("k");
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("EXIT\r");
    session.wait();
    EXPECT_EQ(session.output(), namePrompt() + refusalWarnings("notes/broken.txt") + namePrompt());
}

}  // namespace
