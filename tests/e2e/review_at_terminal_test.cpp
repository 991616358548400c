// brevlin-review at a (pseudo-)terminal: answers typed on Brevlin's line
// editor, the rating keys, Brevlin's colours, every ending putting the
// terminal back, and the statistics drawn for the eye.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

#include "harness.h"
#include "terminal_session.h"

namespace {

// The key line of a new card, its judged rating in brackets.
const std::string kGoodKeys = "Rate it yourself: 1 Again 1m  2 Hard 6m  [3 Good 10m]  4 Easy 8d\r\n" + kKeyPrompt;
const std::string kHardKeys = "Rate it yourself: 1 Again 1m  [2 Hard 6m]  3 Good 10m  4 Easy 8d\r\n" + kKeyPrompt;
const std::string kAgainKeys = "Rate it yourself: [1 Again 1m]  2 Hard 6m  3 Good 10m  4 Easy 8d\r\n" + kKeyPrompt;
// brevlin-review's own colours: the verdicts' bands and the texts on the window.
const std::string kRightBand = "\x1b[30;42m";
const std::string kNearMissBand = "\x1b[30;43m";
const std::string kWrongBand = "\x1b[97;41m";
const std::string kMarked = "\x1b[31;107m";
const std::string kKeyLine = "\x1b[34;107m";
const std::string kBlock = "\xE2\x96\x88";

// brevlin-review on a database in the session's folder; clock set, for
// those that read it, to a fixed noon.
std::string reviewCommand(const std::string& arguments, bool fixedClock = true) {
    return std::string(fixedClock ? "env TZ=UTC faketime '2026-12-14 12:00:00' " : "") + BREVLIN_REVIEW_PATH +
           " --database reviews.sqlite3 --no-fuzz " + arguments;
}

SessionOptions reviewing(const std::string& arguments, bool fixedClock = true) {
    SessionOptions options;
    options.command = reviewCommand(arguments, fixedClock);
    return options;
}

std::string sql(const Sandbox& sandbox, const std::string& query) {
    return runProgram({"sqlite3", "reviews.sqlite3", query}, sandbox.folder()).output;
}

const char kPets[] = "cat|Katze\nhorse|Pferdchen";

std::string repeatedText(size_t times, const std::string& piece) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Each verdict in a band of its own, green, yellow or red; the key line in
// blue: every text reads 4.5:1 or more on what it is written on.
TEST_F(AtATerminal, ReviewAnswersEditedRatedAndShownInReadableColours) {
    sandbox.writeList("pets", kPets);
    TerminalSession session(sandbox.folder(), reviewing("--ask definitions pets"));
    ASSERT_TRUE(session.waitFor(kCategory + kRowBreak + band("Due 0  New 2  Learning 0") + kNormal));
    ASSERT_TRUE(session.waitFor(kInput + "\r\nWhat is the definition of cat: "));
    EXPECT_TRUE(editing(session));
    // A slip taken back, then a letter put in the middle: "Katze".
    session.type("KX\x7f" "aze" + kLeft + kLeft + "t\r");
    EXPECT_TRUE(session.waitFor(kRightBand + band("That's correct!") + kNormal));
    EXPECT_TRUE(session.waitFor(kNotification + "\r\nNext: in 10 minutes\r\n"));
    ASSERT_TRUE(session.waitFor(kKeyLine + kGoodKeys));
    session.type("1");  // Again, whatever the verdict
    EXPECT_TRUE(session.waitFor(kNotification + "\r\nNext: in 1 minute\r\n"));

    ASSERT_TRUE(session.waitFor(band("Due 0  New 1  Learning 1")));
    ASSERT_TRUE(session.waitFor("What is the definition of horse: "));
    session.type("Pferchen\r");
    EXPECT_TRUE(session.waitFor(kNearMissBand + band("Almost! Counted as hard.") + kNormal));
    EXPECT_TRUE(session.waitFor("\r\nThe correct answer was Pfer" + kMarked + "[d]" + kNormal + "chen\r\n"));
    ASSERT_TRUE(session.waitFor(kHardKeys));
    session.type("x");  // any other key keeps the verdict

    // Only learning cards are left, the card rated Again not due for a
    // minute yet: the session says so, and Enter ends it.
    ASSERT_TRUE(session.waitFor(band("Due 0  New 0  Learning 2")));
    ASSERT_TRUE(session.waitFor(kKeyLine));
    ASSERT_TRUE(session.waitFor("\rNext card in "));
    ASSERT_TRUE(session.waitFor(" seconds; Enter ends the session"));
    session.type("\r");
    ASSERT_TRUE(session.waitFor("Reviewed 2 cards, 2 of them new; right the first time: 0."));
    expectExitedCleanly(session);
    EXPECT_TRUE(session.modesAsAtStart());
    // The screens end before the summary, which stays on the shell's screen
    // and tells the cards to come.
    const std::string& out = session.output();
    const size_t restored = out.rfind(kRestore);
    ASSERT_NE(restored, std::string::npos);
    EXPECT_EQ(out.substr(restored + kRestore.size()),
              "\r\nReviewed 2 cards, 2 of them new; right the first time: 0.\r\nDue tomorrow: 0; in the next 7 "
              "days: 0.\r\nStill learning: 2 cards, the first due again in 1 minute.\r\n");
    EXPECT_EQ(sql(sandbox, "SELECT rating FROM reviews ORDER BY id"), "1\n2\n");
}

// Judged in its list as a learner types: one meaning of several, with the
// others shown; the word asked typed back, asked again; another record's
// answer named; an added letter marked in what was typed.
TEST_F(AtATerminal, ReviewJudgesInTheList) {
    sandbox.writeList("german", "ich|I, me\nFu\xC3\x9F|foot; paw; arm (of an octopus, squid, etc.)\nMaus|mouse\nHaus|house");
    TerminalSession session(sandbox.folder(), reviewing("--ask definitions german"));
    ASSERT_TRUE(session.waitFor("What is the definition of ich: "));
    session.type("me\r");
    EXPECT_TRUE(session.waitFor(kRightBand + band("That's correct!") + kNormal));
    EXPECT_TRUE(session.waitFor("Also: I, me\r\n"));
    ASSERT_TRUE(session.waitFor(kGoodKeys));
    session.type("x");
    ASSERT_TRUE(session.waitFor("What is the definition of Fu\xC3\x9F: "));
    session.type("arm\r");
    EXPECT_TRUE(session.waitFor("Also: foot; paw; arm (of an octopus, squid, etc.)\r\n"));
    ASSERT_TRUE(session.waitFor(kGoodKeys));
    session.type("x");
    ASSERT_TRUE(session.waitFor("What is the definition of Maus: "));
    session.type("maus\r");
    EXPECT_TRUE(session.waitFor(kMessage + "That is the word asked: type its definition.\r\n" + kInput +
                                "What is the definition of Maus: "));
    session.type("house\r");
    EXPECT_TRUE(session.waitFor(kWrongBand + band("Sorry, that's wrong!") + kNormal));
    EXPECT_TRUE(session.waitFor("\r\nThe correct answer was mouse\r\nThat is the definition of Haus.\r\n"));
    ASSERT_TRUE(session.waitFor(kAgainKeys));
    session.type("3");
    EXPECT_TRUE(session.waitFor(kNotification + "\r\nNext: in 10 minutes\r\n"));
    ASSERT_TRUE(session.waitFor("What is the definition of Haus: "));
    session.type("houses\r");
    EXPECT_TRUE(session.waitFor(kNearMissBand + band("Almost! Counted as hard.") + kNormal));
    EXPECT_TRUE(session.waitFor("\r\nThe correct answer was house\r\nYou typed house" + kMarked + "[s]" + kNormal +
                                "\r\n"));
    ASSERT_TRUE(session.waitFor(kHardKeys));
    session.type("x");
    // Only learning cards are left: Enter ends the wait for the first.
    ASSERT_TRUE(session.waitFor("; Enter ends the session"));
    session.type("\r");
    ASSERT_TRUE(session.waitFor("Reviewed 4 cards, 4 of them new; right the first time: 3."));
    expectExitedCleanly(session);
    EXPECT_EQ(sql(sandbox, "SELECT c.shown, r.rating FROM reviews r JOIN cards c ON c.id = r.card ORDER BY r.id"),
              "ich|3\nFu\xC3\x9F|3\nMaus|3\nHaus|2\n");
}

// Types an answer and, once the key after the verdict is asked for, a key
// that keeps the verdict.
void answer(TerminalSession& session, const std::string& typed) {
    session.type(typed + "\r");
    ASSERT_TRUE(session.waitFor(kKeyPrompt));
    session.type(" ");
}

// A card answered wrong waits for its step of a minute: the time left
// counts down, and the card is asked once it is due, not before; any key
// ends the wait and the session. The clock runs twenty times as fast.
TEST_F(AtATerminal, ReviewWaitsForALearningCardsStepCountingDown) {
    sandbox.writeList("pets", kPets);
    SessionOptions options;
    options.command = "env TZ=UTC faketime -f '@2026-12-14 12:00:00 x20' " + std::string(BREVLIN_REVIEW_PATH) +
                      " --database reviews.sqlite3 --no-fuzz --ask definitions pets";
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    answer(session, "x");
    EXPECT_NE(session.output().find(kWrongBand + band("Sorry, that's wrong!") + kNormal), std::string::npos);
    ASSERT_TRUE(session.waitFor("What is the definition of horse: "));
    answer(session, "Pferdchen");
    const size_t waiting = session.mark();
    ASSERT_TRUE(session.waitFor("What is the definition of cat: ", 20000));
    // Counted down, each figure shown once, in seconds in the last minute,
    // down to the last few (a busy machine may sleep past one or two).
    const std::string countdown = session.output().substr(waiting, session.mark() - waiting);
    int shown = 0, last = 61;
    for (size_t at = countdown.find("\rNext card in "); at != std::string::npos;
         at = countdown.find("\rNext card in ", at + 1)) {
        size_t digits = 0;
        const int figure = std::stoi(countdown.substr(at + 14), &digits);
        const int seconds = countdown.compare(at + 14 + digits, 7, " minute") == 0 ? figure * 60 : figure;
        EXPECT_LT(seconds, last) << countdown;
        last = seconds;
        ++shown;
    }
    EXPECT_GE(shown, 3) << countdown;
    EXPECT_LE(last, 3) << countdown;
    EXPECT_NE(countdown.find(" seconds; Enter ends the session"), std::string::npos) << countdown;
    answer(session, "Katze");
    ASSERT_TRUE(session.waitFor(" minutes; Enter ends the session"));
    session.type("q");
    ASSERT_TRUE(session.waitFor("Still learning: 2 cards, the first due again in "));
    expectExitedCleanly(session);
    // Asked again a minute after the wrong answer, at the earliest (a step
    // is counted from the second the answer was given).
    EXPECT_EQ(sql(sandbox, "SELECT r2.rating, r2.reviewed_at - r1.reviewed_at >= 59000 FROM reviews r1 JOIN reviews r2 "
                           "ON r1.card = r2.card AND r2.id > r1.id"),
              "3|1\n");
}

// With NO_COLOR the verdicts are told by their words alone: no colour is
// sent, and the screens are cleared as ever.
TEST_F(AtATerminal, ReviewWithNoColorTellsTheVerdictsByTheirWords) {
    sandbox.writeList("pets", kPets);
    SessionOptions options = reviewing("--ask definitions pets");
    options.noColor = true;
    TerminalSession session(sandbox.folder(), options);
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    answer(session, "Kater");
    ASSERT_TRUE(session.waitFor("What is the definition of horse: "));
    answer(session, "Pferchen");
    ASSERT_TRUE(session.waitFor("; Enter ends the session"));
    session.type("\r");
    expectExitedCleanly(session);
    const std::string& out = session.output();
    EXPECT_NE(out.find(band("Sorry, that's wrong!")), std::string::npos);
    EXPECT_NE(out.find(band("Almost! Counted as hard.")), std::string::npos);
    EXPECT_NE(out.find("The correct answer was Pfer[d]chen"), std::string::npos);
    EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[[0-9;]*m"))) << "a colour sent";
    EXPECT_NE(out.find(kClearing), std::string::npos);
}

// A card forgotten as often as --leech-after says: the line saying it is set
// aside comes with the verdict, before the keys that could still make it no
// lapse.
TEST_F(AtATerminal, ReviewALeechSetAsideIsSaidAtItsAnswer) {
    sandbox.writeList("pets", kPets);
    const auto at = [](const std::string& time) {
        SessionOptions options;
        options.command = "env TZ=UTC faketime '" + time + "' " + std::string(BREVLIN_REVIEW_PATH) +
                          " --database reviews.sqlite3 --no-fuzz --new 1 --ask definitions --leech-after 1 pets";
        return options;
    };
    {
        TerminalSession session(sandbox.folder(), at("2026-12-14 12:00:00"));
        ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
        session.type("Katze\r");
        ASSERT_TRUE(session.waitFor(kGoodKeys));
        session.type("4");  // Easy: in review, for 8 days
        expectExitedCleanly(session);
    }
    TerminalSession session(sandbox.folder(), at("2026-12-22 12:00:00"));
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    session.type("Hund\r");
    EXPECT_TRUE(session.waitFor(kNotification + "Forgotten 1 time: a leech, set aside unless rated otherwise; "
                                                "see --leeches.\r\n"))
        << session.output();
    ASSERT_TRUE(session.waitFor("Rate it yourself: [1 Again "));
    session.type("x");
    // The day's new card comes next.
    ASSERT_TRUE(session.waitFor("What is the definition of horse: "));
    session.type("\x04");
    ASSERT_TRUE(session.waitFor("Reviewed 1 card, 0 of them new; right the first time: 0."));
    expectExitedCleanly(session);
    EXPECT_EQ(sql(sandbox, "SELECT lapses FROM cards"), "1\n");
    EXPECT_EQ(sql(sandbox, "SELECT typed FROM reviews ORDER BY id"), "Katze\nHund\n");
}

// Ctrl-C while an answer is typed: the answers before it are kept, the one
// being typed is not, and the terminal is as it was.
TEST_F(AtATerminal, ReviewEndedByCtrlCKeepsEveryAnswerGivenAndPutsTheTerminalBack) {
    sandbox.writeList("pets", kPets);
    TerminalSession session(sandbox.folder(), reviewing("--ask definitions pets", false));
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    session.type("Katze\r");
    ASSERT_TRUE(session.waitFor(kGoodKeys));
    session.type("3");
    ASSERT_TRUE(session.waitFor("What is the definition of horse: "));
    session.type("Pferd");
    ASSERT_TRUE(session.waitFor("Pferd"));
    session.type("\x03");
    expectEndedBySignal(session, SIGINT);
    EXPECT_TRUE(session.modesAsAtStart());
    const std::string& out = session.output();
    ASSERT_GE(out.size(), kRestore.size() + 2);
    EXPECT_EQ(out.substr(out.size() - kRestore.size() - 2), "\r\n" + kRestore);
    EXPECT_EQ(sql(sandbox, "SELECT c.shown, r.rating FROM reviews r JOIN cards c ON c.id = r.card"), "cat|3\n");
}

// The charts are for whoever reads the output: drawn when it is a terminal,
// wherever input comes from; a plain table when it is not.
TEST_F(AtATerminal, ReviewStatsDrawChartsOnlyWhenTheOutputIsATerminal) {
    sandbox.writeList("pets", kPets);
    ASSERT_EQ(std::system(("cd '" + sandbox.folder() + "' && printf 'Katze\\n\\n' | " +
                           reviewCommand("--ask definitions pets") + " > /dev/null")
                              .c_str()),
              0);
    // Today, 2026-12-14, is a Monday: the last column of the calendar's first row.
    const struct {
        const char* name;
        std::string command;
        bool outputPiped;
        std::string locale;
        std::string today;  // today's answers
    } cases[] = {
        {"at a terminal", reviewCommand("--stats pets"), false, "C.UTF-8",
         "  Mon " + repeatedText(52, "\xC2\xB7") + kBlock + "\r\n"},
        {"input redirected", reviewCommand("--stats pets") + " < /dev/null", false, "C.UTF-8",
         "  Mon " + repeatedText(52, "\xC2\xB7") + kBlock + "\r\n"},
        {"without UTF-8", reviewCommand("--stats pets"), false, "en_US.ISO-8859-1",
         "  Mon " + repeatedText(52, ".") + "#\r\n"},
        {"output piped", reviewCommand("--stats pets"), true, "C.UTF-8", "\n  2026-12-14  1 answer, 0 min "},
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.command = c.command;
        options.outputPiped = c.outputPiped;
        options.locale = c.locale;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor("Daily load:")) << c.name;
        expectExitedCleanly(session);
        const std::string& out = session.output();
        EXPECT_NE(out.find("Cards: new 3, learning 1, relearning 0, young 0, mature 0"), std::string::npos)
            << c.name << out;
        EXPECT_NE(out.find(c.today), std::string::npos) << c.name << out;
    }
}

// Names from outside reach the terminal with their control bytes shown, not
// obeyed: a list or a database named to retitle the window or clear it.
TEST_F(AtATerminal, ReviewMessagesShowControlBytesInNames) {
    sandbox.writeFile("notes/bad\x1b]2;owned\x07.txt", "a|b\n");
    for (const std::string arguments :
         {"--database reviews.sqlite3 'notes/bad\x1b]2;owned\x07.txt'", "--database 'none\x1b[2J/r.sqlite3' --stats"}) {
        SessionOptions options;
        // The default database in the sandbox, never the user's own.
        options.command = "env XDG_STATE_HOME='" + sandbox.folder() + "/state' " + BREVLIN_REVIEW_PATH + " " + arguments;
        TerminalSession session(sandbox.folder(), options);
        EXPECT_TRUE(session.waitFor("^[")) << arguments << ": " << session.output();
        session.wait();
        EXPECT_EQ(session.output().find("\x1b]2;"), std::string::npos) << arguments;
        EXPECT_EQ(session.output().find("\x1b[2J"), std::string::npos) << arguments;
    }
}

}  // namespace
