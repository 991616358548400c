// The commands that Brevlin and its tools suggest name the companion program
// as it runs when typed where they were started: copied from the output and
// run by a shell, each runs the program it names. The programs are copied
// into the layouts a person has: a build below the source folder, not on
// PATH, and an installed bin/ folder on PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "harness.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kLastWarning = "File cannot contain ANY blank lines including at the end of the file.";

// Copies the built programs into folder, as a build or an install leaves them.
void placePrograms(const std::string& folder) {
    fs::create_directories(folder);
    const struct {
        const char* built;
        const char* name;
    } programs[] = {{BREVLIN_PATH, "brevlin"}, {BREVLIN_CHECK_PATH, "brevlin-check"}, {BREVLIN_IMPORT_PATH, "brevlin-import"}};
    for (const auto& program : programs) fs::copy_file(program.built, folder + "/" + program.name);
}

// The text as a person reads it off the screen: no escape sequences, one
// blank between words, whatever rows they were drawn on.
std::string readOffTheScreen(const std::string& output) {
    // A full row runs into the next one but for the colour changes between them.
    const std::string plain = std::regex_replace(output, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), " ");
    std::istringstream words(plain);
    std::string text;
    for (std::string word; words >> word;) text += (text.empty() ? "" : " ") + word;
    return text;
}

// What the refusal hint says about a list with a line end after its last
// record, brevlin started by command in folder.
std::string refusalHint(const std::string& command, const std::string& folder) {
    EXPECT_EQ(setenv("BREVLIN_COMMAND", command.c_str(), 1), 0);
    TerminalSession session(folder);
    unsetenv("BREVLIN_COMMAND");
    EXPECT_TRUE(session.waitFor(kNamePrompt));
    session.type("ended\r");
    EXPECT_TRUE(session.waitFor(kWarning + kRowBreak + band(kLastWarning) + kNormal));
    const size_t start = session.mark();
    EXPECT_TRUE(session.waitFor(kKeyPrompt));
    const std::string hint =
        readOffTheScreen(session.output().substr(start, session.mark() - kKeyPrompt.size() - start));
    session.type("k");
    EXPECT_TRUE(session.waitFor(kNamePrompt));
    session.type("EXIT\r");
    expectExitedCleanly(session);
    return hint;
}

// The command in "...: COMMAND mends it".
std::string commandIn(const std::string& hint) {
    std::smatch match;
    if (!std::regex_search(hint, match, std::regex(": (.*) mends it"))) return {};
    return match[1];
}

TEST_F(AtATerminal, TheRefusalHintsCommandRunsTheCheckerAsTyped) {
    const std::string top = sandbox.folder();
    placePrograms(top + "/build");
    placePrograms(top + "/installed/bin");
    fs::create_directories(top + "/work/notes");
    // Another program of the checker's name, earlier on PATH, is not ours.
    fs::create_directories(top + "/impostor");
    sandbox.writeFile("impostor/brevlin-check", "#!/bin/sh\necho impostor\n");
    fs::permissions(top + "/impostor/brevlin-check", fs::perms::owner_all);
    const std::string path = searchPath();
    const struct {
        const char* layout;
        std::string folder;       // where brevlin is started and the command is run
        std::string brevlin;      // the program started
        std::string searchPath;   // PATH meanwhile
        std::string command;      // the hint's command
    } cases[] = {
        {"built below the source folder, not on PATH", top, top + "/build/brevlin", path,
         "./build/brevlin-check --fix notes/ended.txt"},
        {"installed, on PATH", top + "/work", top + "/installed/bin/brevlin", top + "/installed/bin:" + path,
         "brevlin-check --fix notes/ended.txt"},
        {"installed, another checker earlier on PATH", top + "/work", top + "/installed/bin/brevlin",
         top + "/impostor:" + top + "/installed/bin:" + path, top + "/installed/bin/brevlin-check --fix notes/ended.txt"},
        {"built in the folder it runs in", top + "/build", top + "/build/brevlin", path,
         "./brevlin-check --fix notes/ended.txt"},
    };
    for (const auto& c : cases) {
        fs::create_directories(c.folder + "/notes");
        sandbox.writeFile(fs::relative(c.folder + "/notes/ended.txt", top).string(), "a|1\n");
        const SearchPathSetting setting(c.searchPath);
        const std::string hint = refusalHint(c.brevlin, c.folder);
        EXPECT_EQ(hint, "A line end after the last record (line 1): " + c.command + " mends it") << c.layout;
        const ProgramRun run = runProgram({"sh", "-c", commandIn(hint)}, c.folder);
        EXPECT_EQ(run.exitStatus, 0) << c.layout;
        EXPECT_EQ(run.output,
                  "notes/ended.txt: fixed: removed 1 line end after the last record\n"
                  "notes/ended.txt: accepted, 1 record\n")
            << c.layout << run.errors;
    }
}

