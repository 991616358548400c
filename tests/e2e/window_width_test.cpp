// The 80-column console in a window of any width: every screen row for row as
// at 80 columns, the line being edited where it belongs after a resize, and
// nothing lost in a narrower window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "screen_model.h"
#include "terminal_session.h"

namespace {

constexpr int kRowsShown = 30;
constexpr unsigned short kConsoleWidth = 80;

// One moment of a run: what to wait for, then what to type.
struct Step {
    std::string awaited;
    std::string typed;
    const char* screen;  // the screen to compare at this moment, or null
};

// The menu, a question answered wrong, and a quiz grade.
const std::vector<Step> kRun = {
    {kNamePrompt, "capitals\r", nullptr},
    {kMenuPrompt, "", "the menu"},
    {"", "1\r", nullptr},
    {"What is the definition of Portugal: ", "Madrid\r", nullptr},
    {"[Y]es or [N]o?", "", "a wrong answer"},
    {"", "n\r", nullptr},
    {kMenuPrompt, "3\r", nullptr},
    {"How many questions", "1\r", nullptr},
    {"b) terms ", "a\r", nullptr},
    {"Portugal: ", "Lisbon\r", nullptr},
    {kKeyPrompt, "k", nullptr},
    {"Quiz Grade", "", nullptr},
    {kKeyPrompt, "", "a quiz grade"},
};

// Reads the output until the screen shows what is expected, or about ten
// seconds pass: the keys typed come back in pieces.
template <typename Shows>
bool until(TerminalSession& session, Shows shows) {
    for (int tries = 0; tries < 500 && !shows(); ++tries) session.waitFor("\x01\x02", 20);
    return shows();
}

// The screen after these bytes, in a window this wide.
ScreenModel screenAfter(const std::string& bytes, int columns) {
    ScreenModel screen(columns, kRowsShown);
    screen.write(bytes);
    return screen;
}

// Whether the rows up to the cursor's end with these.
bool endsWithRows(const ScreenModel& screen, const std::vector<std::string>& rows) {
    const int first = screen.cursorRow() - static_cast<int>(rows.size()) + 1;
    for (size_t r = 0; r < rows.size(); ++r)
        if (screen.row(first + static_cast<int>(r)) != rows[r]) return false;
    return true;
}

// The first 80 columns of every row, as a window this wide shows them.
std::vector<std::string> rowsOf(const TerminalSession& session, int columns) {
    ScreenModel screen(columns, kRowsShown);
    screen.write(session.output());
    std::vector<std::string> rows;
    for (int row = 0; row < kRowsShown; ++row) rows.push_back(screen.row(row).substr(0, kConsoleWidth));
    return rows;
}

// The screens of kRun in a window this wide, by name.
std::vector<std::vector<std::string>> screensAt(Sandbox& sandbox, unsigned short columns) {
    sandbox.remove("data.bin");
    SessionOptions options;
    options.columns = columns;
    TerminalSession session(sandbox.folder(), options);
    std::vector<std::vector<std::string>> screens;
    for (const Step& step : kRun) {
        EXPECT_TRUE(session.waitFor(step.awaited)) << columns << " " << step.awaited;
        if (step.screen != nullptr) screens.push_back(rowsOf(session, columns));
        session.type(step.typed);
    }
    return screens;
}

}  // namespace

TEST_F(AtATerminal, EveryScreenLooksRowForRowAsAt80Columns) {
    const std::vector<std::vector<std::string>> at80 = screensAt(sandbox, kConsoleWidth);
    ASSERT_FALSE(at80.empty());
    EXPECT_EQ(at80[0][1].substr(0, 13), " Brevlin v1.4");  // the banner's row, at the left
    for (const unsigned short columns : std::vector<unsigned short>{100, 120, 200}) {
        const std::vector<std::vector<std::string>> wider = screensAt(sandbox, columns);
        ASSERT_EQ(wider.size(), at80.size()) << columns;
        for (size_t s = 0; s < at80.size(); ++s)
            for (size_t row = 0; row < at80[s].size(); ++row)
                EXPECT_EQ(wider[s][row], at80[s][row]) << columns << " columns, screen " << s << ", row " << row;
    }
}

