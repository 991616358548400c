// Typing at a terminal: the line editor end to end, judged by the program's
// own verdicts, and Ctrl-Z, resizing and pasting while a line is edited.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>

#include "harness.h"
#include "screen_model.h"
#include "terminal_session.h"

namespace {

const std::string kQuestion = "What is the definition of Portugal: ";
const std::string kCorrect = "That's correct!";
const std::string kGoOn = "[Y]es or [N]o?";

const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";

// At the first question of the definitions drill on the capitals list.
void startDrill(TerminalSession& session) {
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("capitals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("1\r");
    ASSERT_TRUE(session.waitFor(kQuestion));
}

// Types an answer and Enter; returns whether it was judged right. The drill
// then waits at its "go on?" question.
bool answer(TerminalSession& session, const std::string& keys) {
    const size_t asked = session.mark();
    session.type(keys + "\r");
    if (!session.waitFor(kGoOn)) return false;
    return session.output().find(kCorrect, asked) < session.mark();
}

// The screen a user of a window this wide sees now.
ScreenModel screenOf(const TerminalSession& session, int columns) {
    ScreenModel screen(columns, 30);
    screen.write(session.output());
    return screen;
}

// Ctrl-Z as a shell sees it, then fg: the terminal as the user had it while
// stopped, the program's mode again once continued.
void suspendAndResume(TerminalSession& session) {
    kill(session.pid(), SIGTSTP);
    ASSERT_TRUE(session.waitUntilStopped());
    EXPECT_TRUE(restored(session));
    ASSERT_TRUE(session.waitFor(kRestore));
    kill(session.pid(), SIGCONT);
    ASSERT_TRUE(session.waitUntilContinued());
}

SessionOptions withJobControl() {
    SessionOptions options;
    options.jobControl = true;
    return options;
}

}  // namespace

TEST_F(AtATerminal, AnAnswerMendedWithEachKeyIsJudgedRight) {
    const struct {
        const char* key;
        std::vector<std::string> encodings;
        std::string before;
        std::string after;
    } cases[] = {
        {"Left", {"\x1b[D", "\x1bOD", "\x02"}, "Lisbn", "o"},
        {"Home", {"\x1b[H", "\x1bOH", "\x1b[1~", "\x01"}, "isbon", "L"},
        {"End", {"\x1b[F", "\x1bOF", "\x1b[4~", "\x05"}, "Lisbo" + kHome, "n"},
        {"Right", {"\x1b[C", "\x1bOC", "\x06"}, "Lsbon" + kHome, "i"},
        {"Delete", {"\x1b[3~", "\x04"}, "Lxisbon" + kHome + "\x1b[C", ""},
        {"Backspace", {"\x7f", "\x08"}, "Lisbox", "n"},
        {"Ctrl-U", {"\x15"}, "Paris", "Lisbon"},
        {"Ctrl-K", {"\x0b"}, "LisbonXY" + kLeft + kLeft, ""},
        {"Ctrl-W", {"\x17"}, "Lisbon Paris", "\x7f"},
        // The answers before, not the y that went on: the last is Lisbon.
        {"Up", {"\x1b[A", "\x1bOA", "\x10"}, "", ""},
        {"Down", {"\x1b[B", "\x1bOB", "\x0e"}, "Lisbo\x1b[A", "n"},
        {"an unused key", {"\x1b[15~", "\x1b[2~", "\x1b[1;5P", "\x07"}, "Lis", "bon"},
        {"Ctrl-Left", {"\x1b[1;5D", "\x1b" "b"}, "isbon", "L"},
        {"Ctrl-Right", {"\x1b[1;5C", "\x1b" "f"}, "Lisbo" + kHome, "n"},
        {"Alt-d", {"\x1b" "d"}, "Paris Lisbon" + kHome, kDelete},
        {"Alt-Backspace", {"\x1b\x7f"}, "Lisbon Paris", "\x7f"},
        {"Ctrl-T", {"\x14"}, "Lisbno", ""},
        {"Ctrl-Y", {"\x19"}, "bon\x15Lis", ""},
        {"Ctrl-_", {"\x1f"}, "Lisbon\x15", ""},
        {"Alt-O and a letter", {"\x1bO\xc3\xa9"}, "Lisbon", "\x7f"},
    };
    SessionOptions options;
    options.locale = "C.UTF-8";  // for the letter after Alt-O
    TerminalSession session(sandbox.folder(), options);
    startDrill(session);
    ASSERT_TRUE(answer(session, "Lisbon"));
    for (const auto& c : cases) {
        for (const std::string& encoding : c.encodings) {
            session.type("y\r");
            ASSERT_TRUE(session.waitFor(kQuestion));
            EXPECT_TRUE(answer(session, c.before + encoding + c.after))
                << c.key << " " << testing::PrintToString(encoding);
        }
    }
    // And a mistake left in is still a mistake.
    session.type("y\r");
    ASSERT_TRUE(session.waitFor(kQuestion));
    EXPECT_FALSE(answer(session, "Lisbn" + kLeft));
}

TEST_F(AtATerminal, EachTerminalsOwnKeysDoTheirJobs) {
    if (!BREVLIN_TERMINFO) GTEST_SKIP() << "brevlin is built without terminfo (ncurses): only the common keys are known";
    const struct {
        const char* term;
        std::string keys;  // typed at the question, Enter among them
    } cases[] = {
        {"linux", "\x1b[[ALis\x1b[[Ebon\r"},          // F1 and F5: no letters typed
        {"cygwin", "Lisbon\x1b[[B\r"},                // F2
        {"sun", "isbo\x1b[214zL\x1b[220zn\r"},        // Home, End
        {"xterm-256color", "Lisbon\x1bOM"},            // keypad Enter
        {"wy50", "Lis\x01@\rbon\r"},                  // F1
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.term = c.term;
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), options);
        startDrill(session);
        const size_t asked = session.mark();
        session.type(c.keys);
        ASSERT_TRUE(session.waitFor(kGoOn)) << c.term;
        EXPECT_LT(session.output().find(kCorrect, asked), session.mark()) << c.term;
        session.type("n\r5\r");
        expectExitedCleanly(session);
    }
}

