// Brevlin at a (pseudo-)terminal: colours, clearing, the one-key wait, and
// the terminal put back as it was however the program ends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "harness.h"
#include "terminal_session.h"

namespace {

// At the key wait after a refused list, in the mode of that read.
void untilTheKeyWait(TerminalSession& session) {
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("broken\r");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    ASSERT_EQ(session.localModes() & (ICANON | ECHO), 0u);
}

SessionOptions withOutputPiped() {
    SessionOptions options;
    options.outputPiped = true;
    return options;
}

// Room for a core file of brevlin's.
constexpr size_t kCoreLimit = 256u << 20;

// Whether a process that takes this signal by its default action leaves a
// core under kCoreLimit: as brevlin must.
bool dumpsCoreByDefault(int signalNumber, const std::string& folder) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit core{kCoreLimit, kCoreLimit};
        if (chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_CORE, &core) != 0) _exit(126);
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        _exit(125);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WCOREDUMP(status);
}

// Core files left in the folder go, so that each run starts without one.
void removeCores(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("core", 0) == 0) std::filesystem::remove(entry.path());
}

TEST_F(AtATerminal, ColoursFollowTheConsoleAttributes) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("animals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    const std::string& out = session.output();
    // The alternate screen and the window first, then every band, each
    // followed by Normal.
    EXPECT_EQ(out.rfind(kEnterAlternate + kWindowColours + kNormal, 0), 0u);
    EXPECT_NE(out.find(kHeader + std::string(80, ' ') + kNormal), std::string::npos);
    EXPECT_NE(out.find(kHeader + kRowBreak + band(" Brevlin v" BREVLIN_VERSION) + kNormal), std::string::npos);
    // Clearing erases in the window colours and keeps the colour in force.
    EXPECT_NE(out.find(kNormal + kClearing + kInput), std::string::npos);
    // The menu in Normal after the banner, then the prompt in Input.
    EXPECT_NE(out.find(kNormal + kRowBreak + "****************************************\r\n"), std::string::npos);
    EXPECT_NE(out.find(kInput + "\r\n" + kMenuPrompt), std::string::npos);
    session.type("5\r");
    ASSERT_EQ(session.wait(), 0);
}

TEST_F(AtATerminal, BandsShowInTheirColoursAndPutNormalBack) {
    sandbox.writeList("one", "cat|Katze");
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("broken\r");
    EXPECT_TRUE(session.waitFor(
        kWarning + band("notes/broken.txt corrupt or missing! ") + kNormal + kWarning + kRowBreak +
        band("Please check directory for file and run program again!") + kNormal + kWarning + kRowBreak +
        band("NOTE: File must be in same directory as program for program to work properly!") + kNormal + kWarning +
        kRowBreak + band("File cannot contain ANY blank lines including at the end of the file.") + kNormal));
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("k");
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("one\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("3\r");
    ASSERT_TRUE(session.waitFor("quiz to be? "));
    session.type("1 a\r");
    EXPECT_TRUE(session.waitFor(kCategory + kRowBreak + band(" Question: 1/1") + kNormal));
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    session.type("katze\r");
    EXPECT_TRUE(session.waitFor(kMessage + band("That's correct!") + kNormal));
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("k");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("k");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("5\r");
    EXPECT_EQ(session.wait(), 0);
}

TEST_F(AtATerminal, NoColorKeepsClearingButDropsColours) {
    SessionOptions options;
    options.noColor = true;
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("animals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("5\r");
    ASSERT_EQ(session.wait(), 0);
    // Between the alternate screen's switches, only clearing.
    const std::string& out = session.output();
    ASSERT_EQ(out.rfind(kEnterAlternate, 0), 0u);
    ASSERT_EQ(out.substr(out.size() - kLeaveAlternate.size()), kLeaveAlternate);
    const std::string between =
        out.substr(kEnterAlternate.size(), out.size() - kEnterAlternate.size() - kLeaveAlternate.size());
    EXPECT_NE(between.find(kClearing), std::string::npos);
    EXPECT_EQ(between.find("\x1b]"), std::string::npos);
    EXPECT_EQ(between.find("\x1b[0m"), std::string::npos);
    EXPECT_EQ(occurrences(between, "\x1b["), occurrences(between, kClearing) * occurrences(kClearing, "\x1b["));
}

TEST_F(AtATerminal, TheKeyWaitTakesOneKeyWithoutEnterOrEcho) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("broken\r");
    ASSERT_TRUE(session.waitFor(kWarning));
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    EXPECT_EQ(session.localModes() & (ICANON | ECHO), 0u);
    const size_t waitEnds = session.mark();
    session.type("Z");
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    EXPECT_TRUE(editing(session));
    // Nothing of the key is echoed: only the line end, then the next screen.
    const std::string afterKey = session.output().substr(waitEnds);
    EXPECT_EQ(afterKey.find('Z'), std::string::npos);
    EXPECT_EQ(afterKey.rfind("\r\n", 0), 0u);

    // An arrow key sends three bytes, an accented letter two: each counts as
    // one key, and none of its bytes is left for the next read.
    for (const char* key : {"\x1b[A", "\xc3\xa9"}) {
        session.type("broken\r");
        ASSERT_TRUE(session.waitFor(kKeyPrompt));
        session.type(key);
        ASSERT_TRUE(session.waitFor("Type EXIT to quit program\r\n\r\n" + kInput + "Please enter"));
    }
    session.type("animals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("5\r");
    EXPECT_EQ(session.wait(), 0);
}

TEST_F(AtATerminal, TheMenusExitPutsTheTerminalBack) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("animals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    // data.bin removed during the run is written anew at the end.
    std::remove((sandbox.folder() + "/data.bin").c_str());
    session.type("5\r");
    expectExitedCleanly(session);
    EXPECT_EQ(session.output().substr(session.output().size() - kRestore.size()), kRestore);
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(AtATerminal, ExitAtTheNamePromptPutsTheTerminalBack) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("exit\r");
    expectExitedCleanly(session);
    EXPECT_EQ(session.output().substr(session.output().size() - kRestore.size()), kRestore);
}

TEST_F(AtATerminal, SignalsPutTheTerminalBackAndStillEndTheProgram) {
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGABRT}) {
        TerminalSession session(sandbox.folder());
        untilTheKeyWait(session);
        kill(session.pid(), signalNumber);
        expectEndedBySignal(session, signalNumber);
        EXPECT_NE(session.output().rfind(kRestore), std::string::npos) << signalNumber;
    }
}

