#include "line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "characters.h"
#include "console_rows.h"
#include "drawn_characters.h"
#include "screen_layout.h"
#include "screen_model.h"

namespace {

// Decodes typed bytes into keys and applies them; the typing is over, so a
// key cut short at the end is taken as it stands. Returns the last event.
LineEvent typeInto(LineEditor& editor, const History& history, std::string_view typed) {
    LineEvent event = LineEvent::Editing;
    while (!typed.empty()) {
        const DecodedKey key = decodeKey(typed, editor.utf8, false);
        event = applyKey(editor, history, key.key, typed.substr(0, key.length));
        typed.remove_prefix(key.length);
    }
    return event;
}

// With no lines entered before.
LineEvent typeInto(LineEditor& editor, std::string_view typed) { return typeInto(editor, History(), typed); }

LineEditor editorFor(bool utf8) {
    LineEditor editor;
    editor.utf8 = utf8;
    startLine(editor, History(), 80, 0);
    return editor;
}

void enterLine(LineEditor& editor, History& history, const std::string& line) {
    startLine(editor, history, 80, 0);
    typeInto(editor, history, line);
    finishLine(editor, history);
}

const char kLeft[] = "\x1b[D";
const char kHome[] = "\x01";
const char kUp[] = "\x1b[A";
const char kDown[] = "\x1b[B";

// Characters of several code points, as users see them.
const std::string kMarkedE = "e\xcc\x81";  // e and a combining acute
// Man, woman and girl, joined by ZWJ.
const std::string kFamily = "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";
const std::string kThumbsUpTanned = "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd";  // with a skin tone
const std::string kGermanFlag = "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa";  // two regional indicators
const std::string kRedHeart = "\xe2\x9d\xa4\xef\xb8\x8f";  // a text symbol asked to be an emoji
const std::string kHangulSyllable = "\xe1\x84\x80\xe1\x85\xa1";  // two jamo

}  // namespace

