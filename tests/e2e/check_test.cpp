// brevlin-check, the built program: its verdicts, findings and exit status,
// its agreement with Brevlin over many files, and --fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "generated_lists.h"
#include "harness.h"
#include "line_starts.h"

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Splits as std::getline does: a last line without a line end still counts, and a line end at the
// very end adds no empty line, so "a\nb\n" and "a\nb" both give two lines. A CR stays in its line,
// and empty text gives no lines.
Lines linesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The names of the files in a folder, sorted.
Lines namesIn(const std::string& folder) {
    Lines names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives the names in no fixed order, so they are sorted before a test
    // compares them with a list.
    std::sort(names.begin(), names.end());
    return names;
}

// googletest builds a new fixture object for each test, so files written by one test are not there
// for the next. Within one test the sandbox lives on through all the cases of a table.
class Check : public ::testing::Test {
protected:
    // Runs the program in the sandbox folder, so the tests pass bare file names and find the same
    // bare names in its output.
    ProgramRun check(const Lines& arguments) const {
        return runProgram(BREVLIN_CHECK_PATH, arguments, sandbox.folder());
    }

    Sandbox sandbox;
};

TEST_F(Check, TellsTheVerdictAndEachFindingByLine) {
    // A record ends where Brevlin's loader ends it, not at each line. In blank.txt the second term
    // is read up to the next |, so it is "\nb"; in note.txt it is "note\nb". Both files therefore
    // hold 2 records and get a warning only. In saved.txt the line feed after c|3 starts a record
    // that finds nothing to read, which refuses the file. The literal in marked.txt is split after
    // \xBF because the a that follows would count as another hex digit.
    const struct {
        const char* file;
        std::string bytes;
        Lines output;
        int exitStatus;
    } cases[] = {
        {"good.txt", "a|1\nb|2", {"good.txt: accepted, 2 records"}, 0},
        {"one.txt", "a|1", {"one.txt: accepted, 1 record"}, 0},
        {"saved.txt", "a|1\nb|2\nc|3\n",
         {"saved.txt: refused", "saved.txt:3: error: line end after the last record"}, 1},
        {"windows.txt", "a|1\r\nb|2\r\n",
         {"windows.txt: refused", "windows.txt:2: error: line end after the last record"}, 1},
        {"empty.txt", "", {"empty.txt: refused", "empty.txt:1: error: the file is empty"}, 1},
        {"nobar.txt", "a|1\nb", {"nobar.txt: refused", "nobar.txt:2: error: the last record has no |"}, 1},
        {"nodef.txt", "a|1\nb|", {"nodef.txt: refused", "nodef.txt:2: error: the last record has no definition"}, 1},
        {"blank.txt", "a|1\n\nb|2", {"blank.txt: accepted, 2 records", "blank.txt:2: warning: blank line"}, 0},
        {"note.txt", "a|1\nnote\nb|2",
         {"note.txt: accepted, 2 records", "note.txt:2: warning: no | in this line"}, 0},
        {"appended.txt", "a|1\nc|de|f",
         {"appended.txt: accepted, 2 records", "appended.txt:2: warning: the definition holds |"}, 0},
        {"blanks.txt", "a |1\nb| 2",
         {"blanks.txt: accepted, 2 records", "blanks.txt:1: warning: blanks at an end of the term",
          "blanks.txt:2: warning: blanks at an end of the definition"}, 0},
        {"twice.txt", "a|1\nb|2\na|3",
         {"twice.txt: accepted, 3 records", "twice.txt:3: warning: the same term as on line 1"}, 0},
        {"noterm.txt", "|1", {"noterm.txt: accepted, 1 record", "noterm.txt:1: warning: empty term"}, 0},
        {"control.txt", "a|1\nb|\x1b]0;x\x07",
         {"control.txt: accepted, 2 records", "control.txt:2: warning: control character 0x1B"}, 0},
        {"marked.txt", "\xEF\xBB\xBF" "a|1", {"marked.txt: accepted, 1 record"}, 0},
    };
    for (const auto& c : cases) {
        sandbox.writeFile(c.file, c.bytes);
        const ProgramRun run = check({c.file});
        expectLineStarts(linesOf(run.output), c.output, c.file);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.file;
        EXPECT_EQ(run.errors, "") << c.file;
    }
}