TEST_F(AtATerminal, EveryEndingSignalPutsTheTerminalBackThenEndsAsWithoutBrevlin) {
    const struct {
        const char* read;
        std::string keys;
        std::string awaited;
    } reads[] = {
        {"a key wait", "broken\r", kKeyPrompt},
        {"an answer", "capitals\r1\rLis", "Lis"},
    };
    for (const int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGXCPU, SIGUSR1, SIGALRM, SIGRTMIN}) {
        const bool core = dumpsCoreByDefault(signalNumber, sandbox.folder());
        for (const auto& read : reads) {
            removeCores(sandbox.folder());
            sandbox.remove("data.bin");
            SessionOptions options;
            options.coreLimit = kCoreLimit;
            TerminalSession session(sandbox.folder(), options);
            ASSERT_TRUE(session.waitFor(kNamePrompt));
            session.type(read.keys);
            ASSERT_TRUE(session.waitFor(read.awaited)) << read.read;
            kill(session.pid(), signalNumber);
            const int status = session.wait();
            ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber << " at " << read.read;
            EXPECT_EQ(WTERMSIG(status), signalNumber) << read.read;
            EXPECT_EQ(static_cast<bool>(WCOREDUMP(status)), core) << signalNumber << " at " << read.read;
            EXPECT_TRUE(session.modesAsAtStart()) << signalNumber << " at " << read.read;
            // The prompt's row ended, then the colours put back.
            const std::string& out = session.output();
            ASSERT_GE(out.size(), kRestore.size() + 2);
            EXPECT_EQ(out.substr(out.size() - kRestore.size() - 2), "\r\n" + kRestore) << signalNumber << " at " << read.read;
        }
    }
    removeCores(sandbox.folder());
}

TEST_F(AtATerminal, TheListIsRememberedAsSoonAsItIsAccepted) {
    for (int signalNumber : {SIGINT, SIGHUP}) {
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder());
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("animals\r");
        ASSERT_TRUE(session.waitFor(kMenuPrompt));
        kill(session.pid(), signalNumber);
        const int status = session.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber;
        EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt") << signalNumber;
    }
}

TEST_F(AtATerminal, CtrlCAtAKeyWaitPutsTheTerminalBackWhenOnlyInputIsATerminal) {
    TerminalSession session(sandbox.folder(), withOutputPiped());
    untilTheKeyWait(session);
    session.type("\x03");
    expectEndedBySignal(session, SIGINT);
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
}

TEST_F(AtATerminal, AKeyAtAKeyWaitIsTakenWholeWhenOnlyInputIsATerminal) {
    // The kernel edits the next line: a byte of the key left unread would
    // begin the next name typed.
    TerminalSession session(sandbox.folder(), withOutputPiped());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    for (const char* key : {"\x1b[A", "\x1bOA", "\x1b[15~", "\xc3\xa9", "\xe6\x97\xa5"}) {
        session.type("broken\r");
        ASSERT_TRUE(session.waitFor("notes/broken.txt corrupt")) << testing::PrintToString(key);
        ASSERT_TRUE(session.waitFor(kKeyPrompt));
        session.type(key);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << testing::PrintToString(key);
    }
    session.type("animals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/animals.txt");
}