TEST(LineEditorKeys, EachKeyInEveryEncoding) {
    const struct {
        const char* name;
        std::vector<std::string> encodings;
        std::string before;  // typed before the key
        std::string after;   // typed after it
        std::string text;
        size_t cursor;
    } cases[] = {
        {"Left", {"\x1b[D", "\x1bOD", "\x1b[1D", "\x02"}, "abc", "X", "abXc", 3},
        {"Right", {"\x1b[C", "\x1bOC", "\x06"}, "abc\x01", "X", "aXbc", 2},
        {"Home", {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~", "\x01"}, "abc", "X", "Xabc", 1},
        {"End", {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~", "\x05"}, "abc\x01", "X", "abcX", 4},
        {"Backspace", {"\x7f", "\x08"}, "abc", "", "ab", 2},
        {"Backspace at the start", {"\x7f"}, "abc\x01", "", "abc", 0},
        {"Delete", {"\x1b[3~", "\x04"}, "abc\x01", "", "bc", 0},
        {"Delete at the end", {"\x1b[3~", "\x04"}, "abc", "", "abc", 3},
        {"Ctrl-U", {"\x15"}, "abc\x02", "", "c", 0},
        {"Ctrl-K", {"\x0b"}, "abc\x02", "", "ab", 2},
        {"Ctrl-W", {"\x17"}, "one two", "", "one ", 4},
        {"Left at the start", {"\x1b[D"}, "", "X", "X", 1},
        {"Right at the end", {"\x1b[C"}, "ab", "X", "abX", 3},
        {"Tab", {"\t"}, "a", "b", "a\tb", 3},
        {"a dropped sequence",
         {"\x1b[1;5P", "\x1b[2~", "\x1b[5~", "\x1b[15~", "\x1bOP", "\x1bx", "\x1b[[A", "\x07", "\x12"},
         "ab",
         "c",
         "abc",
         3},
        {"a sequence cut short at the end", {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1bO"}, "ab", "", "ab", 2},
    };
    for (const auto& c : cases) {
        for (const std::string& encoding : c.encodings) {
            LineEditor editor = editorFor(true);
            EXPECT_EQ(typeInto(editor, c.before + encoding + c.after), LineEvent::Editing) << c.name;
            EXPECT_EQ(editor.text, c.text) << c.name << " " << testing::PrintToString(encoding);
            EXPECT_EQ(editor.cursor, c.cursor) << c.name << " " << testing::PrintToString(encoding);
        }
    }
}

TEST(LineEditorKeys, KeysThatEndOrRedrawTheLine) {
    const struct {
        std::string typed;
        LineEvent event;
    } cases[] = {
        {"abc\r", LineEvent::Entered},     {"abc\n", LineEvent::Entered}, {"\r", LineEvent::Entered},
        {"\x04", LineEvent::InputEnded},   {"ab\x04", LineEvent::Editing}, {"a\x7f\x04", LineEvent::InputEnded},
        {"ab\x0c", LineEvent::ShowAgain},
    };
    for (const auto& c : cases) {
        LineEditor editor = editorFor(true);
        EXPECT_EQ(typeInto(editor, c.typed), c.event) << testing::PrintToString(c.typed);
    }
}

TEST(LineEditorKeys, CtrlWRemovesTheBlanksThenTheWordBeforeTheCursor) {
    const struct {
        std::string typed;
        std::string text;
    } cases[] = {
        {"one two", "one "},
        {"one two  ", "one "},
        {"one two three\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D", "one three"},
        {"word", ""},
        {"   ", ""},
        {"a\tb", "a\t"},
        {"gr\xc3\xbc\xc3\x9f" "e welt", "gr\xc3\xbc\xc3\x9f" "e "},
        {"x y\x01", "x y"},
    };
    for (const auto& c : cases) {
        LineEditor editor = editorFor(true);
        typeInto(editor, c.typed + "\x17");
        EXPECT_EQ(editor.text, c.text) << testing::PrintToString(c.typed);
    }
}

TEST(LineEditorKeys, ReadlineKeysMoveByWordsKillYankTransposeAndUndo) {
    const std::string ctrlLeft = "\x1b[1;5D";
    const std::string ctrlRight = "\x1b[1;5C";
    const std::string altB = "\x1b" "b";
    const std::string altF = "\x1b" "f";
    const std::string altD = "\x1b" "d";
    const std::string altBackspace = "\x1b\x7f";
    const std::string yank = "\x19";
    const std::string undo = "\x1f";
    const std::string transpose = "\x14";
    const struct {
        std::string typed;
        std::string text;
        size_t cursor;
    } cases[] = {
        // Moving by words: to the start of the word before, to the end of the next.
        {"one two  three" + ctrlLeft, "one two  three", 9},
        {"one two  three" + ctrlLeft + ctrlLeft, "one two  three", 4},
        {"one two  three" + altB + altB + altB + altB, "one two  three", 0},
        {"one two  three\x01" + ctrlRight, "one two  three", 3},
        {"one two  three\x01" + altF + altF, "one two  three", 7},
        {"one two  three\x01" + altF + altF + altF + altF, "one two  three", 14},
        {"x\xcc\x81 e\xcc\x81" + altB, "x\xcc\x81 e\xcc\x81", 4},  // a word of marked letters
        // Deleting words: Alt-d the word after, Alt-Backspace the one before.
        {"one two three\x01" + altD, " two three", 0},
        {"one two three\x01" + altF + altD, "one three", 3},
        {"one two three" + altBackspace, "one two ", 8},
        {"one two three" + altD, "one two three", 13},
        // Ctrl-P and Ctrl-N are Up and Down: no lines before, so nothing.
        {"ab\x10", "ab", 2},
        // Ctrl-T: the character before the cursor and the one under it, or
        // the last two at the end of the line.
        {"abc\x02" + transpose, "acb", 3},
        {"abc" + transpose, "acb", 3},
        {"abc\x01" + transpose, "abc", 0},
        {"a" + transpose, "a", 1},
        {"ab\xc3\xa9" + transpose, "a\xc3\xa9" "b", 4},
        // Ctrl-Y: the text last killed by Ctrl-U, Ctrl-K, Ctrl-W or Alt-d.
        {"abc\x15" + yank + yank, "abcabc", 6},
        {"abcd\x02\x02\x0b\x01" + yank, "cdab", 2},
        {"one two\x17\x01" + yank, "twoone ", 3},
        {"one two\x01" + altD + "\x05" + yank, " twoone", 7},
        {"ab\x7f" + yank, "a", 1},  // Backspace kills nothing
        {"one two\x17\x15" + yank, "one ", 4},  // the last kill only
        // Ctrl-_ undoes the last change, typing at one place as one.
        {"abc" + undo, "", 0},
        {"abc\x01X" + undo, "abc", 0},
        {"abc\x7f\x7f" + undo, "ab", 2},
        {"abc\x7f\x7f" + undo + undo, "abc", 3},
        {"one two\x17" + undo, "one two", 7},
        {"abc\x15" + yank + undo, "", 0},
        {"abc\x02" + transpose + undo, "abc", 2},
        {"a" + undo + undo + "b", "b", 1},
    };
    for (const auto& c : cases) {
        LineEditor editor = editorFor(true);
        EXPECT_EQ(typeInto(editor, c.typed), LineEvent::Editing) << testing::PrintToString(c.typed);
        EXPECT_EQ(editor.text, c.text) << testing::PrintToString(c.typed);
        EXPECT_EQ(editor.cursor, c.cursor) << testing::PrintToString(c.typed);
    }
}

TEST(LineEditorKeys, WhatWasKilledIsYankedOnLaterLinesButChangesAreUndoneOnTheirOwnLine) {
    LineEditor editor = editorFor(true);
    History history;
    typeInto(editor, history, "Lisbon\x15");
    finishLine(editor, history);
    startLine(editor, history, 80, 0);
    typeInto(editor, history, "\x1f\x19");
    EXPECT_EQ(editor.text, "Lisbon");
    finishLine(editor, history);
    startLine(editor, history, 80, 0);
    typeInto(editor, history, "\x10\x1f");  // Ctrl-P recalls; the recalled line has nothing to undo
    EXPECT_EQ(editor.text, "Lisbon");
}

namespace {

// Keys typed into a new line, and the text and cursor they leave.
struct EditCase {
    bool utf8;
    std::string typed;
    std::string text;
    size_t cursor;
};

void expectEdited(const EditCase& c) {
    LineEditor editor = editorFor(c.utf8);
    typeInto(editor, c.typed);
    EXPECT_EQ(editor.text, c.text) << testing::PrintToString(c.typed) << " utf8 " << c.utf8;
    EXPECT_EQ(editor.cursor, c.cursor) << testing::PrintToString(c.typed) << " utf8 " << c.utf8;
}

const std::string kDelete = "\x1b[3~";

}  // namespace

TEST(LineEditorKeys, UnderUtf8ACharacterIsWhatTheUserSeesAsOneOtherwiseAByte) {
    const std::string cafe = "caf\xc3\xa9";
    const std::string nihon = "\xe6\x97\xa5\xe6\x9c\xac";  // two wide characters
    const EditCase cases[] = {
        {true, cafe + kLeft, cafe, 3},
        {false, cafe + kLeft, cafe, 4},
        {true, cafe + "\x7f", "caf", 3},
        {false, cafe + "\x7f", "caf\xc3", 4},
        {true, cafe + kLeft + kDelete, "caf", 3},
        {true, nihon + kLeft + kDelete, "\xe6\x97\xa5", 3},
        {false, nihon + kLeft + kLeft + "\x7f", "\xe6\x97\xa5\x9c\xac", 3},
        {true, "\xf0\x9f\x98\x80" + std::string(kLeft), "\xf0\x9f\x98\x80", 0},
        {true, "a\xff" + std::string(kLeft), "a\xff", 1},
        {false, "\xe9t\xe9", "\xe9t\xe9", 3},
        {true, std::string("\xc3") + "\xa9", "\xc3\xa9", 2},  // the bytes as typed, never converted
        {true, "a\xff\xcc\x81\x7f", "a\xff", 2},  // a byte that is no UTF-8 stands alone
        {false, "caf" + kMarkedE + "\x7f", "cafe\xcc", 5},
    };
    for (const EditCase& c : cases) expectEdited(c);
}

TEST(LineEditorKeys, UnderUtf8ALetterWithItsMarksAnEmojiSequenceOrAFlagIsOneCharacter) {
    if (!BREVLIN_UTF8PROC) GTEST_SKIP() << "built without utf8proc: every code point is a character";
    const EditCase cases[] = {
        {true, "caf" + kMarkedE + "\x7f", "caf", 3},
        {true, "caf" + kMarkedE + kLeft, "caf" + kMarkedE, 3},
        {true, kMarkedE + "x" + kHome + kDelete, "x", 0},
        {true, kMarkedE + "\xcc\x81" + "\x7f", "", 0},  // a second mark on the same letter
        {true, kFamily + kLeft, kFamily, 0},
        {true, "a" + kFamily + "\x7f", "a", 1},
        {true, kThumbsUpTanned + "\x7f", "", 0},
        {true, kGermanFlag + kGermanFlag + kLeft, kGermanFlag + kGermanFlag, 8},
        {true, kGermanFlag + kGermanFlag + "\x7f", kGermanFlag, 8},
        {true, kRedHeart + kHome + kDelete, "", 0},
        {true, kHangulSyllable + "\x7f", "", 0},
        {true, "x" + kMarkedE + "y\x14", "xy" + kMarkedE, 5},
    };
    for (const EditCase& c : cases) expectEdited(c);
}

TEST(LineEditorKeys, UpAndDownRecallTheLinesEnteredEarlier) {
    const struct {
        std::string typed;
        std::string text;
    } cases[] = {
        {kUp, "two"},
        {std::string(kUp) + kUp, "one"},
        {std::string(kUp) + kUp + kUp, "one"},
        {std::string(kUp) + kDown, ""},
        {"dr" + std::string(kUp) + kUp + kDown + kDown, "dr"},
        {std::string(kUp) + "!" + kUp + kDown, "two"},
        {kDown, ""},
        {std::string(kUp) + "\x7f", "tw"},
    };
    for (const auto& c : cases) {
        LineEditor editor = editorFor(true);
        History history;
        enterLine(editor, history, "one");
        enterLine(editor, history, "");     // an empty line is not kept
        enterLine(editor, history, "two");
        enterLine(editor, history, "two");  // nor a repeat of the last
        startLine(editor, history, 80, 0);
        typeInto(editor, history, c.typed);
        EXPECT_EQ(editor.text, c.text) << testing::PrintToString(c.typed);
        EXPECT_EQ(editor.cursor, editor.text.size()) << testing::PrintToString(c.typed);
    }
}

TEST(LineEditorScreen, OnlyWhatChangedIsWritten) {
    const struct {
        std::string typed;    // before the key
        std::string key;
        std::string written;  // after the key
    } cases[] = {
        {"ab", "c", "c"},
        {"abc", kLeft, "\x1b[1D"},
        {"abc", kHome, "\x1b[3D"},
        {"abc\x01", "\x05", "\x1b[3C"},
        {"abc\x1b[D\x1b[D", "X", "Xbc\x1b[2D"},
        {"abc", "\x7f", "\x1b[1D\x1b[J"},
        {"abc\x01", "\x1b[3~", "bc\x1b[J\x1b[2D"},
        {"abc", "\x1b[5~", ""},
        {"abcde", "f", "f \b"},  // the row is full: the cursor goes to the next row's start
        {"abcdef", "g", "g"},
        {"abcdef", "\x7f", "\x1b[1A\x1b[11C\x1b[J"},
    };
    for (const auto& c : cases) {
        LineEditor editor;
        startLine(editor, History(), 12, 6);  // after "Name: " in a window 12 columns wide
        typeInto(editor, c.typed);
        refresh(editor);
        typeInto(editor, c.key);
        EXPECT_EQ(refresh(editor), c.written) << testing::PrintToString(c.typed + c.key);
    }
}

namespace {

// The screen a user should see: the prompt, then the text as it shows, on a
// terminal that was given nothing else.
struct Expected {
    ScreenModel screen;
    int cursorRow;
    int cursorColumn;
};

Expected expectedScreen(const std::string& prompt, const LineEditor& editor, bool deferredWrap) {
    ScreenModel screen(editor.shown.columns, 40, deferredWrap);
    screen.write(prompt);
    Expected expected{screen, -1, -1};
    for (size_t at = 0; at < editor.text.size();) {
        const size_t length = characterLength(std::string_view(editor.text).substr(at), editor.utf8);
        const std::string character = editor.text.substr(at, length);
        const std::string drawn = drawnText(character, editor.utf8, editor.c1);
        const bool visible = drawn != character;
        if (visible) {
            // A control shows as ASCII, one piece that never splits across rows.
            const int room = expected.screen.wrapPending() ? 0 : editor.shown.columns - expected.screen.cursorColumn();
            if (room < static_cast<int>(drawn.size())) expected.screen.write(std::string(static_cast<size_t>(room), ' '));
            expected.screen.write(drawn.substr(0, 1));
        } else {
            expected.screen.write(character);
        }
        if (at == editor.cursor) {
            expected.cursorRow = expected.screen.lastDrawnRow();
            expected.cursorColumn = expected.screen.lastDrawnColumn();
        }
        if (visible) expected.screen.write(drawn.substr(1));
        at += length;
    }
    if (editor.cursor == editor.text.size()) {
        const bool pending = expected.screen.wrapPending();
        expected.cursorRow = expected.screen.cursorRow() + (pending ? 1 : 0);
        expected.cursorColumn = pending ? 0 : expected.screen.cursorColumn();
    }
    return expected;
}

}  // namespace

namespace {

void expectScreensAlike(const ScreenModel& screen, const Expected& expected, const std::string& what) {
    for (int row = 0; row < 40; ++row) ASSERT_EQ(screen.row(row), expected.screen.row(row)) << what << " row " << row;
    ASSERT_EQ(screen.cursorRow(), expected.cursorRow) << what;
    ASSERT_EQ(screen.cursorColumn(), expected.cursorColumn) << what;
}

// A prompt on the screen and an editor started after it.
struct Session {
    Session(const std::string& promptText, int columns, bool utf8, bool deferredWrap,
            History earlier = {})
        : prompt(promptText), screen(columns, 40, deferredWrap), deferred(deferredWrap), history(std::move(earlier)) {
        editor.utf8 = utf8;
        editor.c1 = utf8 ? C1Controls::Utf8 : C1Controls::None;
        screen.write(prompt);
        screen.write(startLine(editor, history, columns, pointAfterOutput(prompt, utf8, columns).column));
    }
    void type(const std::string& key) {
        typeInto(editor, history, key);
        screen.write(refresh(editor));
    }
    void expectShown(const std::string& what) const {
        expectScreensAlike(screen, expectedScreen(prompt, editor, deferred), what);
    }

    std::string prompt;
    ScreenModel screen;
    bool deferred;
    History history;
    LineEditor editor;
};

const std::string kRandomKeys[] = {
    "a", "b", " ", "\xc3\xa9", "\xe6\x97\xa5", "\t", "\x1b[D", "\x1b[C", "\x01", "\x05",
    "\x7f", "\x1b[3~", "\x15", "\x0b", "\x17", "xyzxyzxyz", kMarkedE, kFamily, kThumbsUpTanned,
    kGermanFlag, kRedHeart, kHangulSyllable, "\x1b[1;5D", "\x1b" "f", "\x1b" "d", "\x14", "\x19", "\x1f",
    "\xc2\x9b",  // U+009B, drawn as <U+009B>: last, since a row narrower than that cannot hold it
};
constexpr int kWidestDrawn = 8;

// The random keys of this build: without utf8proc none that terminals draw
// as one character of several code points, which such a build lays out apart.
std::vector<std::string> randomKeys() {
    const std::string clusters[] = {kMarkedE, kFamily, kThumbsUpTanned, kGermanFlag, kRedHeart, kHangulSyllable};
    std::vector<std::string> keys;
    for (const std::string& key : kRandomKeys)
        if (BREVLIN_UTF8PROC || std::find(std::begin(clusters), std::end(clusters), key) == std::end(clusters))
            keys.push_back(key);
    return keys;
}

}  // namespace

TEST(LineEditorScreen, TheScreenShowsThePromptAndTheTextAfterEveryKey) {
    // Prompts that end mid-row, at the window's edge, past several rows, and
    // a window too narrow for a wide character at its end.
    const struct {
        std::string prompt;
        int columns;
    } prompts[] = {{"Name: ", 12}, {"0123456789AB", 12}, {std::string(30, '-') + "Q: ", 12}, {"", 12}, {"abcd", 5}};
    const std::vector<std::string> randomKeysHere = randomKeys();
    std::mt19937 random(11);
    for (const auto& p : prompts) {
        for (const bool deferredWrap : {true, false}) {
            for (int run = 0; run < 40; ++run) {
                Session session(p.prompt, p.columns, true, deferredWrap);
                const size_t keys = randomKeysHere.size() - (p.columns < kWidestDrawn ? 1 : 0);
                std::string typed;
                for (int k = 0; k < 40; ++k) {
                    const std::string& key = randomKeysHere[random() % keys];
                    typed += key;
                    session.type(key);
                    session.expectShown(testing::PrintToString(p.prompt + " | " + typed));
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST(LineEditorScreen, CharactersOfSeveralCodePointsTakeTheColumnsTerminalsGiveThem) {
    if (!BREVLIN_UTF8PROC) GTEST_SKIP() << "built without utf8proc: every code point is a character";
    const struct {
        const std::string& character;
        int columns;
    } cases[] = {
        {kMarkedE, 1}, {kFamily, 2}, {kThumbsUpTanned, 2}, {kGermanFlag, 2}, {kRedHeart, 2},
        {kHangulSyllable, 2}, {"\xe6\x97\xa5", 2},
    };
    for (const auto& c : cases) {
        const std::string what = testing::PrintToString(c.character);
        Session alone("", 12, true, true);
        alone.type(c.character);
        EXPECT_EQ(alone.screen.cursorColumn(), c.columns) << what;
        // Before, at and past the row's end; then moved over and removed.
        for (int before = 8; before <= 13; ++before) {
            for (const bool deferredWrap : {true, false}) {
                Session session("Q: ", 12, true, deferredWrap);
                for (const std::string& key : {std::string(static_cast<size_t>(before), 'x') + c.character + "y",
                                              std::string(kLeft), std::string(kLeft), std::string("\x05\x1b[D\x7f"),
                                              c.character, std::string("\x01\x1b[C\x1b[C\x1b[3~")}) {
                    session.type(key);
                    session.expectShown(what + " after " + std::to_string(before) + " " + testing::PrintToString(key));
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

TEST(LineEditorScreen, AMarkTypedAfterItsLetterRedrawsTheLetterWhereItIs) {
    if (!BREVLIN_UTF8PROC) GTEST_SKIP() << "built without utf8proc: a mark is a character of its own";
    for (int before = 6; before <= 22; ++before) {
        for (const bool deferredWrap : {true, false}) {
            Session session("Q: ", 12, true, deferredWrap);
            for (const std::string& key : {std::string(static_cast<size_t>(before), 'x') + "\xe6\x97\xa5" "e",
                                          std::string("\xcc\x81"), std::string("\xcc\xa3"), std::string("y"),
                                          std::string("\xf0\x9f\x91\x8d"), std::string("\xf0\x9f\x8f\xbd")}) {
                session.type(key);
                session.expectShown(std::to_string(before) + " " + testing::PrintToString(key));
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST(LineEditorScreen, ALineLongerThanTheWindow) {
    for (const bool deferredWrap : {true, false}) {
        Session session("What is the definition of Portugal: ", 20, true, deferredWrap);
        for (const std::string& key : {std::string(75, 'x'), std::string("\x01"), std::string("\x1b[C\x1b[C\x1b[3~"),
                                      std::string("\x05"), std::string("\x15")}) {
            session.type(key);
            session.expectShown(testing::PrintToString(key));
        }
    }
}

TEST(LineEditorScreen, RecalledLinesOfOtherLengthsReplaceWhatIsShown) {
    for (const bool deferredWrap : {true, false}) {
        Session session("Q: ", 12, true, deferredWrap, {"a line that wraps twice or more", "short"});
        for (const char* key : {"typed", kUp, kUp, kDown, kDown}) {
            session.type(key);
            session.expectShown(testing::PrintToString(key));
        }
    }
}

TEST(LineEditorScreen, FinishingPutsTheCursorOnTheRowAfterTheLine) {
    const struct {
        std::string prompt;
        std::string typed;
        int columns;
    } cases[] = {
        {"Name: ", "abc", 12},         {"Name: ", "abcdef", 12}, {"Name: ", "", 12}, {"0123456789AB", "", 12},
        {"Name: ", "abcdefghijklmnopq", 12}, {"Name: ", "abc\x01", 12},
    };
    for (const auto& c : cases) {
        for (const bool deferredWrap : {true, false}) {
            Session session(c.prompt, c.columns, true, deferredWrap);
            session.type(c.typed);
            session.screen.write(asSentToTerminal(finishLine(session.editor, session.history)) + "NEXT");
            // The line, then the next output at the start of the row after
            // it: never a blank row between.
            ScreenModel expected(c.columns, 40, deferredWrap);
            std::string line = c.typed;
            if (!line.empty() && line.back() == '\x01') line.pop_back();
            expected.write(c.prompt + line);
            const bool atRowStart = expected.cursorColumn() == 0 && !(c.prompt + line).empty();
            if (expected.wrapPending() || !atRowStart) expected.write("\r\n");
            expected.write("NEXT");
            for (int row = 0; row < 10; ++row) EXPECT_EQ(session.screen.row(row), expected.row(row)) << c.typed;
            EXPECT_EQ(session.screen.cursorRow(), expected.cursorRow()) << c.typed;
        }
    }
}

TEST(LineEditorScreen, DrawnAgainAfterThePromptIsWrittenAnew) {
    Session session("Name: ", 12, true, true);
    session.type("abc\xe6\x97\xa5" "defgh\x1b[D\x1b[D");
    ScreenModel fresh(12, 40, true);
    fresh.write("Name: ");
    fresh.write(drawAgain(session.editor, 12, 6));
    expectScreensAlike(fresh, expectedScreen("Name: ", session.editor, true), "drawn again");
}

TEST(LineEditorScreen, AfterAResizeTheCursorGoesBackToThePromptsFirstRow) {
    const struct {
        std::string typed;
        int columns;
        int startColumn;
        int promptRows;
        std::string written;
    } cases[] = {
        {"abc", 80, 6, 0, "\r\x1b[J"},
        {std::string(50, 'x'), 40, 6, 0, "\x1b[1A\r\x1b[J"},
        {std::string(50, 'x'), 40, 6, 5, "\x1b[6A\r\x1b[J"},
        {std::string(50, 'x') + "\x01", 40, 6, 2, "\x1b[2A\r\x1b[J"},
        {"", 40, 0, 3, "\x1b[3A\x1b[J"},
    };
    for (const auto& c : cases) {
        LineEditor editor;
        startLine(editor, History(), 80, 6);
        typeInto(editor, c.typed);
        refresh(editor);
        EXPECT_EQ(eraseAfterResize(editor, c.columns, c.startColumn, c.promptRows), c.written) << c.typed;
    }
}

namespace {

// The rows of a screen in rows of 80 columns, each folded onto rows of a
// narrower window: a row before the last takes all of its window rows.
std::vector<std::string> foldedRows(const ScreenModel& rows80, int lastRow, int window) {
    std::vector<std::string> rows;
    for (int row = 0; row <= lastRow; ++row) {
        std::string text = rows80.row(row);
        if (row < lastRow) text.resize(80, ' ');
        for (size_t part = 0; part == 0 || part < text.size(); part += static_cast<size_t>(window)) {
            std::string piece = text.substr(std::min(part, text.size()), static_cast<size_t>(window));
            piece.erase(piece.find_last_not_of(' ') + 1);
            rows.push_back(piece);
        }
    }
    return rows;
}

}  // namespace

TEST(LineEditorScreen, InANarrowerWindowEachRowOf80IsFolded) {
    const std::string keys[] = {"a", "b", " ", "\x1b[D", "\x1b[C", "\x01", "\x05", "\x7f", "\x1b[3~",
                                "\x15", "\x0b", "\x17", "xyzxyzxyzxyzxyzxyzxyzxyz", kUp, kDown};
    const struct {
        std::string prompt;
        int window;
        bool deferredWrap;
    } cases[] = {
        {"What is the definition of Portugal: ", 50, true},
        {"What is the definition of Portugal: ", 50, false},
        {"What is the definition of Portugal: ", 30, true},
        {"What is the definition of Portugal: ", 30, false},
        {std::string(50, '-'), 50, true},  // the prompt ends at the window's edge
        {std::string(80, '-'), 30, true},  // the prompt fills its row of 80
        {"Q: ", 40, true},                 // rows of 80 end at the window's edge
    };
    std::mt19937 random(5);
    for (const auto& c : cases) {
        for (int run = 0; run < 20; ++run) {
            LineEditor editor;
            editor.shown.window = c.window;
            const History history = {std::string(170, 'h'), "short"};
            ScreenModel screen(c.window, 40, c.deferredWrap);
            ConsoleRows consoleRows;
            screen.write(withRowBreaks(consoleRows, c.prompt, true, "\r\n"));
            // A prompt of a full row leaves the row for the text to start.
            const ScreenPoint promptEnd = pointAfterOutput(c.prompt, true, 80);
            screen.write(startLine(editor, history, 80, promptEnd.row > 0 ? 0 : promptEnd.column));
            const std::string shownPrompt = promptEnd.row > 0 ? std::string() : c.prompt;
            std::string typed;
            for (int k = 0; k < 30; ++k) {
                const std::string& key = keys[random() % std::size(keys)];
                typed += key;
                typeInto(editor, history, key);
                screen.write(refresh(editor));
                const Expected rows80 = expectedScreen(shownPrompt, editor, true);
                const int lastRow = std::max(rows80.cursorRow, rows80.screen.cursorRow());
                const std::vector<std::string> expected = foldedRows(rows80.screen, lastRow, c.window);
                const int promptRows = promptEnd.row > 0 ? 80 / c.window + (80 % c.window > 0) : 0;
                const std::string what = testing::PrintToString(c.prompt + " | " + typed) + " at " +
                                         std::to_string(c.window);
                for (size_t row = 0; row < expected.size(); ++row)
                    ASSERT_EQ(screen.row(promptRows + static_cast<int>(row)), expected[row]) << what << " row " << row;
                ASSERT_EQ(screen.row(promptRows + static_cast<int>(expected.size())), "") << what;
                const int perRow = (80 + c.window - 1) / c.window;
                ASSERT_EQ(screen.cursorRow(), promptRows + rows80.cursorRow * perRow + rows80.cursorColumn / c.window)
                    << what;
                ASSERT_EQ(screen.cursorColumn(), rows80.cursorColumn % c.window) << what;
            }
        }
    }
}

TEST(LineEditorScreen, FinishedInANarrowerWindowTheNextOutputStartsTheRowAfter) {
    const struct {
        const char* what;
        size_t typed;
        int window;
        int nextRow;
    } cases[] = {
        {"mid-row", 10, 50, 1},
        {"at the window's edge inside the row", 47, 50, 1},
        {"the row of 80 filled", 77, 50, 2},
        {"into the next row", 90, 50, 3},
        {"empty", 0, 30, 1},
        {"at the first edge", 27, 30, 1},
        {"at the second edge", 57, 30, 2},
        {"the row of 80 filled, exactly two rows", 77, 40, 2},
    };
    for (const auto& c : cases) {
        for (const bool deferredWrap : {true, false}) {
            LineEditor editor;
            editor.shown.window = c.window;
            History history;
            ScreenModel screen(c.window, 40, deferredWrap);
            screen.write("Q: " + startLine(editor, history, 80, 3));
            typeInto(editor, std::string(c.typed, 'x'));
            screen.write(refresh(editor));
            screen.write(asSentToTerminal(finishLine(editor, history)) + "NEXT");
            EXPECT_EQ(screen.row(c.nextRow), "NEXT") << c.what << (deferredWrap ? "" : ", wrapping at once");
            EXPECT_EQ(screen.cursorRow(), c.nextRow) << c.what << (deferredWrap ? "" : ", wrapping at once");
        }
    }
}

TEST(LineEditorScreen, InANarrowerWindowAWideCharacterAtItsEdgeStartsTheWindowsNextRow) {
    const std::string wide = "\xe6\x97\xa5";
    const struct {
        const char* keys;  // after "Q: " and 46 x, which end at column 49 of 50
        std::string row0;
        std::string row1;
        int cursorRow;
        int cursorColumn;
    } cases[] = {
        {"", std::string(46, 'x').insert(0, "Q: "), wide + "y", 1, 3},
        {"\x1b[D\x1b[D", std::string(46, 'x').insert(0, "Q: "), wide + "y", 1, 0},
        // One x fewer: the wide character fits the window's row again.
        {"\x1b[D\x1b[D\x7f", std::string(45, 'x').insert(0, "Q: ") + wide, "y", 0, 48},
        {"\x01\x1b[3~", std::string(45, 'x').insert(0, "Q: ") + wide, "y", 0, 3},
    };
    for (const auto& c : cases) {
        for (const bool deferredWrap : {true, false}) {
            LineEditor editor;
            editor.utf8 = true;
            editor.shown.window = 50;
            ScreenModel screen(50, 10, deferredWrap);
            screen.write("Q: " + startLine(editor, History(), 80, 3));
            typeInto(editor, std::string(46, 'x') + wide + "y");
            screen.write(refresh(editor));
            typeInto(editor, c.keys);
            screen.write(refresh(editor));
            const std::string what = testing::PrintToString(c.keys) + (deferredWrap ? "" : ", wrapping at once");
            EXPECT_EQ(screen.row(0), c.row0) << what;
            EXPECT_EQ(screen.row(1), c.row1) << what;
            EXPECT_EQ(screen.cursorRow(), c.cursorRow) << what;
            EXPECT_EQ(screen.cursorColumn(), c.cursorColumn) << what;
        }
    }
}

TEST(LineEditorKeys, RecallKeepsAtMost64KibOfLinesTheOldestGoingFirst) {
    const std::string a(30000, 'a'), b(30000, 'b'), c3(30000, 'c'), huge(70000, 'h');
    const struct {
        std::vector<std::string> entered;
        std::vector<std::string> kept;
    } cases[] = {
        {{a, b}, {a, b}},
        {{a, b, c3}, {b, c3}},
        {{a, huge}, {}},
        {{huge, "x"}, {"x"}},
    };
    for (const auto& c : cases) {
        LineEditor editor = editorFor(true);
        History history;
        for (const std::string& line : c.entered) enterLine(editor, history, line);
        EXPECT_EQ(history, c.kept) << c.entered.size() << " lines";
    }
}

// Where the terminal holds its wrap, a typed line past the row's end is
// broken by the editor itself, never held as one wrapped line, whatever the
// editing that rewrites it.
TEST(LineEditorScreen, WhereTheTerminalHoldsItsWrapFullRowsAreBrokenNotWrapped) {
    const std::string prompt(70, '>');
    const struct {
        const char* what;
        std::string keys;
        std::string text;
    } cases[] = {
        {"typed past the row", std::string(20, 'x'), std::string(20, 'x')},
        {"filling the row exactly", std::string(10, 'x'), std::string(10, 'x')},
        {"inserted at the start", std::string(15, 'x') + kHome + "!", "!" + std::string(15, 'x')},
        {"shortened again", std::string(15, 'x') + "\x7f\x7f\x7f\x7f\x7f\x7f", std::string(9, 'x')},
        {"recalled whole after Ctrl-U", std::string(12, 'y') + "\x15" + std::string(11, 'z'), std::string(11, 'z')},
    };
    for (const auto& c : cases) {
        LineEditor editor;
        editor.utf8 = true;
        editor.breaksFullRows = true;
        ScreenModel screen(80, 10, true);
        screen.write(prompt);
        screen.write(startLine(editor, History(), 80, 70));
        typeInto(editor, c.keys);
        screen.write(asSentToTerminal(refresh(editor)));
        const std::string shown = prompt + c.text;
        EXPECT_EQ(screen.row(0), shown.substr(0, 80)) << c.what;
        EXPECT_EQ(screen.row(1), shown.size() > 80 ? shown.substr(80) : "") << c.what;
        EXPECT_FALSE(screen.wrappedIntoNext(0)) << c.what;
    }
}
