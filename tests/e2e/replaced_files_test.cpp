// What the three programs may replace, and how: only a regular file, never a
// device, FIFO, socket, folder or link to one, whatever --force says;
// nothing another program appends meanwhile is lost to a mend; a file whose
// folder takes no new file is never half written. The worst instants are
// made certain through a library loaded into the program (file_hooks.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// What is at path, to tell that nothing changed it.
std::string sight(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return "nothing";
    std::error_code error;
    return std::to_string(status.st_mode) + " " + std::to_string(status.st_ino) + " " +
           std::to_string(status.st_size) + " " + fs::read_symlink(path, error).string();
}

// The commands that run a program in a folder as nobody when the tests run
// as root, whom no permission bit would stop.
Lines asSomeoneElse(Lines command) {
    if (getuid() == 0) command.insert(command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return command;
}

class ReplacedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (brevlinCommand() != BREVLIN_PATH) GTEST_SKIP() << "devices, FIFOs and LD_PRELOAD of the Linux build";
        sandbox.writeFile("words.tsv", "a\t1");
    }

    ProgramRun importForced(const std::string& output) const {
        return runProgram(BREVLIN_IMPORT_PATH, {"--force", "words.tsv", output}, sandbox.folder());
    }

    std::string at(const std::string& name) const { return sandbox.folder() + "/" + name; }

    Sandbox sandbox;
    Sandbox outside;
};

TEST_F(ReplacedFiles, ImportWithForceReplacesNothingButARegularFile) {
    const std::string notRegular = "not a regular file (a device, a FIFO, a folder or a link to none), never replaced";
    const struct {
        const char* kind;
        void (*make)(const std::string& path);
        std::string why;
    } cases[] = {
        {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }, notRegular},
        {"folder", [](const std::string& path) { fs::create_directory(path); }, notRegular},
        {"dangling link", [](const std::string& path) { fs::create_symlink("nowhere.txt", path); }, notRegular},
        {"link to the null device", [](const std::string& path) { fs::create_symlink("/dev/null", path); }, notRegular},
        {"link to a fifo",
         [](const std::string& path) {
             ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0666), 0);
             fs::create_symlink(path + ".fifo", path);
         },
         notRegular},
        {"file without write permission",
         [](const std::string& path) {
             std::ofstream(path) << "kept|as it was";
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "no permission to write it"},
    };
    int made = 0;
    for (const auto& c : cases) {
        const std::string name = "out" + std::to_string(++made) + ".txt";
        c.make(at(name));
        const std::string before = sight(at(name));
        const ProgramRun run = importForced(name);
        EXPECT_EQ(run.exitStatus, 1) << c.kind;
        EXPECT_EQ(run.output, "") << c.kind;
        EXPECT_EQ(run.errors, "brevlin-import: " + name + ": not written: " + c.why + "\n") << c.kind;
        EXPECT_EQ(sight(at(name)), before) << c.kind;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ReplacedFiles, NoProgramReplacesADeviceNode) {
    if (getuid() != 0) GTEST_SKIP() << "only root makes device nodes";
    // The null device's numbers, in the test's folder.
    ASSERT_EQ(mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    fs::create_symlink("null", at("data.bin"));
    sandbox.writeList("animals", "cat|Katze");
    const ProgramRun run = importForced("null");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("null: not written: not a regular file"), std::string::npos) << run.errors;
    const RunResult brevlin = sandbox.run("animals\n5\n", 20);
    EXPECT_EQ(brevlin.output, namePrompt() + menuScreen());
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(at("null"))));
    EXPECT_TRUE(fs::is_symlink(at("data.bin")));
}

// Appends records r1, r2, ... to the list, each under the list's lock, as a
// writer that honours it does: once it holds the lock, it makes sure that
// the name still leads to the file it opened, which a mend may have
// replaced meanwhile. Ends when stop has a byte and reports the count.
[[noreturn]] void appendUnderTheLock(const std::string& path, int stop, int count) {
    int appended = 0;
    for (char byte = 0; read(stop, &byte, 1) != 1;) {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        struct stat opened {};
        struct stat named {};
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        if (fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino) {
            // A line end after the record: each time a fault for --fix to mend.
            const std::string record = "\nr" + std::to_string(appended + 1) + "|d\n";
            if (write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) _exit(1);
            ++appended;
        }
        close(fd);
        // A pause longer than a busy machine takes to wake a waiting mend, so
        // that the appender does not take the lock back again and again first.
        usleep(1000);
    }
    if (write(count, &appended, sizeof appended) != sizeof appended) _exit(1);
    _exit(0);
}