TEST_F(AtATerminal, OutputClosedDuringAKeyWaitPutsTheTerminalBack) {
    // brevlin | cat, and the cat ends: the next write raises SIGPIPE.
    TerminalSession session(sandbox.folder(), withOutputPiped());
    untilTheKeyWait(session);
    session.closeOutput();
    session.type("k");
    expectEndedBySignal(session, SIGPIPE);
}

TEST_F(AtATerminal, AListTooLargeForMemoryIsRefusedAndTheTerminalPutBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
#endif
    // A list far larger than the memory allowed: its allocation fails, and
    // the list is refused like any other rather than ending the program.
    sandbox.writeList("huge", "a|");
    std::filesystem::resize_file(sandbox.folder() + "/notes/huge.txt", size_t{512} << 20);
    SessionOptions options;
    options.memoryLimit = size_t{256} << 20;
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    ASSERT_TRUE(editing(session));
    session.type("huge\r");
    ASSERT_TRUE(session.waitFor(band("notes/huge.txt corrupt or missing! "), 60000));
    session.type(" ");
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("EXIT\r");
    expectExitedCleanly(session);
}

TEST_F(AtATerminal, CtrlCAtEveryPromptPutsTheTerminalBack) {
    struct Step {
        std::string awaited;
        std::string typed;
    };
    const std::string question = "What is the definition of ";
    const std::string kinds = "a) definitions or b) terms ";
    const struct {
        const char* prompt;
        bool remembered;  // data.bin names the animals list
        std::vector<Step> steps;
    } cases[] = {
        {"remembered list", true, {{"[Y]es [N]o: ", ""}}},
        {"list name", false, {{kNamePrompt, ""}}},
        {"menu", false, {{kNamePrompt, "animals\r"}, {kMenuPrompt, ""}}},
        {"practice answer", false, {{kNamePrompt, "animals\r"}, {kMenuPrompt, "1\r"}, {question, ""}}},
        {"practice reply", false,
         {{kNamePrompt, "animals\r"}, {kMenuPrompt, "1\r"}, {question, "x\r"}, {"[N]o?", ""}}},
        {"quiz length", false, {{kNamePrompt, "animals\r"}, {kMenuPrompt, "3\r"}, {"quiz to be? ", ""}}},
        {"quiz letter", false,
         {{kNamePrompt, "animals\r"}, {kMenuPrompt, "3\r"}, {"quiz to be? ", "1\r"}, {kinds, ""}}},
        {"test letter", false, {{kNamePrompt, "animals\r"}, {kMenuPrompt, "4\r"}, {kinds, ""}}},
        {"quiz answer", false,
         {{kNamePrompt, "animals\r"}, {kMenuPrompt, "3\r"}, {"quiz to be? ", "1 a\r"}, {question, ""}}},
        {"key wait", false,
         {{kNamePrompt, "animals\r"}, {kMenuPrompt, "3\r"}, {"quiz to be? ", "1 a\r"}, {question, "x\r"},
          {kKeyPrompt, ""}}},
    };
    for (const auto& c : cases) {
        if (c.remembered) sandbox.writeFile("data.bin", "notes/animals.txt");
        else sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder());
        for (const Step& step : c.steps) {
            ASSERT_TRUE(session.waitFor(step.awaited)) << c.prompt << ": " << step.awaited;
            if (!step.typed.empty()) session.type(step.typed);
        }
        session.type("\x03");
        SCOPED_TRACE(c.prompt);
        expectEndedBySignal(session, SIGINT);
        EXPECT_EQ(session.output().substr(session.output().size() - kRestore.size()), kRestore) << c.prompt;
    }
}

}  // namespace

TEST_F(AtATerminal, ADumbTerminalGetsThePipesScreensAndNoEditing) {
    SessionOptions options;
    options.term = "dumb";
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("capitals\r1\r");
    // As through a pipe: no line end after the words, the banner right after.
    ASSERT_TRUE(session.waitFor(waitingScreen() + banner().substr(0, 100)));
    ASSERT_TRUE(session.waitFor("What is the definition of Portugal: "));
    // The kernel edits the line: an arrow's bytes are part of the answer.
    session.type("Lisbn\x1b[Do\r");
    ASSERT_TRUE(session.waitFor("Sorry, that's wrong!"));
    session.type("n\r5\r");
    expectExitedCleanly(session);
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos);  // the kernel echoes the arrow as ^[[D
    EXPECT_TRUE(session.modesAsAtStart());
}
