// The alternate screen at a terminal that has one: entered with the first
// screen drawn, left on every ending and while stopped, so that the shell's screen comes back as it
// was; nothing of it where the terminal has none or output is redirected.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>
#include <unistd.h>

#include "harness.h"
#include "screen_model.h"
#include "terminal_session.h"

namespace {

const std::string kColoursBack = "\x1b[0m\x1b]110\x07\x1b]111\x07";
const std::string kQuestion = "What is the definition of Portugal: ";

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether some row of the screen holds text.
bool shows(const ScreenModel& screen, const std::string& text, int rows) {
    for (int row = 0; row < rows; ++row)
        if (screen.row(row).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST_F(AtATerminal, TheAlternateScreenIsEnteredFirstAndLeftLast) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "brevlin is built without terminfo (ncurses): no terminal is known to have an alternate screen";
    const struct {
        const char* term;
        std::string enter;  // smcup of the terminal, empty without one
        std::string leave;  // its rmcup
    } cases[] = {
        {"xterm-256color", kEnterAlternate, kLeaveAlternate},
        {"screen", "\x1b[?1049h", "\x1b[?1049l"},
        {"rxvt", "\x1b" "7\x1b[?47h", "\x1b[2J\x1b[?47l\x1b" "8"},
        {"linux", "", ""},  // no smcup: as before
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.term = c.term;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.term;
        session.type("\x04");  // input ends on the prompt's row
        expectExitedCleanly(session);
        const std::string& out = session.output();
        EXPECT_TRUE(startsWith(out, c.enter + kWindowColours + kNormal)) << c.term;
        // The row ended, the colours put back, then the shell's screen.
        EXPECT_TRUE(endsWith(out, "\r\n" + kColoursBack + c.leave)) << c.term << ": " << testing::PrintToString(out);
        if (!c.enter.empty()) {
            EXPECT_EQ(occurrences(out, c.enter), 1u) << c.term;
            EXPECT_EQ(occurrences(out, c.leave), 1u) << c.term;
        }
    }
}

TEST_F(AtATerminal, NoAlternateScreenWhereNothingObeysIt) {
    const struct {
        const char* what;
        const char* term;
        bool outputPiped;
    } cases[] = {
        {"a dumb terminal", "dumb", false},
        {"output through a pipe", "xterm-256color", true},
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.term = c.term;
        options.outputPiped = c.outputPiped;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.what;
        session.type("exit\r");
        expectExitedCleanly(session);
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << c.what;
    }
}

// Ctrl-Z gives the shell its screen back; fg shows Brevlin's whole screen
// again, with the line being typed.
TEST_F(AtATerminal, CtrlZLeavesTheAlternateScreenAndFgDrawsItAgain) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "brevlin is built without terminfo (ncurses): no alternate screen to leave";
    SessionOptions options;
    options.jobControl = true;
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("capitals\r1\r");
    ASSERT_TRUE(session.waitFor(kQuestion));
    session.type("Lis");
    ASSERT_TRUE(session.waitFor("Lis"));
    kill(session.pid(), SIGTSTP);
    ASSERT_TRUE(session.waitUntilStopped());
    ASSERT_TRUE(session.waitFor(kColoursBack + kLeaveAlternate));
    ScreenModel stopped(80, 25);
    stopped.write(session.output());
    EXPECT_FALSE(stopped.onAlternateScreen());
    EXPECT_FALSE(shows(stopped, "Portugal", 25));  // the shell's screen, blank as it was

    const size_t beforeResume = session.mark();
    kill(session.pid(), SIGCONT);
    ASSERT_TRUE(session.waitUntilContinued());
    ASSERT_TRUE(session.waitFor(kQuestion + "Lis"));
    EXPECT_TRUE(startsWith(session.output().substr(beforeResume), kEnterAlternate + kWindowColours));
    ScreenModel resumed(80, 25);
    resumed.write(session.output());
    EXPECT_TRUE(resumed.onAlternateScreen());
    EXPECT_TRUE(shows(resumed, " Brevlin v" BREVLIN_VERSION, 25));
    EXPECT_EQ(resumed.row(resumed.cursorRow()), kQuestion + "Lis");
    session.type("bon\r");
    ASSERT_TRUE(session.waitFor("That's correct!"));
    session.type("n\r5\r");
    expectExitedCleanly(session);
    EXPECT_TRUE(endsWith(session.output(), kColoursBack + kLeaveAlternate));
}

namespace {

// tmux on a socket of the test's own, in the sandbox.
ProgramRun tmux(const std::string& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-S", folder + "/tmux.socket", "-f", "/dev/null"});
    return runProgram(arguments, folder);
}

// The pane's rows, the scrollback above them too when asked.
std::vector<std::string> paneRows(const std::string& folder, bool withScrollback) {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "brevlin"};
    if (withScrollback) arguments.insert(arguments.end(), {"-S", "-"});
    const std::string text = tmux(folder, arguments).output;
    std::vector<std::string> rows;
    for (size_t at = 0, end = 0; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(at, end - at));
    }
    return rows;
}