TEST_F(AtATerminal, AKeyWaitTakesAFunctionKeyWhole) {
    sandbox.writeList("greetings", "hello|hallo\nhi|hallo");
    SessionOptions options;
    options.term = "linux";
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("greetings\r3\r");
    ASSERT_TRUE(session.waitFor("How many questions do you want your quiz to be? "));
    session.type("2\ra\r");
    ASSERT_TRUE(session.waitFor("What is the definition of "));
    session.type("hallo\r");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("\x1b[[A");  // F1: none of it for the next answer
    ASSERT_TRUE(session.waitFor("What is the definition of "));
    session.type("hallo\r");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("k");
    EXPECT_TRUE(session.waitFor("Quiz Grade: 100%"));
    session.type("k5\r");
    expectExitedCleanly(session);
}

TEST_F(AtATerminal, TheListNamePromptAndTheMenuAreEditedToo) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("germn" + kLeft + "a\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/german.txt");
    session.type("15" + kHome + kDelete + "\r");
    expectExitedCleanly(session);
}

TEST_F(AtATerminal, TheTypedTextIsShownWhereItIsTyped) {
    TerminalSession session(sandbox.folder());
    startDrill(session);
    // Each key alone: only what changed is written.
    session.type("Lisbn");
    ASSERT_TRUE(session.waitFor("Lisbn"));
    session.type(kLeft);
    ASSERT_TRUE(session.waitFor("\x1b[1D"));
    session.type("o");
    ASSERT_TRUE(session.waitFor("on\x1b[1D"));
    session.type(kLeft + kLeft);
    ASSERT_TRUE(session.waitFor("\x1b[2D"));
    const ScreenModel screen = screenOf(session, 80);
    EXPECT_EQ(screen.row(screen.cursorRow()), kQuestion + "Lisbon");
    EXPECT_EQ(screen.cursorColumn(), static_cast<int>(kQuestion.size()) + 3);
    // To the row's last column, then past it, each time back Home to insert
    // there: the editor knows where the prompt ends and where rows break.
    const struct {
        std::string added;
        std::string inserted;
        std::string rewritten;  // from the inserted character on
        std::string back;       // from the end of the line to after the inserted character
        std::vector<std::string> rows;
    } steps[] = {
        {std::string(37, 'x'), "!", "!Lisbon", "x" + kRowBreak + "\x1b[1A\x1b[37C",
         {kQuestion + "!Lisbon" + std::string(37, 'x'), ""}},
        {std::string(40, 'x'), "?", "?!Lisbon", "x\x1b[1A\x1b[4D",
         {kQuestion + "?!Lisbon" + std::string(36, 'x'), std::string(41, 'x')}},
    };
    for (const auto& step : steps) {
        session.type("\x05" + step.added + kHome + step.inserted);
        ASSERT_TRUE(session.waitFor(step.rewritten));
        ASSERT_TRUE(session.waitFor(step.back)) << testing::PrintToString(session.output().substr(session.mark()));
        const ScreenModel wrapped = screenOf(session, 80);
        const int row = wrapped.cursorRow();
        for (size_t r = 0; r < step.rows.size(); ++r)
            EXPECT_EQ(wrapped.row(row + static_cast<int>(r)), step.rows[r]) << step.inserted;
        EXPECT_EQ(wrapped.cursorColumn(), static_cast<int>(kQuestion.size()) + 1) << step.inserted;
    }
}