TEST_F(AtATerminal, TypedTextPastThe80thColumnStartsANewRowInAWideWindow) {
    SessionOptions options;
    options.columns = 120;
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor(kNamePrompt));
    session.type("capitals\r1\r");
    const std::string question = "What is the definition of Portugal: ";
    ASSERT_TRUE(session.waitFor(question));
    const std::string line = question + std::string(100, 'y');
    session.type(line.substr(question.size()));
    const std::vector<std::string> typed = {line.substr(0, 80), line.substr(80)};
    EXPECT_TRUE(until(session, [&] { return endsWithRows(screenAfter(session.output(), 120), typed); }));
    EXPECT_EQ(screenAfter(session.output(), 120).cursorColumn(), static_cast<int>(line.size()) - 80);
    // Home, then a letter: the rows are rewritten where they are.
    session.type("\x01z");
    const std::string inserted = question + "z" + line.substr(question.size());
    const std::vector<std::string> rewritten = {inserted.substr(0, 80), inserted.substr(80)};
    EXPECT_TRUE(until(session, [&] {
        const ScreenModel screen = screenAfter(session.output(), 120);
        return screen.row(screen.cursorRow()) == rewritten[0] && screen.row(screen.cursorRow() + 1) == rewritten[1];
    }));
}

TEST_F(AtATerminal, AResizeWhileEditingRedrawsTheLineWhereItBelongs) {
    const std::string question = "What is the definition of Portugal: ";
    const std::string line = question + "Lisbn" + std::string(60, 'q');  // 101 columns
    const struct {
        unsigned short columns;
        std::vector<std::string> rows;  // ending on the cursor's row
    } cases[] = {
        {120, {line.substr(0, 80), line.substr(80)}},
        {200, {line.substr(0, 80), line.substr(80)}},
        // Narrower, each row of 80 folded: 50 columns, then 30.
        {50, {line.substr(0, 50), line.substr(50, 30), line.substr(80)}},
    };
    for (const auto& c : cases) {
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder());
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("capitals\r1\r");
        ASSERT_TRUE(session.waitFor(question));
        session.type(line.substr(question.size()));
        ASSERT_TRUE(until(session, [&] { return endsWithRows(screenAfter(session.output(), 80), {line.substr(0, 80), line.substr(80)}); }));
        const size_t before = session.output().size();
        session.resize(c.columns);
        // What was written before the resize is as the terminal rewrapped
        // it, which terminals do each their own way: the redraw alone, from
        // the cursor's row a few rows down an empty screen.
        const auto redrawn = [&] { return screenAfter("\n\n\n\n\n\n" + session.output().substr(before), c.columns); };
        EXPECT_TRUE(until(session, [&] { return endsWithRows(redrawn(), c.rows); })) << c.columns;
        const ScreenModel screen = redrawn();
        EXPECT_EQ(screen.row(screen.cursorRow() - static_cast<int>(c.rows.size())), "") << c.columns;  // no copy left above
        session.type("\x01\x0b" "Lisbon\r");
        EXPECT_TRUE(session.waitFor("That's correct!")) << c.columns;
    }
}

TEST_F(AtATerminal, BelowEightyColumnsNothingIsLostAndEditingWorks) {
    for (const unsigned short columns : std::vector<unsigned short>{50, 30}) {
        sandbox.remove("data.bin");
        SessionOptions options;
        options.columns = columns;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        // Each 80-column row of the banner takes rows of the window: every
        // character of it is on the screen.
        ScreenModel screen(columns, kRowsShown);
        screen.write(session.output());
        std::string shown;
        for (int row = 0; row < kRowsShown; ++row) shown += screen.row(row) + "|";
        EXPECT_NE(shown.find("Brevlin v1.4"), std::string::npos) << columns;
        EXPECT_NE(shown.find("Type EXIT to quit program"), std::string::npos) << columns;
        session.type("capitalx\x7fs\r1\r");
        ASSERT_TRUE(session.waitFor("Portugal: ")) << columns;
        session.type("Lisbn\x1b[Do\r");
        EXPECT_TRUE(session.waitFor("That's correct!")) << columns;
    }
}

// The rows of 80 columns that text written from a row's start makes, each
// folded into rows of the window.
std::vector<std::string> foldedRows(const std::string& text, size_t columns) {
    std::vector<std::string> rows;
    for (size_t row = 0; row < text.size(); row += kConsoleWidth) {
        const std::string consoleRow = text.substr(row, kConsoleWidth);
        for (size_t part = 0; part < consoleRow.size(); part += columns) rows.push_back(consoleRow.substr(part, columns));
    }
    return rows;
}