// Waits about thirty seconds at most for the pane to show what is asked: a
// loaded machine starts programs slowly.
template <typename Shows>
bool paneUntil(const std::string& folder, Shows shows) {
    for (int tries = 0; tries < 600; ++tries) {
        if (shows(paneRows(folder, false))) return true;
        usleep(50 * 1000);
    }
    return false;
}

bool holds(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

// Whether the pane begins with the banner as an 80-column console shows it
// in a window this wide: each of its rows whole, folded into rows of the
// window's width where the window is narrower.
auto showsBanner(size_t columns) {
    const std::string banner = expectedBanner();
    std::vector<std::string> expected;
    for (size_t at = 0; at < banner.size(); at += 80) {
        const std::string row = banner.substr(at, 80);
        for (size_t part = 0; part < 80; part += std::min<size_t>(columns, 80)) {
            std::string shown = row.substr(part, columns);
            shown.erase(shown.find_last_not_of(' ') + 1);
            expected.push_back(shown);
        }
    }
    return [expected](const std::vector<std::string>& rows) {
        return rows.size() >= expected.size() && std::equal(expected.begin(), expected.end(), rows.begin());
    };
}

}  // namespace

// tmux reflows wrapped lines on a resize and erases the shell's scrollback
// with the screen's: the banner's rows stay whole through 80, 50 and 120
// columns, and what the shell showed before Brevlin is all there after it.
TEST_F(AtATerminal, InTmuxRowsStayWholeThroughResizesAndTheShellsScrollbackSurvives) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "brevlin is built without terminfo (ncurses): without the alternate screen, clearing erases the shell's scrollback";
    if (runProgram({"tmux", "-V"}, sandbox.folder()).exitStatus != 0) GTEST_SKIP() << "tmux is not installed";
    constexpr int kBefore = 40;  // more lines than the pane's rows: some in its scrollback
    const std::string command = "i=1; while [ $i -le " + std::to_string(kBefore) +
                                " ]; do echo before-$i; i=$((i+1)); done; " BREVLIN_PATH "; echo after-brevlin; sleep 60";
    ASSERT_EQ(tmux(sandbox.folder(), {"new-session", "-d", "-x", "80", "-y", "24", "-s", "brevlin", "sh", "-c", command})
                  .exitStatus,
              0);
    EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) { return holds(rows, "(no spaces):"); }));
    tmux(sandbox.folder(), {"send-keys", "-t", "brevlin", "capitals", "Enter"});
    EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) { return holds(rows, "5. Exit Program"); }));
    EXPECT_TRUE(paneUntil(sandbox.folder(), showsBanner(80)));
    // Drawn again at once for the new width, the banner's rows folded at 50.
    for (const size_t columns : {50, 120}) {
        tmux(sandbox.folder(), {"resize-window", "-t", "brevlin", "-x", std::to_string(columns), "-y", "24"});
        EXPECT_TRUE(paneUntil(sandbox.folder(), showsBanner(columns))) << columns << " columns";
    }
    tmux(sandbox.folder(), {"send-keys", "-t", "brevlin", "5", "Enter"});
    EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) { return holds(rows, "after-brevlin"); }));
    const std::vector<std::string> all = paneRows(sandbox.folder(), true);
    for (int line = 1; line <= kBefore; ++line)
        EXPECT_NE(std::find(all.begin(), all.end(), "before-" + std::to_string(line)), all.end()) << "before-" << line << " lost";
    EXPECT_FALSE(holds(all, "Brevlin v")) << "Brevlin's screen left in the shell's";
    tmux(sandbox.folder(), {"kill-server"});
}