TEST_F(AtATerminal, CtrlDEndsInputOnAnEmptyLineAndDeletesOtherwise) {
    TerminalSession session(sandbox.folder());
    startDrill(session);
    EXPECT_TRUE(answer(session, "Lisbonx" + kLeft + "\x04"));
    session.type("\x04");
    expectExitedCleanly(session);
    // The question's row ended, so that the shell's prompt starts its own.
    const std::string ending = kGoOn + "\r\n" + kRestore;
    ASSERT_GE(session.output().size(), ending.size());
    EXPECT_EQ(session.output().substr(session.output().size() - ending.size()), ending);
}

TEST_F(AtATerminal, CtrlCWhileEditingPutsTheTerminalBack) {
    TerminalSession session(sandbox.folder());
    startDrill(session);
    session.type("Lis");
    ASSERT_TRUE(session.waitFor("Lis"));
    session.type("\x03");
    expectEndedBySignal(session, SIGINT);
}

TEST_F(AtATerminal, CtrlLShowsTheQuestionAndTheLineAgain) {
    TerminalSession session(sandbox.folder());
    startDrill(session);
    session.type("Lis\x0c");
    ASSERT_TRUE(session.waitFor(kClear));
    ASSERT_TRUE(session.waitFor(kQuestion + "Lis"));
    EXPECT_TRUE(answer(session, "bon"));
}

TEST_F(AtATerminal, CtrlLShowsTheWholeScreenAgainAtEveryPrompt) {
    const struct {
        const char* prompt;
        std::string keys;      // from the start to the prompt
        std::string awaited;
    } cases[] = {
        {"the list name", "", kNamePrompt},
        {"the menu", "capitals\r", kMenuPrompt},
        {"an answer", "capitals\r1\r", kQuestion},
        {"practice some more", "capitals\r1\rMadrid\r", kGoOn},
    };
    for (const auto& c : cases) {
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder());
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.prompt;
        session.type(c.keys);
        if (!c.keys.empty()) {
            ASSERT_TRUE(session.waitFor(c.awaited)) << c.prompt;
        }
        session.type("ab");
        ASSERT_TRUE(session.waitFor("ab")) << c.prompt;
        const ScreenModel before = screenOf(session, 80);
        session.type("\x0c");
        ASSERT_TRUE(session.waitFor(kClear)) << c.prompt;
        ASSERT_TRUE(session.waitFor(c.awaited + "ab")) << c.prompt;
        const ScreenModel after = screenOf(session, 80);
        EXPECT_EQ(after.rowsToCursor(), before.rowsToCursor()) << c.prompt;
        EXPECT_EQ(after.cursorColumn(), before.cursorColumn()) << c.prompt;
    }
}