TEST_F(ReplacedFiles, AMendLosesNoRecordAppendedMeanwhile) {
    // Replaced by a new file; a hard-linked list, written in place.
    for (const bool hardLinked : {false, true}) {
        const std::string context = hardLinked ? "hard-linked" : "replaced";
        sandbox.writeFile("list.txt", "r0|d\n");
        sandbox.remove("other-name.txt");
        if (hardLinked) fs::create_hard_link(at("list.txt"), at("other-name.txt"));
        int stop[2];
        int count[2];
        ASSERT_EQ(pipe2(stop, O_NONBLOCK | O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(count, O_CLOEXEC), 0);
        const pid_t appender = fork();
        if (appender == 0) appendUnderTheLock(at("list.txt"), stop[0], count[1]);
        for (int round = 0; round < 40; ++round)
            runProgram({BREVLIN_CHECK_PATH, "--fix", "list.txt"}, sandbox.folder());
        ASSERT_EQ(write(stop[1], "s", 1), 1);
        int appended = 0;
        ASSERT_EQ(read(count[0], &appended, sizeof appended), static_cast<ssize_t>(sizeof appended));
        waitpid(appender, nullptr, 0);
        for (int fd : {stop[0], stop[1], count[0], count[1]}) close(fd);
        // Every record appended is there once, whatever the mends made of the line ends.
        std::multiset<std::string> records;
        std::istringstream lines(sandbox.readFile("list.txt"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) records.insert(line);
        std::vector<std::string> lost;
        for (int record = 0; record <= appended; ++record) {
            const auto found = records.find("r" + std::to_string(record) + "|d");
            if (found == records.end()) lost.push_back("r" + std::to_string(record));
            else records.erase(found);
        }
        EXPECT_EQ(lost, std::vector<std::string>{}) << context << ": " << appended << " appended";
        EXPECT_EQ(records, std::multiset<std::string>{}) << context << ": lines that were never appended";
        EXPECT_GT(appended, 40) << context << ": the appender hardly ran";
    }
}

TEST_F(ReplacedFiles, ImportRefusesToReplaceAListInAFolderThatTakesNoNewFile) {
    fs::create_directory(at("shared"));
    sandbox.writeFile("shared/list.txt", "kept|as it was");
    fs::permissions(at("shared/list.txt"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                               ~fs::perms::others_exec);
    fs::permissions(at("shared"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(at("words.tsv"), fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(sandbox.folder(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const ProgramRun run =
        runProgram(asSomeoneElse({BREVLIN_IMPORT_PATH, "--force", "words.tsv", "shared/list.txt"}), sandbox.folder());
    fs::permissions(at("shared"), fs::perms::owner_all);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "brevlin-import: shared/list.txt: not written: the folder shared takes no new file, so it "
                          "cannot be replaced in one step\n");
    EXPECT_EQ(sandbox.readFile("shared/list.txt"), "kept|as it was");
}

// Brevlin's run with the hooks of file_hooks.cpp set in its environment.
ProgramRun hookedBrevlin(const std::string& folder, const std::string& hooks, const std::string& input) {
    const std::string script = "printf '" + input + "' | env LD_PRELOAD=\"$1\" " + hooks + " \"$2\"";
    return runProgram({"sh", "-c", script, "sh", BREVLIN_FILE_HOOKS, BREVLIN_PATH}, folder);
}

TEST_F(ReplacedFiles, ALinkPutAtDataBinRightAfterItsRenameIsTakenAwayAndNeverFollowed) {
    outside.writeFile("secret.txt", "nobody may write this");
    sandbox.writeList("animals", "cat|Katze");
    sandbox.writeFile("data.bin", "notes/old.txt");
    const ProgramRun hooked = hookedBrevlin(
        sandbox.folder(), "BREVLIN_HOOK_RENAMED=data.bin BREVLIN_HOOK_LINK_TO=" + outside.folder() + "/secret.txt",
        "y\\nanimals\\n5\\n");
    EXPECT_EQ(hooked.exitStatus, 0) << hooked.errors;
    EXPECT_FALSE(fs::is_symlink(at("data.bin")));
    // The next run saves data.bin again, as it is now.
    EXPECT_EQ(sandbox.run(sandbox.exists("data.bin") ? "n\n5\n" : "animals\n5\n").exitStatus, 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at("data.bin"))));
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
    EXPECT_EQ(outside.readFile("secret.txt"), "nobody may write this");
}

TEST_F(ReplacedFiles, ADataBinWrittenInPlaceAndKilledMidwayHoldsOnePathWhole) {
    // The folder takes no new file; the old path is longer than the new,
    // so that a write cut short would show in the remembered path.
    sandbox.writeList("a", "x|y");
    sandbox.writeList("fruit-and-vegetables", "apple|Apfel");
    for (const char* killedAfter : {"", "BREVLIN_HOOK_KILL_AFTER_WRITE=data.bin"}) {
        sandbox.writeFile("data.bin", "notes/fruit-and-vegetables.txt");
        fs::permissions(at("data.bin"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                            ~fs::perms::others_exec);
        fs::permissions(sandbox.folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
        const std::string script = std::string("hooks=\"$1\"; shift\n") + "printf 'y\\na\\n5\\n' | env " +
                                   killedAfter + " LD_PRELOAD=\"$hooks\" \"$@\" > /dev/null\n" +
                                   "printf 'n\\n5\\n' | \"$@\"\n";
        Lines command = {"sh", "-c", script, "sh", BREVLIN_FILE_HOOKS};
        for (const std::string& word : asSomeoneElse({BREVLIN_PATH})) command.push_back(word);
        const ProgramRun run = runProgram(command, sandbox.folder());
        fs::permissions(sandbox.folder(), fs::perms::owner_all);
        EXPECT_EQ(run.output, rememberedQuestion("notes/a.txt") + menuScreen()) << killedAfter;
    }
}

}  // namespace
