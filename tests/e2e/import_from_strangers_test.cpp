// brevlin-import on files from strangers: one too large for memory is
// refused, never an abort; a reader of its messages that quits early never
// stops the list being written; control bytes in a file never reach the
// terminal.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace {

class ImportFromStrangers : public ::testing::Test {
protected:
    void SetUp() override {
        if (brevlinCommand() != BREVLIN_PATH) GTEST_SKIP() << "ulimit, pipes and script(1) of the Linux build";
    }

    // Runs script with brevlin-import as $1.
    ProgramRun shell(const std::string& script) const {
        return runProgram({"sh", "-c", script, "sh", BREVLIN_IMPORT_PATH}, sandbox.folder());
    }

    Sandbox sandbox;
};

TEST_F(ImportFromStrangers, AnInputTooLargeForMemoryIsRefusedNotAnAbort) {
    // Files that take no room on disk, read under a limit of 200 MB of
    // address space; the file the importer was handed through a pipe too.
    const ProgramRun trial = shell("ulimit -v 200000 || exit 99\nexec \"$1\" --version");
    if (trial.exitStatus != 0) GTEST_SKIP() << "this build cannot run in 200 MB of address space";
    const ProgramRun run = shell(
        "truncate -s 100G huge.tsv && truncate -s 1G big.tsv || exit 98\n"
        "ulimit -v 200000\n"
        "\"$1\" huge.tsv huge.txt; echo \"huge $?\"\n"
        "\"$1\" big.tsv big.txt; echo \"big $?\"\n"
        "head -c 300000000 /dev/zero | tr '\\0' 'a' | \"$1\" --format tsv - piped.txt; echo \"piped $?\"\n");
    EXPECT_EQ(run.output, "huge 1\nbig 1\npiped 1\n");
    EXPECT_EQ(run.errors, "brevlin-import: huge.tsv: too large for memory; split it into smaller files\n"
                          "brevlin-import: big.tsv: too large for memory; split it into smaller files\n"
                          "brevlin-import: -: too large for memory; split it into smaller files\n");
    for (const char* list : {"huge.txt", "big.txt", "piped.txt"}) EXPECT_FALSE(sandbox.exists(list)) << list;
}

TEST_F(ImportFromStrangers, KvtmlDeclaringThousandsOfLanguagesTakesMemoryOfItsSize) {
    // 20,000 languages and 1,000 entries of two: some 600 KB, imported
    // within 200 MB of address space.
    if (!BREVLIN_KVTML) GTEST_SKIP() << "brevlin-import is built without pugixml: no KVTML";
    const ProgramRun trial = shell("ulimit -v 200000 || exit 99\nexec \"$1\" --version");
    if (trial.exitStatus != 0) GTEST_SKIP() << "this build cannot run in 200 MB of address space";
    std::string kvtml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\"><identifiers>\n";
    for (int language = 0; language < 20000; ++language)
        kvtml += "<identifier id=\"" + std::to_string(language) + "\"/>\n";
    kvtml += "</identifiers><entries>\n";
    std::string list;
    for (int entry = 0; entry < 1000; ++entry) {
        const std::string n = std::to_string(entry);
        kvtml += "<entry id=\"" + n + "\"><translation id=\"0\"><text>w" + n +
                 "</text></translation><translation id=\"1\"><text>t" + n + "</text></translation></entry>\n";
        list += (entry == 0 ? "w" : "\nw") + n + "|t" + n;
    }
    sandbox.writeFile("languages.kvtml", kvtml + "</entries></kvtml>\n");
    const ProgramRun run = shell("ulimit -v 200000\nexec \"$1\" languages.kvtml languages.txt");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(sandbox.readFile("languages.txt"), list);
}