TEST_F(AtATerminal, EachKindOfReplyRecallsOnlyItsOwnLines) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("capitals\r1\rMadrid\r");
    ASSERT_TRUE(session.waitFor(kGoOn));
    // Up at the yes/no reply: nothing recalled, so the y typed is the reply.
    session.type("\x1b[Ay\r");
    ASSERT_TRUE(session.waitFor(kQuestion));
    // Up at an answer: the answer before, not the y nor the menu's 1.
    const size_t asked = session.mark();
    session.type("\x1b[A\r");
    ASSERT_TRUE(session.waitFor(kGoOn));
    EXPECT_NE(session.output().find("Sorry, that's wrong!", asked), std::string::npos);
    EXPECT_EQ(screenOf(session, 80).rowsToCursor().find(kQuestion + "y"), std::string::npos);
    session.type("n\r");
    // Up at the menu: nothing, so 5 alone ends the run.
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    session.type("\x1b[A5\r");
    expectExitedCleanly(session);
}

TEST_F(AtATerminal, TheListNamePromptRecallsTheNamesTypedThere) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("broken\r");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type("k");
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    // Up brings broken back; Ctrl-U then clears it for the list wanted.
    session.type("\x1b[A");
    ASSERT_TRUE(session.waitFor("broken"));
    session.type("\x15" "capitals\r");
    ASSERT_TRUE(session.waitFor(kMenuPrompt));
    EXPECT_EQ(sandbox.readFile("data.bin"), "notes/capitals.txt");
}

TEST_F(AtATerminal, SeveralPastedLinesReachTheReadsOneAfterAnother) {
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("capitals\r1\rLisbon\rn\r5\r");
    expectExitedCleanly(session);
    EXPECT_EQ(occurrences(session.output(), kCorrect), 1u);
    EXPECT_EQ(occurrences(session.output(), kMenuPrompt), 2u);
}

TEST_F(AtATerminal, AMegabytePasteIsOneAnswer) {
    const std::string definition(1 << 20, 'q');
    sandbox.writeList("long", "long|" + definition);
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("long\r1\r");
    ASSERT_TRUE(session.waitFor("What is the definition of long: "));
    const size_t asked = session.mark();
    session.type(definition + "\r");
    ASSERT_TRUE(session.waitFor(kGoOn, 60000));
    EXPECT_NE(session.output().find(kCorrect, asked), std::string::npos);
}

TEST_F(AtATerminal, APromptLongerThanTheWindow) {
    const std::string definition = "the capital of a country far in the west of Europe, " + std::string(140, 'x');
    sandbox.writeList("wide", "Portugal|" + definition);
    for (const unsigned short columns : {static_cast<unsigned short>(80), static_cast<unsigned short>(50)}) {
        SessionOptions options;
        options.columns = columns;
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("wide\r2\r");
        // In rows of 80 columns: the last one ends in 62 x.
        ASSERT_TRUE(session.waitFor(std::string(62, 'x') + ": "));
        session.type("Portugl" + kLeft + "a");
        ASSERT_TRUE(session.waitFor("l\x1b[1D"));
        const ScreenModel screen = screenOf(session, columns);
        const int promptEnd =
            static_cast<int>(("What term can be described as " + definition + ": ").size()) % 80 % columns;
        EXPECT_EQ(screen.row(screen.cursorRow()).substr(static_cast<size_t>(promptEnd)), "Portugal") << columns;
        EXPECT_EQ(screen.cursorColumn(), promptEnd + 7) << columns;
        const size_t asked = session.mark();
        session.type("\r");
        ASSERT_TRUE(session.waitFor(kGoOn));
        EXPECT_NE(session.output().find(kCorrect, asked), std::string::npos) << columns;
    }
}

TEST_F(AtATerminal, AWindowResizedMidLine) {
    TerminalSession session(sandbox.folder());
    startDrill(session);
    session.type("Lisbn");
    ASSERT_TRUE(session.waitFor("Lisbn"));
    session.resize(50);
    // The question and the line are shown anew for the new width.
    ASSERT_TRUE(session.waitFor(kQuestion + "Lisbn"));
    session.type(kLeft + "o");
    ASSERT_TRUE(session.waitFor("on\x1b[1D"));
    session.resize(20);
    ASSERT_TRUE(session.waitFor(kQuestion + "Lisbon"));
    session.resize(80);
    ASSERT_TRUE(session.waitFor(kQuestion + "Lisbon"));
    EXPECT_TRUE(answer(session, ""));
}