// Opening a fifo for reading waits for a writer, and reading /dev/zero never ends. The program has
// to tell what kind of file it was given before it reads, or this test would hang. Only the start
// of the error line is compared, as the reason differs from file to file.
TEST_F(Check, RefusesWhatIsNoRegularFileAtOnce) {
    fs::create_directory(sandbox.folder() + "/folder");
    ASSERT_EQ(mkfifo((sandbox.folder() + "/fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", sandbox.folder() + "/zero");
    for (const std::string file : {"missing.txt", "folder", "fifo", "zero"}) {
        const ProgramRun run = check({file});
        expectLineStarts(linesOf(run.output), {file + ": refused", file + ": error: "}, file);
        EXPECT_EQ(run.exitStatus, 1) << file;
    }
}

// Warnings alone keep the status at 0. The refused file stands in the middle of the second run, to
// show that the files after it are still checked and that a later accepted file does not bring the
// status back to 0.
TEST_F(Check, ExitsOneWhenAnyFileIsRefused) {
    sandbox.writeFile("good.txt", "a|1");
    sandbox.writeFile("warned.txt", "a|1\n\nb|2");
    sandbox.writeFile("saved.txt", "a|1\n");
    EXPECT_EQ(check({"good.txt", "warned.txt"}).exitStatus, 0);
    const ProgramRun run = check({"good.txt", "saved.txt", "warned.txt"});
    EXPECT_EQ(run.exitStatus, 1);
    expectLineStarts(linesOf(run.output),
                 {"good.txt: accepted, 1 record", "saved.txt: refused", "saved.txt:1: error: ",
                  "warned.txt: accepted, 2 records", "warned.txt:2: warning: "},
                 "three files");
}

TEST_F(Check, UsageErrorsHelpAndVersion) {
    // Status 2 is for a wrong command line, 1 for a refused file. After -- an argument is a file
    // name even with a dash in front, so -x is refused as a file that does not exist instead of
    // being reported as an unknown option.
    const struct {
        Lines arguments;
        int exitStatus;
        std::string outputStart;
        std::string errorsStart;
    } cases[] = {
        {{}, 2, "", "brevlin-check: no file given\nusage: brevlin-check [--fix] FILE..."},
        {{"--fix"}, 2, "", "brevlin-check: no file given\n"},
        {{"--frobnicate", "list.txt"}, 2, "", "brevlin-check: unknown option --frobnicate\nusage: "},
        {{"-x"}, 2, "", "brevlin-check: unknown option -x\n"},
        {{"--help"}, 0, "usage: brevlin-check [--fix] FILE...\n", ""},
        {{"--version"}, 0, "brevlin-check " BREVLIN_VERSION "\n", ""},
        {{"--", "-x"}, 1, "-x: refused\n", ""},
    };
    for (const auto& c : cases) {
        const ProgramRun run = check(c.arguments);
        const std::string context = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << context;
        // Compares only as many characters as are expected, so an empty expectation matches any
        // text here; the two checks on emptiness further down cover that case.
        EXPECT_EQ(run.output.substr(0, c.outputStart.size()), c.outputStart) << context;
        EXPECT_EQ(run.errors.substr(0, c.errorsStart.size()), c.errorsStart) << context;
        // Nothing expected means nothing at all.
        EXPECT_EQ(run.output.empty(), c.outputStart.empty()) << context;
        EXPECT_EQ(run.errors.empty(), c.errorsStart.empty()) << context;
    }
}

// Gives the same generated lists to both programs and compares the verdicts. One run of
// brevlin-check takes all 120 files, while Brevlin is started once for each list, and its verdict
// is read off the screens that it draws.
TEST_F(Check, AgreesWithBrevlinOnEveryFile) {
    // The fixed seed starts the generator in the same state on each run, so a list that fails can
    // be made again.
    std::mt19937 generator(7);
    Lines files;
    for (int file = 0; file < 120; ++file) {
        files.push_back("list" + std::to_string(file));
        sandbox.writeList(files.back(), generatedList(generator));
    }
    Lines paths;
    // Brevlin is given the bare name and adds notes/ and .txt itself; brevlin-check takes the path
    // as it is.
    for (const std::string& file : files) paths.push_back("notes/" + file + ".txt");
    const Lines verdicts = linesOf(check(paths).output);
    for (size_t i = 0; i < files.size(); ++i) {
        // Brevlin remembers an accepted list in data.bin. With that file left over, the next run
        // would first ask whether to read a different file and would take the start of the list's
        // name as the answer.
        sandbox.remove("data.bin");
        const std::string screens = sandbox.run(files[i] + "\n").output;
        const bool brevlinAccepts = screens == namePrompt() + menuScreen();
        // Input ends after the name, so there are two possible outputs: the menu after an accepted
        // list, or the warnings and the prompt again after a refused one. Any other output stops
        // the test, as no verdict could be read from it.
        ASSERT_TRUE(brevlinAccepts || screens == namePrompt() + refusalWarnings(paths[i]) + namePrompt()) << screens;
        // Skips the lines with findings. The path is matched up to its colon, so list1 does not
        // pick up the verdict of list10.
        const auto verdict = std::find_if(verdicts.begin(), verdicts.end(), [&](const std::string& line) {
            return line.rfind(paths[i] + ": accepted", 0) == 0 || line == paths[i] + ": refused";
        });
        ASSERT_NE(verdict, verdicts.end()) << paths[i];
        EXPECT_EQ(*verdict != paths[i] + ": refused", brevlinAccepts)
            << paths[i] << ": " << ::testing::PrintToString(sandbox.readFile(paths[i]));
    }
}

TEST_F(Check, FixMendsWhatHasOneReading) {
    // The last case shows how line ends are counted: of the two after a|1 the first ends the
    // record and the second is 1 blank line, while both after b|2 come after the last record and
    // make 2. In the CR LF case the pair between the records stays as it is, and the pair at the
    // end counts as one line end.
    const struct {
        const char* name;
        std::string bytes;
        std::string mended;
        std::string changes;
    } cases[] = {
        {"line end after the last record", "a|1\nb|2\n", "a|1\nb|2", "removed 1 line end after the last record"},
        {"CR LF after the last record", "a|1\r\nb|2\r\n", "a|1\r\nb|2", "removed 1 line end after the last record"},
        {"blank lines", "a|1\n\n\nb|2", "a|1\nb|2", "removed 2 blank lines"},
        {"byte-order mark", "\xEF\xBB\xBF" "a|1\nb|2", "a|1\nb|2", "removed the byte-order mark"},
        {"all three", "\xEF\xBB\xBF" "a|1\n\nb|2\n\n", "a|1\nb|2",
         "removed the byte-order mark, removed 1 blank line, removed 2 line ends after the last record"},
    };
    for (const auto& c : cases) {
        sandbox.writeFile("list.txt", c.bytes);
        const ProgramRun run = check({"--fix", "list.txt"});
        // The verdict printed after the changes is that of the mended file, so one run both fixes
        // the list and confirms it.
        EXPECT_EQ(run.output, "list.txt: fixed: " + c.changes + "\nlist.txt: accepted, 2 records\n") << c.name;
        EXPECT_EQ(run.exitStatus, 0) << c.name;
        EXPECT_EQ(sandbox.readFile("list.txt"), c.mended) << c.name;
    }
}

TEST_F(Check, FixLeavesAFileItCannotMakeAcceptableAsItWas) {
    // Mending leaves each of these without a usable last record: b has no |, "\n\n" and the lone
    // byte-order mark come down to an empty file, and b| has no definition. The line ends that
    // could be removed must stay too, since a file is mended fully or not at all.
    for (const std::string bytes : {"a|1\nb\n", "\n\n", "a|1\nb|\n\n", "\xEF\xBB\xBF"}) {
        sandbox.writeFile("list.txt", bytes);
        const ProgramRun run = check({"--fix", "list.txt"});
        EXPECT_EQ(linesOf(run.output).at(0), "list.txt: not changed: still refused after mending what --fix can");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(sandbox.readFile("list.txt"), bytes);
        // The sandbox starts with its notes folder. Any other name here would be a temporary file
        // left behind.
        EXPECT_EQ(namesIn(sandbox.folder()), (Lines{"list.txt", "notes"}));
    }
}

// What a file is, beyond its bytes.
struct FileIdentity {
    uid_t owner = 0;
    gid_t group = 0;
    // The whole st_mode: the file type and the setgid bit as well as the permission bits, so the
    // loss of any of them shows in a comparison.
    mode_t mode = 0;
    nlink_t links = 0;
    // Sorted by name, so the order in which the system lists the attributes does not affect a
    // comparison.
    std::map<std::string, std::string> attributes;  // extended attributes, ACLs among them

    bool operator==(const FileIdentity& other) const {
        return owner == other.owner && group == other.group && mode == other.mode && links == other.links &&
               attributes == other.attributes;
    }
};

// googletest finds this function by its name and argument type, and uses it to print both sides
// when a comparison fails. The mode is written in octal; std::dec then puts the stream back, or
// the link count would come out in octal too.
void PrintTo(const FileIdentity& identity, std::ostream* out) {
    *out << "owner " << identity.owner << ", group " << identity.group << ", mode " << std::oct << identity.mode
         << std::dec << ", " << identity.links << " links, attributes";
    for (const auto& [name, value] : identity.attributes) *out << ' ' << name << '=' << ::testing::PrintToString(value);
}

// Reads through a symbolic link to the file behind it. A path that cannot be read gives the
// default values, whose mode of 0 no existing file has.
FileIdentity identityOf(const std::string& path) {
    FileIdentity identity;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return identity;
    identity = {status.st_uid, status.st_gid, status.st_mode, status.st_nlink, {}};
    std::string names(4096, '\0');
    const ssize_t size = listxattr(path.c_str(), &names[0], names.size());
    // The names lie one after another, each ended by a NUL. With "user.a" and "user.b" the size is
    // 14: at goes from 0 to 7, then to 14, where the loop ends. A negative size, from a failed
    // call, skips the loop and leaves the attributes empty.
    for (size_t at = 0; size > 0 && at < static_cast<size_t>(size); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value(4096, '\0');
        const ssize_t length = getxattr(path.c_str(), name.c_str(), &value[0], value.size());
        // A value that is empty or cannot be read is kept as an empty string, so the attribute's
        // name still counts in a comparison.
        identity.attributes[name] = value.substr(0, length > 0 ? static_cast<size_t>(length) : 0);
    }
    return identity;
}

// An access ACL in the form Linux keeps it in system.posix_acl_access: the
// owner may read and write, the user nobody read, the group and others nothing.
std::string aclLettingNobodyRead() {
    // The fields take 2, 2 and 4 bytes and leave no padding between them, so the array can be
    // copied as raw bytes. The result is 4 bytes of version and five entries of 8, 44 bytes in
    // all.
    struct Entry {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    };
    const uint32_t version = 2;
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, 65534}, {0x04, 0, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return acl;
}

// Builds a list with some special property, notes its identity, runs --fix and expects the same
// identity with new contents. A program that mends by putting a new file in place of the old one
// has to carry all of this over: owner, group, mode, links and attributes.
TEST_F(Check, FixKeepsWhatTheListWas) {
    const std::string list = sandbox.folder() + "/list.txt";
    const std::string other = sandbox.folder() + "/other-name.txt";
    // Each maker makes list.txt what its case is about, and returns why that
    // cannot be done here, or nothing.
    const struct {
        const char* name;
        std::function<std::string()> make;
    } cases[] = {
        {"another owner's list",
         [&]() -> std::string {
             if (getuid() != 0) return "giving a file away needs root";
             EXPECT_EQ(chown(list.c_str(), 65534, 65534), 0);
             EXPECT_EQ(chmod(list.c_str(), 0640), 0);
             return "";
         }},
        {"a hard-linked list",
         [&]() -> std::string {
             // Gives the list a second name, so its link count is 2. Replacing list.txt by a new
             // file would leave the old bytes under the other name.
             fs::create_hard_link(list, other);
             return "";
         }},
        {"a list with an ACL and an extended attribute",
         [&]() -> std::string {
             const std::string acl = aclLettingNobodyRead();
             // The 8 is the length of "class 7b" without its NUL. When the first call fails the
             // second is not made, so errno belongs to the call that failed.
             if (setxattr(list.c_str(), "user.origin", "class 7b", 8, 0) != 0 ||
                 setxattr(list.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
                 return std::string("no extended attributes or ACLs here: ") + std::strerror(errno);
             return "";
         }},
        {"a list with a setgid bit in a folder whose new files get an ACL",
         [&]() -> std::string {
             EXPECT_EQ(chmod(list.c_str(), 02640), 0);
             const std::string acl = aclLettingNobodyRead();
             // A default ACL on a folder is handed to files created in it from then on. The list
             // was written before and has none, so a temporary file made here would carry an ACL
             // that the list must not end up with.
             if (setxattr(sandbox.folder().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
                 return std::string("no ACLs here: ") + std::strerror(errno);
             return "";
         }},
    };
    for (const auto& c : cases) {
        // Undoes what an earlier case did. A leftover other-name.txt would no longer be a link to
        // the new list and would fail the check on links, and a leftover default ACL would be
        // given to the new list as it is created.
        sandbox.remove("other-name.txt");
        sandbox.remove("list.txt");
        removexattr(sandbox.folder().c_str(), "system.posix_acl_default");
        sandbox.writeFile("list.txt", "a|1\nb|2\n");
        const std::string cannot = c.make();
        // A case that this user or file system does not allow is named on standard error and
        // passed over, so the others still run.
        if (!cannot.empty()) {
            std::cerr << c.name << ": not tried: " << cannot << '\n';
            continue;
        }
        // Taken after the maker has run, so it holds the property that the case is about.
        const FileIdentity before = identityOf(list);
        const ProgramRun run = check({"--fix", "list.txt"});
        EXPECT_EQ(run.output, "list.txt: fixed: removed 1 line end after the last record\nlist.txt: accepted, 2 records\n")
            << c.name;
        EXPECT_EQ(run.exitStatus, 0) << c.name;
        EXPECT_EQ(sandbox.readFile("list.txt"), "a|1\nb|2") << c.name;
        EXPECT_EQ(identityOf(list), before) << c.name;
        // Equivalent means the same file on disk, not the same contents: a copy with the mended
        // bytes would not pass.
        EXPECT_TRUE(!fs::exists(other) || fs::equivalent(list, other)) << c.name << ": the links part";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sandbox.folder())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected =
            fs::exists(other) ? Lines{"list.txt", "notes", "other-name.txt"} : Lines{"list.txt", "notes"};
        EXPECT_EQ(names, expected) << c.name;
    }
}

TEST_F(Check, FixMendsAListWhoseNameLeavesNoRoomForATemporaryOne) {
    // The name is 242 + 4 = 246 bytes long, and Linux file systems commonly allow 255. That leaves
    // 9 bytes, too few for a longer ending added to the name to make a temporary one.
    const std::string name = std::string(242, 'n') + ".txt";
    sandbox.writeFile(name, "a|1\n");
    for (const bool hardLinked : {false, true}) {
        if (hardLinked) fs::create_hard_link(sandbox.folder() + "/" + name, sandbox.folder() + "/other-name.txt");
        const ProgramRun run = check({"--fix", name});
        EXPECT_EQ(linesOf(run.output).at(0), name + ": fixed: removed 1 line end after the last record") << hardLinked;
        EXPECT_EQ(sandbox.readFile(name), "a|1") << hardLinked;
        // Puts the line end back, so the second pass, with a hard link, has something to mend
        // again.
        sandbox.writeFile(name, "a|1\n");
    }
}

TEST_F(Check, FixLeavesAListWithoutWritePermissionAndSaysSo) {
    sandbox.writeFile("list.txt", "a|1\n\nb|2");
    const std::string list = sandbox.folder() + "/list.txt";
    // None of these modes lets anyone write. Root could write the file all the same, and the
    // expectation is no different for root: the mode decides, not whether a write would succeed.
    for (const mode_t mode : {0444, 0400, 0440}) {
        ASSERT_EQ(chmod(list.c_str(), mode), 0);
        const ProgramRun run = check({"--fix", "list.txt"});
        expectLineStarts(linesOf(run.output),
                         {"list.txt: not changed: no permission to write it", "list.txt: accepted, 2 records",
                          "list.txt:2: warning: blank line"},
                         "mode " + std::to_string(mode));
        // The list itself is accepted with a warning, which alone would give 0. The status is 1
        // because the fix that was asked for was not made.
        EXPECT_EQ(run.exitStatus, 1) << mode;
        EXPECT_EQ(sandbox.readFile("list.txt"), "a|1\n\nb|2") << mode;
    }
}

TEST_F(Check, OutputThatCannotBeWrittenIsReportedWithStatusTwo) {
    // Writing to /dev/full fails as on a full disk. With >&- the program starts without descriptor
    // 1, and the system gives the lowest free number to the next file opened. That could be the
    // list, which would then receive the verdicts meant for standard output.
    const struct {
        const char* redirection;
        const char* error;
    } outputs[] = {
        {"> /dev/full", "brevlin-check: standard output: No space left on device\n"},
        {">&-", "brevlin-check: standard output: Bad file descriptor\n"},
    };
    // Without the failing output these runs would end in different ways, --help with 0 and
    // missing.txt with 1, for example. Status 2 has to win over each of them.
    const Lines runs[] = {{"list.txt"}, {"--fix", "list.txt"}, {"--help"}, {"missing.txt"}};
    for (const auto& output : outputs) {
        for (const Lines& arguments : runs) {
            sandbox.writeFile("list.txt", "a|1\n");
            // The second sh only fills $0. The program and its arguments become "$@", so the shell
            // passes them on unchanged and applies the redirection to the program.
            Lines command = {"sh", "-c", std::string("\"$@\" ") + output.redirection, "sh", BREVLIN_CHECK_PATH};
            command.insert(command.end(), arguments.begin(), arguments.end());
            const ProgramRun run = runProgram(command, sandbox.folder());
            const std::string context = output.redirection + (" " + ::testing::PrintToString(arguments));
            EXPECT_EQ(run.exitStatus, 2) << context;
            EXPECT_EQ(run.errors, output.error) << context;
            // A closed output lent to no file: the mended list holds the list alone.
            EXPECT_EQ(sandbox.readFile("list.txt"), arguments[0] == "--fix" ? "a|1" : "a|1\n") << context;
        }
    }
}

TEST_F(Check, ControlBytesInANameAreVisibleAtATerminalOnly) {
    const std::string name = "title\x1b]0;owned\x07.txt";
    sandbox.writeFile(name, "a|1");
    // The inner shell builds the name with printf, so the raw control bytes need not pass through
    // the command line given to script.
    sandbox.writeFile("at-terminal.sh", "exec \"$1\" \"$(printf 'title\\033]0;owned\\007.txt')\"\n");
    // script runs the command at a terminal of its own; -e hands on the command's exit status, and
    // /dev/null takes the recording.
    const ProgramRun atTerminal =
        runProgram({"script", "-qec", std::string("sh at-terminal.sh ") + BREVLIN_CHECK_PATH, "/dev/null"},
                   sandbox.folder());
    if (atTerminal.exitStatus == 127) GTEST_SKIP() << "no script(1) to give it a terminal";
    // A control byte is shown as ^ and the character 0x40 above it: 0x1B becomes ^[ and 0x07
    // becomes ^G. The terminal turns the line feed into CR LF. Through a pipe, as in the next
    // check, the name keeps its raw bytes, so other programs can use it.
    EXPECT_EQ(atTerminal.output, "title^[]0;owned^G.txt: accepted, 1 record\r\n");
    EXPECT_EQ(check({name}).output, name + ": accepted, 1 record\n");
}

TEST_F(Check, C1ControlsInANameAreVisibleAtATerminalUnderEveryLocale) {
    // The same byte is shown by what it means in the locale. In UTF-8 the pair C2 9B is the one
    // character U+009B, while 9B alone is no character and is shown as a byte: 0x9B less 0x80 is
    // 0x1B, hence M- and then ^[. In KOI8-R each byte stands alone, so C2 is printed as it is and
    // only 9B is replaced.
    const struct {
        const char* locale;
        std::string byte;     // in the name, between "title" and "2J.txt"
        std::string printed;  // printf's octal for it
        std::string shown;
    } cases[] = {
        {"C.UTF-8", "\xc2\x9b", "\\302\\233", "<U+009B>"},
        {"C.UTF-8", "\x9b", "\\233", "M-^["},  // no UTF-8: a stray byte
        {"en_US.ISO-8859-1", "\x9b", "\\233", "M-^["},
        {"ru_RU.KOI8-R", "\xc2\x9b", "\\302\\233", "\xc2M-^["},
    };
    for (const auto& c : cases) {
        const std::string name = "title" + c.byte + "2J.txt";
        sandbox.writeFile(name, "a|1");
        sandbox.writeFile("at-terminal.sh", std::string("LC_ALL=") + c.locale + " exec \"$1\" \"$(printf 'title" +
                                                c.printed + "2J.txt')\"\n");
        const ProgramRun atTerminal =
            runProgram({"script", "-qec", std::string("sh at-terminal.sh ") + BREVLIN_CHECK_PATH, "/dev/null"},
                       sandbox.folder());
        if (atTerminal.exitStatus == 127) GTEST_SKIP() << "no script(1) to give it a terminal";
        EXPECT_EQ(atTerminal.output, "title" + c.shown + "2J.txt: accepted, 1 record\r\n") << c.locale;
        EXPECT_EQ(check({name}).output, name + ": accepted, 1 record\n") << c.locale;
    }
}

TEST_F(Check, FixKeepsThePermissionBitsAndLinks) {
    sandbox.writeFile("list.txt", "a|1\n");
    const std::string list = sandbox.folder() + "/list.txt";
    // Replaces the mode with 0640, so the test does not depend on the umask under which the file
    // was written.
    fs::permissions(list, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("list.txt", sandbox.folder() + "/link.txt");
    // The fix is asked for through the link. It has to reach list.txt and leave the link a link,
    // while the messages keep the name that was given.
    const ProgramRun run = check({"--fix", "link.txt"});
    EXPECT_EQ(run.output, "link.txt: fixed: removed 1 line end after the last record\nlink.txt: accepted, 1 record\n");
    EXPECT_EQ(sandbox.readFile("list.txt"), "a|1");
    EXPECT_EQ(fs::status(list).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(sandbox.folder() + "/link.txt"));
}

TEST_F(Check, ASavedListIsNamedAtItsLastLineAndFixedToLoad) {
    sandbox.writeList("german", "hello|hallo\nthank you|danke\n");
    const ProgramRun before = check({"notes/german.txt"});
    EXPECT_EQ(linesOf(before.output).at(1).rfind("notes/german.txt:2: error: line end after the last record", 0), 0u);
    check({"--fix", "notes/german.txt"});
    // Brevlin itself now loads the list: the menu comes straight after the prompt, and 5 leaves
    // the program.
    EXPECT_EQ(sandbox.run("german\n5\n").output, namePrompt() + menuScreen());
}

TEST_F(Check, TellsAnExportAndTheCommandThatImportsIt) {
    // The importer on PATH, as installed: the hint names it by its name.
    const SearchPathSetting installed(fs::path(BREVLIN_IMPORT_PATH).parent_path().string() + ":" + searchPath());
    // What counts is the contents, not the name: anki.txt and bars.txt are known by their header
    // lines, even with | inside the fields. The name only shapes the command, with quotes around
    // one that holds a space and --force for a list already in notes. The commas in broken.txt do
    // not make it CSV, since it has a | in its first line.
    const struct {
        const char* file;
        std::string bytes;
        std::string hint;  // empty: none expected
    } cases[] = {
        {"words.csv", "Haus,house\nHund,dog\n", "comma-separated text (CSV); make a list of it with: brevlin-import words.csv"},
        {"words.tsv", "Haus\thouse\r\nHund\tdog", "tab-separated text; make a list of it with: brevlin-import words.tsv"},
        {"my words.csv", "a;1,5\nb;2,5", "comma-separated text (CSV); make a list of it with: brevlin-import 'my words.csv'"},
        {"anki.txt", "#separator:tab\n#html:true\na\t1", "an Anki export; make a list of it with: brevlin-import anki.txt"},
        {"bars.txt", "#separator:tab\n#html:true\nto be|or not\tsein|oder nicht\nHaus\thouse",
         "an Anki export; make a list of it with: brevlin-import bars.txt"},
        {"deck.kvtml", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"/>", "KVTML (Parley, KWordQuiz); make a list of it with: brevlin-import deck.kvtml"},
        {"notes/words.txt", "Haus\thouse\nHund\tdog\n", "tab-separated text; make a list of it with: brevlin-import --force notes/words.txt"},
        {"broken.txt", "a, b|1\nc, d\n", ""},
        {"one.txt", "hello", ""},
    };
    for (const auto& c : cases) {
        sandbox.writeFile(c.file, c.bytes);
        const ProgramRun run = check({c.file});
        const std::string hint = std::string(c.file) + ": this is no Brevlin list but " + c.hint + "\n";
        // Looks for the exact hint, with its line feed, so nothing may follow the command. The
        // next check looks for any hint at all, which also catches one with other words where none
        // is expected.
        EXPECT_EQ(run.output.find(hint) != std::string::npos, !c.hint.empty()) << c.file << "\n" << run.output;
        EXPECT_EQ(run.output.find("no Brevlin list") != std::string::npos, !c.hint.empty()) << c.file;
        EXPECT_EQ(run.output.find("--fix"), std::string::npos) << c.file;
        EXPECT_EQ(run.exitStatus, 1) << c.file;
    }
}

TEST_F(Check, EverySampleListIsAccepted) {
    for (const std::string name : {"capitals", "computing", "elements", "german"}) {
        const std::string path = std::string(BREVLIN_SOURCE_DIR) + "/notes/" + name + ".txt";
        const ProgramRun run = check({path});
        // A single line is the verdict alone, so the sample lists must be free of warnings too,
        // which the exit status would not show.
        EXPECT_EQ(linesOf(run.output).size(), 1u) << run.output;
        EXPECT_EQ(run.output.rfind(path + ": accepted, ", 0), 0u) << run.output;
        EXPECT_EQ(run.exitStatus, 0) << name;
    }
}

}  // namespace