TEST_F(ImportFromStrangers, AReaderThatQuitsEarlyNeverStopsTheList) {
    // Enough warnings (blanks trimmed), every one asked for, to fill any pipe
    // before the list is written.
    std::string tsv;
    std::string list;
    for (int record = 0; record < 20000; ++record) {
        tsv += " term" + std::to_string(record) + "\tdefinition\n";
        list += (record == 0 ? "" : "\n") + ("term" + std::to_string(record)) + "|definition";
    }
    sandbox.writeFile("warned.tsv", tsv);
    const ProgramRun run =
        shell("(\"$1\" --verbose warned.tsv warned.txt 2>&1 > summary.txt; echo $? > status.txt) | head -1");
    EXPECT_EQ(run.output, "warned.tsv:1: warning: blanks at an end of the term: trimmed\n");
    // Not ended by SIGPIPE (141): the messages lost, the list written whole.
    EXPECT_EQ(sandbox.readFile("status.txt"), "0\n");
    EXPECT_EQ(sandbox.readFile("warned.txt"), list);
    EXPECT_NE(sandbox.readFile("summary.txt").find("20000 written to warned.txt"), std::string::npos);
}

TEST_F(ImportFromStrangers, AFullDiskIsNamed) {
    // A small file system of its own, filled up, in namespaces that need no
    // privileges; the input stays outside it.
    sandbox.writeFile("words.tsv", "a\t1");
    Sandbox full;
    const std::string script =
        "cd \"$1\" && mount -t tmpfs -o size=64k tmpfs . && cd \"$1\" || exit 3\n"
        "head -c 1000000 /dev/zero > filler 2>/dev/null\n"
        "\"$2\" \"$3/words.tsv\" list.txt; echo \"status $?\"; ls\n";
    const ProgramRun run = runProgram({"unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script, "sh",
                                       full.folder(), BREVLIN_IMPORT_PATH, sandbox.folder()},
                                      sandbox.folder());
    if (run.exitStatus != 0) GTEST_SKIP() << "no file system of its own can be made here: " << run.errors;
    EXPECT_EQ(run.output, "status 1\nfiller\n");
    EXPECT_EQ(run.errors, "brevlin-import: list.txt: not written: the disk is full\n");
}

TEST_F(ImportFromStrangers, ControlBytesFromAFileAreVisibleAtATerminalOnly) {
    // An Anki export whose separator sets the terminal's title, a KVTML
    // file whose encoding clears the screen.
    sandbox.writeFile("title.txt", "#separator:\x1b]0;owned\x07\na\t1\n");
    sandbox.writeFile("clear.kvtml", "<?xml version=\"1.0\" encoding=\"x\x1b[2Jy\"?><kvtml/>");
    const struct {
        const char* arguments;
        std::string atTerminal;
        std::string piped;
    } cases[] = {
        {"title.txt title-list.txt", "title.txt:1: warning: unknown separator ^[]0;owned^G: tab taken\r\n",
         "title.txt:1: warning: unknown separator \x1b]0;owned\x07: tab taken\n"},
        {"clear.kvtml clear-list.txt", "clear.kvtml: error: the encoding x^[[2jy is not read; save the file as UTF-8\r\n",
         "clear.kvtml: error: the encoding x\x1b[2jy is not read; save the file as UTF-8\n"},
    };
    for (const auto& c : cases) {
        // Without pugixml the encoding a KVTML file declares is never read.
        if (!BREVLIN_KVTML && std::string(c.arguments).find(".kvtml") != std::string::npos) continue;
        const ProgramRun atTerminal =
            runProgram({"script", "-qec", std::string(BREVLIN_IMPORT_PATH) + " --force " + c.arguments, "/dev/null"},
                       sandbox.folder());
        if (atTerminal.exitStatus == 127) GTEST_SKIP() << "no script(1) to give it a terminal";
        EXPECT_EQ(atTerminal.output.substr(0, c.atTerminal.size()), c.atTerminal) << c.arguments;
        const ProgramRun piped = shell(std::string("exec \"$1\" --force ") + c.arguments);
        EXPECT_EQ(piped.errors.substr(0, c.piped.size()), c.piped) << c.arguments;
    }
}

}  // namespace
