// data.bin and the lists under faults. However Brevlin ends (a closed
// window, a kill, a full disk, a second Brevlin ending at the same moment),
// data.bin holds the old path or the new one, whole; a list or a data.bin
// that is no regular file is refused at once; a byte-order mark is no text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness.h"
#include "terminal_session.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

const std::string kOldPath = "notes/animals.txt";
const std::string kNewPath = "notes/fruit-and-vegetables.txt";

// Brevlin started in a folder, its input through a pipe that stays open
// until endInput, its output kept to wait for a screen.
class Started {
public:
    Started(const std::string& folder, const std::string& input) {
        int toChild[2];
        int fromChild[2];
        // Close on exec, so that no other Brevlin started meanwhile holds the
        // input open after endInput.
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
            if (chdir(folder.c_str()) != 0) _exit(126);
            const std::string command = "exec " + brevlinCommand();
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
        if (write(input_, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
            throw std::runtime_error("input not written");
    }
    ~Started() {
        endInput();
        if (pid_ > 0) wait();
        close(output_);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    // Reads the output until text has appeared, or it ended. The deadline
    // is only a guard against a program that hangs: a machine busy with
    // other builds can take many seconds to start four programs.
    bool waitFor(const std::string& text) {
        const auto deadline = Clock::now() + std::chrono::minutes(3);
        char chunk[4096];
        while (seen_.find(text) == std::string::npos && Clock::now() < deadline) {
            pollfd fd{output_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0) continue;
            const ssize_t got = read(output_, chunk, sizeof chunk);
            if (got <= 0) return false;
            seen_.append(chunk, static_cast<size_t>(got));
        }
        return seen_.find(text) != std::string::npos;
    }

    void endInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }
    void signal(int signalNumber) const { kill(pid_, signalNumber); }
    pid_t pid() const { return pid_; }

    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string seen_;
};

class Survival : public ::testing::Test {
protected:
    void SetUp() override {
        if (brevlinCommand() != BREVLIN_PATH) GTEST_SKIP() << "signals, FIFOs and devices of the POSIX build";
        sandbox.writeList("animals", "cat|Katze\ndog|Hund");
        sandbox.writeFile(kNewPath, "apple|Apfel");
    }

    // Every name in the sandbox folder but notes, sorted.
    std::vector<std::string> leftBehind() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(sandbox.folder()))
            if (entry.path().filename() != "notes") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // data.bin holds one of the paths whole, and nothing else was left but
    // the new file of a process killed while it wrote, which the next run
    // removes.
    void expectWhole(const std::vector<std::string>& paths, const std::string& context, pid_t killed = 0) {
        const std::string held = sandbox.readFile("data.bin");
        EXPECT_NE(std::find(paths.begin(), paths.end(), held), paths.end()) << context << ": data.bin holds '" << held << "'";
        const std::string stray = "data.bin.brevlin-" + std::to_string(killed) + "-";
        if (killed != 0 && leftBehind().size() == 2 && leftBehind()[1].rfind(stray, 0) == 0) {
            sandbox.run("");
            EXPECT_EQ(sandbox.readFile("data.bin"), held) << context;
        }
        EXPECT_EQ(leftBehind(), std::vector<std::string>{"data.bin"}) << context;
        for (const std::string& name : leftBehind()) sandbox.remove(name);  // a fault is told once
    }

    Sandbox sandbox;
};

// The inputs that end at each prompt; with the old path remembered, "y" and
// the name choose the new list.
const struct {
    const char* prompt;
    std::string input;
} kEndings[] = {
    {"remembered list", ""},
    {"list name", "y\n"},
    {"menu", "y\nfruit-and-vegetables\n"},
    {"practice answer", "y\nfruit-and-vegetables\n1\n"},
    {"quiz key wait", "y\nfruit-and-vegetables\n3\n1 a\nApfel\n"},
};

TEST_F(Survival, ASignalAtAnyInstantOfARunLeavesDataBinWhole) {
    // Input that has ended, as at a closed window, then a signal at instants
    // spread over the whole run, its ending and its writes of data.bin too.
    for (const auto& ending : kEndings) {
        sandbox.writeFile("data.bin", kOldPath);
        const auto started = Clock::now();
        Started(sandbox.folder(), ending.input).endInput();
        const auto runTime = Clock::now() - started;
        for (const int signalNumber : {SIGHUP, SIGKILL}) {
            for (int step = 0; step <= 60; ++step) {
                sandbox.writeFile("data.bin", kOldPath);
                Started run(sandbox.folder(), ending.input);
                run.endInput();
                std::this_thread::sleep_for(runTime * step / 50);
                run.signal(signalNumber);
                const pid_t killed = run.pid();
                run.wait();
                const std::string context = std::string(ending.prompt) + ", signal " + std::to_string(signalNumber) +
                                            ", step " + std::to_string(step);
                expectWhole({kOldPath, kNewPath}, context, signalNumber == SIGKILL ? killed : 0);
            }
        }
    }
}

TEST_F(Survival, HangUpOrKillAtEachPromptOfATerminal) {
    const std::string question = "What is the definition of ";
    const struct {
        const char* prompt;
        std::vector<std::pair<std::string, std::string>> steps;  // awaited, then typed
        std::string dataBin;
    } cases[] = {
        {"remembered list", {{"[Y]es [N]o: ", ""}}, kOldPath},
        {"list name", {{"[Y]es [N]o: ", "y\r"}, {"(no spaces): ", ""}}, kOldPath},
        {"refused list key wait", {{"[Y]es [N]o: ", "y\r"}, {"(no spaces): ", "none\r"}, {"continue . . . ", ""}},
         kOldPath},
        {"menu", {{"[Y]es [N]o: ", "y\r"}, {"(no spaces): ", "fruit-and-vegetables\r"}, {"numeric value: ", ""}},
         kNewPath},
        {"practice answer",
         {{"[Y]es [N]o: ", "y\r"}, {"(no spaces): ", "fruit-and-vegetables\r"}, {"numeric value: ", "1\r"},
          {question, ""}},
         kNewPath},
        {"quiz key wait",
         {{"[Y]es [N]o: ", "y\r"}, {"(no spaces): ", "fruit-and-vegetables\r"}, {"numeric value: ", "3\r"},
          {"quiz to be? ", "1 a\r"}, {question, "Apfel\r"}, {"continue . . . ", ""}},
         kNewPath},
    };
    for (const auto& c : cases) {
        for (const int signalNumber : {SIGHUP, SIGKILL}) {
            sandbox.writeFile("data.bin", kOldPath);
            TerminalSession session(sandbox.folder());
            for (const auto& [awaited, typed] : c.steps) {
                ASSERT_TRUE(session.waitFor(awaited)) << c.prompt << ": " << awaited;
                if (!typed.empty()) session.type(typed);
            }
            kill(session.pid(), signalNumber);
            const int status = session.wait();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << c.prompt;
            expectWhole({c.dataBin}, std::string(c.prompt) + ", signal " + std::to_string(signalNumber));
        }
    }
}

TEST_F(Survival, BrevlinsEndingTogetherLeaveOnePathWhole) {
    // Paths of different lengths, so that two writes into one file would show.
    sandbox.writeList("a", "x|y");
    const Lines names = {"a", "fruit-and-vegetables", "a", "fruit-and-vegetables"};
    for (int round = 0; round < 100; ++round) {
        sandbox.writeFile("data.bin", kOldPath);
        std::vector<std::unique_ptr<Started>> runs;
        for (const std::string& name : names)
            runs.push_back(std::make_unique<Started>(sandbox.folder(), "y\n" + name + "\n"));
        for (const auto& run : runs) ASSERT_TRUE(run->waitFor("numeric value: "));
        for (const auto& run : runs) run->endInput();
        for (const auto& run : runs) EXPECT_EQ(run->wait(), 0);
        expectWhole({"notes/a.txt", kNewPath}, "round " + std::to_string(round));
    }
}

TEST_F(Survival, AFullDiskKeepsTheOldDataBin) {
    // A small file system of its own, filled up, in namespaces that need no
    // privileges: the list is accepted, but its path cannot be written.
    const std::string script =
        "cd \"$1\" && mount -t tmpfs -o size=64k tmpfs . && cd \"$1\" || exit 3\n"
        "mkdir notes && printf 'apple|Apfel' > notes/fruit-and-vegetables.txt && printf notes/a.txt > data.bin\n"
        "head -c 1000000 /dev/zero > filler 2>/dev/null\n"
        "printf 'y\\nfruit-and-vegetables\\n5\\n' | \"$2\" | grep -c 'Main Menu'\n"
        "ls; printf 'data.bin: %s' \"$(cat data.bin)\"\n";
    const ProgramRun run = runProgram(
        {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c", script, "sh", sandbox.folder(), BREVLIN_PATH},
        sandbox.folder());
    if (run.exitStatus != 0) GTEST_SKIP() << "no file system of its own can be made here: " << run.errors;
    EXPECT_EQ(run.output, "1\ndata.bin\nfiller\nnotes\ndata.bin: notes/a.txt");
}

TEST_F(Survival, AFolderThatTakesNoNewFileKeepsTheChoiceInItsWritableDataBin) {
    // The folder refuses new files to whoever runs Brevlin: nobody, when the
    // tests run as root, whom no permission bit would stop.
    sandbox.writeFile("data.bin", kOldPath);
    fs::permissions(sandbox.folder() + "/data.bin", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                                        ~fs::perms::others_exec);
    fs::permissions(sandbox.folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    Lines command = {"sh", "-c", "printf 'y\\nfruit-and-vegetables\\n5\\n' | \"$@\" | grep -c 'Main Menu'", "sh"};
    if (getuid() == 0) command.insert(command.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    command.push_back(BREVLIN_PATH);
    const ProgramRun run = runProgram(command, sandbox.folder());
    EXPECT_EQ(run.output, "1\n") << run.errors;
    EXPECT_EQ(sandbox.readFile("data.bin"), kNewPath);
    EXPECT_EQ(leftBehind(), std::vector<std::string>{"data.bin"});
}

// Runs script with the address space of brevlin, brevlin-check and
// brevlin-import ($1, $2 and $3) limited to a gigabyte, so that a list read whole from a file too
// large for memory fails to allocate rather than filling the machine.
// Empty when this build cannot run in so little (a sanitizer's).
ProgramRun runWithLimitedMemory(const std::string& folder, const std::string& script) {
    const std::string limit = "ulimit -v 1048576 || exit 99\n";
    const ProgramRun trial = runProgram({"sh", "-c", limit + "exec \"$1\" --version", "sh", BREVLIN_CHECK_PATH}, folder);
    if (trial.exitStatus != 0) return {};
    return runProgram({"sh", "-c", limit + script, "sh", BREVLIN_PATH, BREVLIN_CHECK_PATH, BREVLIN_IMPORT_PATH},
                      folder);
}

TEST_F(Survival, AListTooLargeForMemoryIsRefusedNotAnEnd) {
    // Several gigabytes that take no room on disk.
    const std::string script =
        "truncate -s 6G notes/huge.txt || exit 98\n"
        "printf 'huge\\n' | \"$1\"; echo \"brevlin $?\"\n"
        "\"$2\" notes/huge.txt; echo \"brevlin-check $?\"\n";
    const ProgramRun run = runWithLimitedMemory(sandbox.folder(), script);
    if (run.exitStatus == -1) GTEST_SKIP() << "this build cannot run in a gigabyte of address space";
    EXPECT_EQ(run.output, namePrompt() + refusalWarnings("notes/huge.txt") + namePrompt() + "brevlin 0\n" +
                              "notes/huge.txt: refused\n"
                              "notes/huge.txt: error: too large for memory; split it into smaller lists\n"
                              "brevlin-check 1\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(Survival, AnExportTooLargeForMemoryIsRefusedNotAnEnd) {
    const std::string script =
        "truncate -s 6G huge.csv || exit 98\n"
        "\"$3\" huge.csv list.txt; echo \"brevlin-import $?\"\n"
        "\"$3\" --format csv - list.txt < huge.csv; echo \"brevlin-import $?\"\n"
        "ls\n";
    const ProgramRun run = runWithLimitedMemory(sandbox.folder(), script);
    if (run.exitStatus == -1) GTEST_SKIP() << "this build cannot run in a gigabyte of address space";
    EXPECT_EQ(run.output, "brevlin-import 1\nbrevlin-import 1\nhuge.csv\nnotes\n");
    EXPECT_EQ(run.errors, "brevlin-import: huge.csv: too large for memory; split it into smaller files\n"
                          "brevlin-import: -: too large for memory; split it into smaller files\n");
}

TEST_F(Survival, AListThatKeepsGrowingIsReadAsItWasAndEnds) {
    // yes fills the list faster than any reader could catch up, from just
    // before each program starts; each program gets a minute, and the writer
    // stops at a gigabyte.
    const std::string script =
        "grow() {\n"
        "  : > notes/grow.txt\n"
        "  (ulimit -f 1048576; exec yes 'a|b' > notes/grow.txt) 2>/dev/null & writer=$!\n"
        "  while [ ! -s notes/grow.txt ]; do sleep 0.01; done\n"
        "}\n"
        "stop() { kill $writer; wait $writer 2>/dev/null; }\n"
        "grow; printf 'grow\\n5\\n' | timeout 60 \"$1\" > /dev/null; echo \"brevlin $?\"; stop\n"
        "grow; timeout 60 \"$2\" notes/grow.txt > check.out; echo \"brevlin-check $?\"; stop\n"
        "head -1 check.out | cut -d, -f1; grep -h 'too large' check.out\n";
    const ProgramRun run = runWithLimitedMemory(sandbox.folder(), script);
    if (run.exitStatus == -1) GTEST_SKIP() << "this build cannot run in a gigabyte of address space";
    // Cut anywhere by the size it had when opened, the list may be accepted or refused.
    const Lines endings = {"brevlin 0\nbrevlin-check 0\nnotes/grow.txt: accepted\n",
                           "brevlin 0\nbrevlin-check 1\nnotes/grow.txt: refused\n"};
    EXPECT_NE(std::find(endings.begin(), endings.end(), run.output), endings.end()) << run.output << run.errors;
}

TEST_F(Survival, AListThatIsNoRegularFileIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo((sandbox.folder() + "/notes/fifo.txt").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", sandbox.folder() + "/notes/zero.txt");
    fs::create_directory(sandbox.folder() + "/notes/folder.txt");
    for (const std::string name : {"fifo", "zero", "folder"}) {
        sandbox.remove("data.bin");
        const RunResult result = sandbox.run(name + "\nanimals\n5\n", 20);
        EXPECT_FALSE(result.timedOut) << name;
        EXPECT_EQ(result.output, namePrompt() + refusalWarnings("notes/" + name + ".txt") + namePrompt() + menuScreen())
            << name;
    }
}

TEST_F(Survival, ALinkToAListStillWorks) {
    fs::create_symlink("animals.txt", sandbox.folder() + "/notes/linked.txt");
    const RunResult result = sandbox.run("linked\n5\n");
    EXPECT_EQ(result.output, namePrompt() + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/linked.txt");
}

TEST_F(Survival, ADataBinThatIsNoRegularFileIsNeitherReadNorReplaced) {
    const std::string dataBin = sandbox.folder() + "/data.bin";
    const std::vector<std::pair<const char*, void (*)(const std::string&)>> makers = {
        {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"dangling link", [](const std::string& path) { fs::create_symlink("nowhere", path); }},
        {"folder", [](const std::string& path) { fs::create_directory(path); }},
    };
    for (const auto& [kind, make] : makers) {
        fs::remove_all(dataBin);
        make(dataBin);
        const auto before = fs::symlink_status(dataBin).type();
        const RunResult result = sandbox.run("animals\n5\n", 20);
        EXPECT_FALSE(result.timedOut) << kind;
        EXPECT_EQ(result.output, namePrompt() + menuScreen()) << kind;
        // Never replaced: what the choice cannot be kept in is left as it was.
        EXPECT_EQ(fs::symlink_status(dataBin).type(), before) << kind;
        EXPECT_FALSE(sandbox.exists("nowhere")) << kind;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

TEST_F(Survival, ADataBinOfAnyLengthIsReadOnlyAsFarAsAPathGoes) {
    // A first line longer than any path is no remembered list; only the
    // start of a huge data.bin is read (its gigabyte of NUL bytes takes no
    // room on disk, and Brevlin's memory is limited below it).
    const ProgramRun trial =
        runProgram({"sh", "-c", "ulimit -v 300000 || exit 99\nexec \"$1\" --version", "sh", BREVLIN_PATH}, sandbox.folder());
    if (trial.exitStatus != 0) GTEST_SKIP() << "this build cannot run in 300 MB of address space (a sanitizer's)";
    const std::string longPath = "notes/" + std::string(5000, 'x') + ".txt";
    const struct {
        const char* kind;
        std::string script;
        std::string input;
        std::string output;
    } cases[] = {
        {"a path of 5000 bytes", "printf '" + longPath + "' > data.bin", "animals", namePrompt() + menuScreen()},
        {"a gigabyte of NUL bytes", "truncate -s 1G data.bin", "animals", namePrompt() + menuScreen()},
        {"a path, then a gigabyte", "printf 'notes/animals.txt\\n' > data.bin && truncate -s 1G data.bin", "n",
         rememberedQuestion(kOldPath) + menuScreen()},
    };
    for (const auto& c : cases) {
        sandbox.remove("data.bin");
        const std::string script = c.script + " || exit 98\nulimit -v 300000 || exit 99\nprintf '%s\\n5\\n' \"$2\" | \"$1\"";
        const ProgramRun run = runProgram({"sh", "-c", script, "sh", BREVLIN_PATH, c.input}, sandbox.folder());
        EXPECT_EQ(run.output, c.output) << c.kind << run.errors;
        EXPECT_EQ(run.exitStatus, 0) << c.kind;
        EXPECT_EQ(sandbox.readFile("data.bin"), kOldPath) << c.kind;
    }
}

class ByteOrderMark : public ::testing::Test {
protected:
    Sandbox sandbox;
};

TEST_F(ByteOrderMark, IsNoPartOfTheFirstTerm) {
    sandbox.writeList("numbers", "\xEF\xBB\xBFone|eins");
    const RunResult result = sandbox.run("numbers\n2\none\nn\n5\n");
    EXPECT_EQ(occurrences(result.output, "That's correct!"), 1u) << result.output;
}

TEST_F(ByteOrderMark, IsNoPartOfTheRememberedPath) {
    sandbox.writeList("numbers", "one|eins");
    sandbox.writeFile("data.bin", "\xEF\xBB\xBFnotes/numbers.txt");
    const RunResult result = sandbox.run("n\n5\n");
    EXPECT_EQ(result.output, rememberedQuestion("notes/numbers.txt") + menuScreen());
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/numbers.txt");
}

TEST_F(ByteOrderMark, CountsOnlyAtTheVeryStart) {
    sandbox.writeList("numbers", "one|eins\n\xEF\xBB\xBFtwo|zwei");
    // The test asks both terms, each answered wrong, so both are shown.
    const RunResult result = sandbox.run("numbers\n4\nb\nx\nkx\nkk5\n");
    EXPECT_EQ(occurrences(result.output, "The correct answer was one\n"), 1u) << result.output;
    EXPECT_EQ(occurrences(result.output, "The correct answer was \xEF\xBB\xBFtwo\n"), 1u);
}

}  // namespace