// brevlin-check names brevlin-import, and itself, as they run here; so does
// brevlin's --help. Through a pipe, as a script runs them.
TEST(CompanionCommands, TheToolsSuggestCommandsThatRunAsTyped) {
    const Sandbox sandbox;
    const std::string top = sandbox.folder();
    placePrograms(top + "/build");
    placePrograms(top + "/installed/bin");
    const std::string path = searchPath();
    const struct {
        const char* layout;
        std::string searchPath;
        std::string programs;  // how the three are typed
    } cases[] = {
        {"built below the source folder, not on PATH", path, "./build/"},
        {"installed, on PATH", top + "/installed/bin:" + path, ""},
    };
    for (const auto& c : cases) {
        const SearchPathSetting setting(c.searchPath);
        sandbox.remove("notes/words.txt");
        sandbox.writeFile("words.csv", "Hund,dog\nKatze,cat\n");
        const ProgramRun check = runProgram({"sh", "-c", c.programs + "brevlin-check words.csv"}, top);
        EXPECT_EQ(check.exitStatus, 1) << c.layout;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(check.output, match, std::regex("make a list of it with: (.*)\n"))) << check.output;
        EXPECT_EQ(match[1].str(), c.programs + "brevlin-import words.csv") << c.layout;
        const ProgramRun import = runProgram({"sh", "-c", match[1].str()}, top);
        EXPECT_EQ(import.exitStatus, 0) << c.layout << import.errors;
        EXPECT_EQ(import.output, "words.csv: 2 rows read, 2 written to notes/words.txt, 0 left out\n");
        EXPECT_EQ(sandbox.readFile("notes/words.txt"), "Hund|dog\nKatze|cat") << c.layout;

        // The hint's command names the file, quoted where a shell needs it.
        for (const auto& [file, word] : {std::pair<std::string, std::string>{"notes/ended.txt", "notes/ended.txt"},
                                         {"notes/ended list.txt", "'notes/ended list.txt'"}}) {
            sandbox.writeFile(file, "a|1\n");
            const ProgramRun finding = runProgram({c.programs + "brevlin-check", file}, top);
            ASSERT_TRUE(std::regex_search(finding.output, match, std::regex(" or run (.*)\n"))) << finding.output;
            EXPECT_EQ(match[1].str(), c.programs + "brevlin-check --fix " + word) << c.layout;
            const ProgramRun fix = runProgram({"sh", "-c", match[1].str()}, top);
            EXPECT_EQ(fix.exitStatus, 0) << c.layout;
            EXPECT_EQ(sandbox.readFile(file), "a|1") << c.layout;
        }

        sandbox.writeFile("odd.txt", "a - 1\nb - 2\nc, d\ne\nf\ng");
        sandbox.remove("notes/odd.txt");
        const ProgramRun odd = runProgram({"sh", "-c", c.programs + "brevlin-import odd.txt"}, top);
        ASSERT_TRUE(std::regex_search(odd.errors, match, std::regex("brevlin-import: try: (.*)\n"))) << odd.errors;
        EXPECT_EQ(match[1].str(), c.programs + "brevlin-import --format quizlet --separator ' - ' odd.txt");
        const ProgramRun tried = runProgram({"sh", "-c", match[1].str()}, top);
        EXPECT_EQ(tried.exitStatus, 0) << c.layout << tried.errors;
        EXPECT_EQ(sandbox.readFile("notes/odd.txt"), "a|1\nb|2") << c.layout;

        const ProgramRun help = runProgram({"sh", "-c", c.programs + "brevlin --help"}, top);
        // Wrapped at blanks to 80 columns, however long the commands.
        EXPECT_NE(readOffTheScreen(help.output)
                      .find(" " + c.programs + "brevlin-check tells why a list is refused; " + c.programs +
                            "brevlin-import makes a list of "),
                  std::string::npos)
            << c.layout << help.output;
    }
}

}  // namespace