TEST_F(AtATerminal, StoppedAndContinuedEveryReadGoesOnWhereItWas) {
    sandbox.writeList("twice", "Portugal|Lisbon\nPortugal|Lisbon");
    struct Step {
        std::string awaited;
        std::string typed;
    };
    const struct {
        const char* read;
        std::vector<Step> before;  // up to the moment of Ctrl-Z
        std::string shownAgain;    // after fg
        std::vector<Step> after;
        std::string last;
    } cases[] = {
        {"an answer being typed",
         {{kNamePrompt, "capitals\r"}, {kMenuPrompt, "1\r"}, {kQuestion, "Lis"}, {"Lis", ""}},
         kQuestion + "Lis",
         {{"", "bon\r"}},
         kCorrect},
        {"the menu", {{kNamePrompt, "capitals\r"}, {kMenuPrompt, ""}}, kMenuPrompt, {{"", "5\r"}}, kRestore},
        // Only the key goes on, and no answer is counted that was not typed.
        {"a key wait",
         {{kNamePrompt, "twice\r3\r2 a\r"}, {kQuestion, "Lisbon\r"}, {kKeyPrompt, ""}},
         kKeyPrompt,
         {{"", "k"}, {" Question: 2/2", ""}, {kQuestion, "Lisbon\r"}, {kKeyPrompt, "k"}},
         "Total Wrong: 0"},
    };
    for (const auto& c : cases) {
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), withJobControl());
        for (const Step& step : c.before) {
            ASSERT_TRUE(session.waitFor(step.awaited)) << c.read;
            session.type(step.typed);
        }
        // Twice: the handler is in place again after each fg.
        for (int stop = 1; stop <= 2; ++stop) {
            suspendAndResume(session);
            ASSERT_TRUE(session.waitFor(c.shownAgain)) << c.read << " stop " << stop;
            EXPECT_TRUE(editing(session)) << c.read << " stop " << stop;
        }
        for (const Step& step : c.after) {
            ASSERT_TRUE(session.waitFor(step.awaited)) << c.read;
            session.type(step.typed);
        }
        EXPECT_TRUE(session.waitFor(c.last)) << c.read;
    }
}

TEST_F(AtATerminal, StoppedWhileBusyTheNextReadWaitsWithoutWorking) {
    // Stopped while the long right answer is being written: the lines after
    // fg are new, and the next read only waits for a key.
    sandbox.writeList("long", "long|" + std::string(1 << 20, 'q'));
    TerminalSession session(sandbox.folder(), withJobControl());
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("long\r1\r");
    ASSERT_TRUE(session.waitFor("What is the definition of long: "));
    session.type("wrong\r");
    ASSERT_TRUE(session.waitFor("Sorry, that's wrong!"));
    suspendAndResume(session);
    ASSERT_TRUE(session.waitFor(kGoOn));
    const double before = session.cpuSeconds();
    if (before < 0) GTEST_SKIP() << "this system does not tell another process's processor time";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(session.cpuSeconds() - before, 0.05);
    session.type("n\r5\r");
    EXPECT_EQ(session.wait(), 0);
}

TEST_F(AtATerminal, CharactersAreUtf8UnlessTheLocaleNamesASingleByteSet) {
    sandbox.writeList("cities", "K\xc3\xb6ln|Cologne\nK\xc3\xb6ln|Cologne");
    const std::string wrongLetter = "K\xc3\xa9ln" + kLeft + kLeft + "\x7f";  // Kéln, then é removed
    const struct {
        const char* locale;  // "" for none at all
        std::string keys;
        bool correct;
    } cases[] = {
        {"C.UTF-8", wrongLetter + "\xc3\xb6", true},
        {"C", wrongLetter + "\xc3\xb6", true},
        {"POSIX", wrongLetter + "\xc3\xb6", true},
        {"", wrongLetter + "\xc3\xb6", true},
        {"en_US.ISO-8859-1", wrongLetter + "\xc3\xb6", false},  // only the second byte of é went
        {"en_US.ISO-8859-1", wrongLetter + "\x7f\xc3\xb6", true},
        {"C", "K\xc3\xb6ln\xff" + kLeft + "\x1b[3~", true},  // no valid UTF-8: a byte alone
        {"C.UTF-8", "K\xc3\xb6" "ln" + kHome + kDelete + "K", true},
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.locale = c.locale;
        options.noLocale = options.locale.empty();
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("cities\r2\r");
        ASSERT_TRUE(session.waitFor("What term can be described as Cologne: "));
        EXPECT_EQ(answer(session, c.keys), c.correct) << c.locale << " " << testing::PrintToString(c.keys);
    }
}