// A resize while a key is waited for draws the screen again at once, laid
// out for the new width: narrowed to 50 columns and widened again, the
// banner is whole, where tmux would clip the rows it holds.
TEST_F(AtATerminal, InTmuxAResizeDuringAKeyWaitDrawsTheScreenAgain) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "brevlin is built without terminfo (ncurses): no alternate screen";
    if (runProgram({"tmux", "-V"}, sandbox.folder()).exitStatus != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string command = std::string("TZ=UTC faketime '2026-12-14 12:00:00' ") + BREVLIN_REVIEW_PATH +
                                " --database r.sqlite3 --ask definitions capitals; sleep 60";
    ASSERT_EQ(tmux(sandbox.folder(), {"new-session", "-d", "-x", "80", "-y", "24", "-s", "brevlin", "sh", "-c", command})
                  .exitStatus,
              0);
    EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) { return holds(rows, "of Portugal:"); }));
    tmux(sandbox.folder(), {"send-keys", "-t", "brevlin", "Lisbon", "Enter"});
    EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) {
        return holds(rows, "Press any key to continue");
    }));
    for (const size_t columns : {50, 120}) {
        tmux(sandbox.folder(), {"resize-window", "-t", "brevlin", "-x", std::to_string(columns), "-y", "24"});
        EXPECT_TRUE(paneUntil(sandbox.folder(), showsBanner(columns))) << columns << " columns";
        EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) {
            return holds(rows, "Press any key to continue");
        })) << columns << " columns";
    }
    tmux(sandbox.folder(), {"kill-server"});
}

// What a program says to be read after it ends stays on the shell's screen,
// as a person sees it in tmux once the program is gone: the answers of
// --help and --version, usage errors and refusals, brevlin-review's
// statistics and a session's summary. Only the interactive screens are on
// the alternate screen.
TEST_F(AtATerminal, InTmuxEveryWordToBeReadAfterTheEndStays) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "brevlin is built without terminfo (ncurses): no alternate screen to leave";
    if (runProgram({"tmux", "-V"}, sandbox.folder()).exitStatus != 0) GTEST_SKIP() << "tmux is not installed";
    sandbox.writeList("pets", "cat|Katze\nhorse|Pferd");
    const std::string review = std::string("TZ=UTC faketime '2026-12-14 12:00:00' ") + BREVLIN_REVIEW_PATH +
                               " --database r.sqlite3 --ask definitions --new 1 ";
    const struct {
        std::string command;
        const char* stays;
    } cases[] = {
        {std::string(BREVLIN_PATH) + " --version", "brevlin " BREVLIN_VERSION},
        {std::string(BREVLIN_PATH) + " --help", "brevlin-check"},
        {std::string(BREVLIN_REVIEW_PATH) + " --help", "Reviews a Brevlin list by spaced repetition"},
        {std::string(BREVLIN_REVIEW_PATH) + " --version", "brevlin-review " BREVLIN_VERSION},
        {std::string(BREVLIN_CHECK_PATH) + " --help", "usage: brevlin-check [--fix] FILE..."},
        {std::string(BREVLIN_CHECK_PATH) + " --version", "brevlin-check " BREVLIN_VERSION},
        {std::string(BREVLIN_CHECK_PATH) + " --bogus", "brevlin-check: unknown option --bogus"},
        {std::string(BREVLIN_CHECK_PATH) + " missing.txt", "missing.txt: error: no such file"},
        {std::string(BREVLIN_IMPORT_PATH) + " --help", "usage: brevlin-import [OPTIONS] INPUT [OUTPUT]"},
        {std::string(BREVLIN_IMPORT_PATH) + " --version", "brevlin-import " BREVLIN_VERSION},
        {std::string(BREVLIN_IMPORT_PATH) + " --bogus", "brevlin-import: unknown option --bogus"},
        {std::string(BREVLIN_IMPORT_PATH) + " missing.csv", "missing.csv: cannot be read"},
        {std::string(BREVLIN_REVIEW_PATH) + " --new abc", "--new takes a whole number: abc"},
        {review + "missing", "notes/missing.txt: error: no such file"},
        {"printf 'Katze\\n\\n' | " + review + "pets", "Reviewed 1 card, 1 of them new; right the first time: 1."},
        {review + "--stats pets", "Cards: new 1, learning 1, relearning 0, young 0, mature 0"},
        {review + "--stats pets", "Daily load: 0.0 reviews a day"},
    };
    for (const auto& c : cases) {
        const std::string command = c.command + "; echo the-end; sleep 60";
        ASSERT_EQ(tmux(sandbox.folder(), {"new-session", "-d", "-x", "80", "-y", "24", "-s", "brevlin", "sh", "-c",
                                          command})
                      .exitStatus,
                  0);
        EXPECT_TRUE(paneUntil(sandbox.folder(), [](const std::vector<std::string>& rows) { return holds(rows, "the-end"); }))
            << c.command;
        const std::vector<std::string> all = paneRows(sandbox.folder(), true);
        EXPECT_TRUE(holds(all, c.stays)) << c.command << ":\n" << testing::PrintToString(all);
        EXPECT_FALSE(holds(all, "Written by the Brevlin team")) << c.command << ": a screen left in the shell's";
        tmux(sandbox.folder(), {"kill-session", "-t", "brevlin"});
    }
    tmux(sandbox.folder(), {"kill-server"});
}
