// Terms, definitions, paths from data.bin and typed text are data, never
// commands: at a terminal their control bytes show in caret notation;
// redirected output carries them unchanged.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "screen_model.h"
#include "terminal_session.h"

namespace {

// A term that would retitle the window, switch to the alternate screen,
// return to the row's start and ring the bell.
const std::string kTerm = "x\x1b]0;owned\x07\x1b[?1049h\ry";
const std::string kTermShown = "x^[]0;owned^G^[[?1049h^My";
const std::string kDefinition = "a\x1b[2Jb";
const std::string kDefinitionShown = "a^[[2Jb";

}  // namespace

// A dumb terminal changes how Brevlin draws, not what the terminal obeys.
TEST_F(AtATerminal, ControlBytesFromAListShowInCaretNotation) {
    sandbox.writeList("controls", kTerm + "|" + kDefinition);
    for (const char* term : {"xterm-256color", "dumb"}) {
        SessionOptions options;
        options.term = term;
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << term;
        session.type("controls\r1\r");
        ASSERT_TRUE(session.waitFor("What is the definition of " + kTermShown + ": ")) << term;
        session.type("wrong\r");
        ASSERT_TRUE(session.waitFor("The correct answer was " + kDefinitionShown + "\r\n")) << term;
        session.type("n\r5\r");
        ASSERT_EQ(session.wait(), 0) << term;
        // Past Brevlin's own switch to the alternate screen, where the terminal has one.
        const std::string& out = session.output();
        const size_t own = out.rfind(kEnterAlternate, 0) == 0 ? kEnterAlternate.size() : 0;
        for (const std::string& raw : {std::string("\x1b]0;"), std::string("\x1b[?1049h"), std::string("\x1b[2Jb")})
            EXPECT_EQ(out.find(raw, own), std::string::npos) << term << ": " << testing::PrintToString(raw);
    }
}

TEST_F(AtATerminal, APathFromDataBinShowsInCaretNotationAndItsBandIsPaddedAsShown) {
    const std::string path = "notes/\x1b[8mhidden\x07.txt";
    const std::string shown = "notes/^[[8mhidden^G.txt";
    sandbox.writeFile("data.bin", path);
    TerminalSession session(sandbox.folder());
    ASSERT_TRUE(session.waitFor("Program is currently set to read from "));
    ASSERT_TRUE(session.waitFor(shown + "\x1b[94;107m.\r\n"));
    session.type("n\r");
    ASSERT_TRUE(session.waitFor(band(shown + " corrupt or missing! ")));
    EXPECT_EQ(session.output().find("\x1b[8m"), std::string::npos);
}

TEST(TextFromOutside, RedirectedOutputCarriesEveryByteUnchanged) {
    Sandbox sandbox;
    sandbox.writeList("controls", kTerm + "|" + kDefinition);
    const RunResult result = sandbox.run("controls\n1\nwrong\nn\n5\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, namePrompt() + menuScreen() + waitingScreen() + banner() + "What is the definition of " +
                                 kTerm + ": Sorry, that's wrong!\n\nThe correct answer was " + kDefinition + "\n" +
                                 "\nPractice some more? [Y]es or [N]o?" + menuScreen());
}

TEST_F(AtATerminal, C1ControlsFromAListShowByTheLocalesCharacterSet) {
    const struct {
        const char* locale;
        std::string term;
        std::string shown;
    } cases[] = {
        {"C.UTF-8", "a\xc2\x9b" "2Jb", "a<U+009B>2Jb"},
        {"C", "a\xc2\x9d" "0;owned\xc2\x9c" "b", "a<U+009D>0;owned<U+009C>b"},
        {"en_US.ISO-8859-1", "a\x9b" "2Jb", "aM-^[2Jb"},
        // A byte that is no UTF-8, which some terminals obey as CSI.
        {"C.UTF-8", "a\x9b" "2Jb", "aM-^[2Jb"},
        // KOI8-R draws box drawing there, but a terminal may obey it; the
        // same for the bytes of U+009B in UTF-8 under a multibyte locale.
        {"ru_RU.KOI8-R", "a\x9b" "2Jb", "aM-^[2Jb"},
        {"ru_RU.KOI8-R", "a\xc2\x9b" "2Jb", "a\xc2M-^[2Jb"},
        {"ja_JP.eucJP", "a\xc2\x9b" "2Jb", "a\xc2M-^[2Jb"},
    };
    for (const auto& c : cases) {
        sandbox.writeList("c1", c.term + "|x");
        sandbox.remove("data.bin");
        SessionOptions options;
        options.locale = c.locale;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.locale;
        session.type("c1\r1\r");
        EXPECT_TRUE(session.waitFor("What is the definition of " + c.shown + ": ")) << c.locale;
    }
}