TEST_F(AtATerminal, BelowEightyColumnsTypedTextFoldsAsTheScreensRowsDo) {
    const std::string question = "What is the definition of Portugal: ";
    const std::string typed = std::string(100, 'q') + "Lisbn";
    for (const size_t columns : {size_t{50}, size_t{30}}) {
        sandbox.remove("data.bin");
        SessionOptions options;
        options.columns = static_cast<unsigned short>(columns);
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt));
        session.type("capitals\r1\r");
        ASSERT_TRUE(session.waitFor(question)) << columns;
        session.type(typed);
        const auto screen = [&] { return screenAfter(session.output(), static_cast<int>(columns)); };
        EXPECT_TRUE(until(session, [&] { return endsWithRows(screen(), foldedRows(question + typed, columns)); }))
            << columns;
        // Left over the n and an o put in, then Home and Delete over every q:
        // each lands on the row and column where its character is shown.
        std::string deletes;
        for (int q = 0; q < 100; ++q) deletes += "\x1b[3~";
        session.type("\x1b[Do\x01" + deletes);
        const std::string mended = question + "Lisbon";
        EXPECT_TRUE(until(session, [&] {
            const ScreenModel shown = screen();
            return endsWithRows(shown, foldedRows(mended, columns)) && shown.row(shown.cursorRow() + 1).empty();
        })) << columns;
        // The cursor stands where the answer begins: after the question.
        EXPECT_EQ(screen().cursorColumn(), static_cast<int>(question.size() % columns)) << columns;
        const size_t asked = session.mark();
        session.type("\x05\r");
        ASSERT_TRUE(session.waitFor("[Y]es or [N]o?")) << columns;
        EXPECT_NE(session.output().find("That's correct!", asked), std::string::npos) << columns;
    }
}

// At exactly 80 columns every full row ends in a row break of its own where
// the terminal holds its wrap, so that no two rows are one wrapped line; a
// terminal that wraps at once gets no extra break, and neither shows a blank
// row. The line being typed keeps the same rule.
TEST_F(AtATerminal, FullRowsAtEightyColumnsAreNeitherMergedNorFollowedByABlankRow) {
    const struct {
        const char* term;
        bool holdsWrap;  // xenl in its terminfo
    } cases[] = {
        {"xterm-256color", true},
        {"ansi", false},
    };
    const std::string typed(60, 'x');
    std::vector<std::string> expected;
    const std::string banner = expectedBanner();
    for (size_t at = 0; at < banner.size(); at += kConsoleWidth) expected.push_back(banner.substr(at, kConsoleWidth));
    for (size_t at = 0, end = 0; at < kMenuRows.size(); at = end + 1) {
        end = kMenuRows.find('\n', at);
        expected.push_back(kMenuRows.substr(at, end - at));
    }
    expected.push_back("");
    const std::string promptRow = kMenuPrompt + typed;
    expected.push_back(promptRow.substr(0, kConsoleWidth));
    expected.push_back(promptRow.substr(kConsoleWidth));
    for (std::string& row : expected) row.erase(row.find_last_not_of(' ') + 1);

    for (const auto& c : cases) {
        // Without terminfo every terminal is taken to hold its wrap.
        if (!c.holdsWrap && !BREVLIN_TERMINFO) continue;
        SessionOptions options;
        options.term = c.term;
        sandbox.remove("data.bin");
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor(kNamePrompt)) << c.term;
        session.type("capitals\r");
        ASSERT_TRUE(session.waitFor(kMenuPrompt)) << c.term;
        session.type(typed);
        ASSERT_TRUE(until(session, [&] {
            ScreenModel screen(kConsoleWidth, kRowsShown, c.holdsWrap);
            screen.write(session.output());
            return screen.row(screen.cursorRow()) == expected.back();
        })) << c.term << testing::PrintToString(session.output().substr(session.mark()));
        ScreenModel screen(kConsoleWidth, kRowsShown, c.holdsWrap);
        screen.write(session.output());
        for (size_t row = 0; row < expected.size(); ++row) {
            EXPECT_EQ(screen.row(static_cast<int>(row)), expected[row]) << c.term << ", row " << row;
            // A terminal that wraps at once has wrapped its full rows itself.
            if (c.holdsWrap) {
                EXPECT_FALSE(screen.wrappedIntoNext(static_cast<int>(row))) << c.term << ", row " << row;
            }
        }
        session.type("\x15" "5\r");
        expectExitedCleanly(session);
    }
}