TEST_F(AtATerminal, ARecalledLineThatDiffersInsideACharacterIsRedrawnWhole) {
    // ö and é share their first byte: the redraw must begin at the character,
    // not at the byte where the lines part.
    sandbox.writeList("cities", "K\xc3\xb6ln|Cologne\nK\xc3\xb6ln|Cologne");
    SessionOptions options;
    options.locale = "C.UTF-8";
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("cities\r2\r");
    const std::string question = "What term can be described as Cologne: ";
    ASSERT_TRUE(session.waitFor(question));
    EXPECT_FALSE(answer(session, "K\xc3\xa9ln"));
    session.type("y\r");
    ASSERT_TRUE(session.waitFor(question));
    session.type("K\xc3\xb6ln");
    ASSERT_TRUE(session.waitFor("ln"));
    session.type("\x1b[A\x1b[A");  // past the y, to Kéln
    ASSERT_TRUE(session.waitFor("ln"));
    const ScreenModel screen = screenOf(session, 80);
    EXPECT_EQ(screen.row(screen.cursorRow()), question + "K\xc3\xa9ln");
    EXPECT_FALSE(answer(session, ""));
}

TEST_F(AtATerminal, BackspaceRemovesALetterWithItsCombiningMark) {
    if (!BREVLIN_UTF8PROC) GTEST_SKIP() << "brevlin is built without utf8proc: a combining mark is a character of its own";
    sandbox.writeList("drinks", "caf\xc3\xa9|coffee\ncaf\xc3\xa9|coffee");
    const std::string question = "What term can be described as coffee: ";
    for (const bool noLocale : {false, true}) {
        SessionOptions options;
        options.locale = noLocale ? "" : "C.UTF-8";
        options.noLocale = noLocale;
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("drinks\r2\r");
        ASSERT_TRUE(session.waitFor(question));
        session.type("cafe\xcc\x81");  // e and a combining acute: one letter on the screen
        ASSERT_TRUE(session.waitFor("\xcc\x81"));
        session.type("\x7f");
        ASSERT_TRUE(session.waitFor("\x1b[J"));
        const ScreenModel screen = screenOf(session, 80);
        EXPECT_EQ(screen.row(screen.cursorRow()), question + "caf") << noLocale;
        EXPECT_EQ(screen.cursorColumn(), static_cast<int>(question.size()) + 3) << noLocale;
        EXPECT_TRUE(answer(session, "\xc3\xa9")) << noLocale;
    }
}

TEST_F(AtATerminal, WideCharactersTakeTwoColumns) {
    sandbox.writeList("japan", "\xe6\x97\xa5\xe6\x9c\xac|Japan");  // 日本
    SessionOptions options;
    options.locale = "C.UTF-8";
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("japan\r2\r");
    const std::string question = "What term can be described as Japan: ";
    ASSERT_TRUE(session.waitFor(question));
    session.type("\xe6\x97\xa5x\xe6\x9c\xac");
    ASSERT_TRUE(session.waitFor("\xe6\x9c\xac"));
    session.type(kLeft);
    ASSERT_TRUE(session.waitFor("\x1b[2D"));
    session.type(kLeft);
    ASSERT_TRUE(session.waitFor("\x1b[1D"));
    const ScreenModel screen = screenOf(session, 80);
    EXPECT_EQ(screen.cursorColumn(), static_cast<int>(question.size()) + 2);
    EXPECT_TRUE(answer(session, "\x1b[3~"));
}