TEST(TextFromOutside, RedirectedOutputCarriesC1ControlsUnchanged) {
    for (const std::string term : {"a\xc2\x9b" "2Jb", "a\x9b" "2Jb"}) {
        Sandbox sandbox;
        sandbox.writeList("c1", term + "|x");
        const RunResult result = sandbox.run("c1\n1\nx\nn\n5\n");
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_NE(result.output.find("What is the definition of " + term + ": "), std::string::npos)
            << testing::PrintToString(term);
    }
}

namespace {

// Whether output holds a C1 control as the locale's character set holds it:
// U+0080 to U+009F in UTF-8, a byte 0x80 to 0x9F in ISO-8859.
bool holdsC1Control(const std::string& output, bool utf8) {
    for (size_t at = 0; at < output.size(); ++at) {
        const auto byte = static_cast<unsigned char>(output[at]);
        const size_t next = utf8 ? at + 1 : at;
        const bool lead = !utf8 || byte == 0xC2;
        if (lead && next < output.size() && (static_cast<unsigned char>(output[next]) & 0xE0) == 0x80) return true;
    }
    return false;
}

}  // namespace

TEST_F(AtATerminal, C1ControlsTypedAreShownNotSentAndJudgedAsTyped) {
    const struct {
        const char* locale;
        std::string c1;
        std::string shown;
    } cases[] = {
        {"C.UTF-8", "\xc2\x9b", "<U+009B>"},
        {"C", "\xc2\x9b", "<U+009B>"},
        {"en_US.ISO-8859-1", "\x9b", "M-^["},
    };
    const std::string question = "What term can be described as odd: ";
    for (const auto& c : cases) {
        const bool utf8 = c.c1.size() == 2;
        sandbox.writeList("odd", "a" + c.c1 + "b|odd\na" + c.c1 + "b|odd");
        sandbox.remove("data.bin");
        SessionOptions options;
        options.locale = c.locale;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.locale;
        session.type("odd\r2\r");
        ASSERT_TRUE(session.waitFor(question)) << c.locale;
        session.type("a" + c.c1 + c.c1);  // pasted: one read
        ASSERT_TRUE(session.waitFor(c.shown + c.shown)) << c.locale;
        session.type("\x7f");
        ASSERT_TRUE(session.waitFor("\x1b[J")) << c.locale;
        session.type("b");
        ASSERT_TRUE(session.waitFor("b")) << c.locale;
        ScreenModel typed(80, 30);
        typed.write(session.output());
        EXPECT_EQ(typed.row(typed.cursorRow()), question + "a" + c.shown + "b") << c.locale;
        EXPECT_EQ(typed.cursorColumn(), static_cast<int>(question.size() + c.shown.size()) + 2) << c.locale;
        session.type("\r");
        EXPECT_TRUE(session.waitFor("That's correct!")) << c.locale;  // the bytes typed, judged
        ASSERT_TRUE(session.waitFor("[Y]es or [N]o?")) << c.locale;
        session.type("\x0c");  // Ctrl-L draws the answer entered again
        ASSERT_TRUE(session.waitFor("[Y]es or [N]o?")) << c.locale;
        session.type("n\r5\r");
        EXPECT_EQ(session.wait(), 0) << c.locale;
        EXPECT_FALSE(holdsC1Control(session.output(), utf8)) << c.locale;
    }
}
