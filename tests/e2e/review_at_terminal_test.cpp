// brevlin-review at a (pseudo-)terminal: answers typed on Brevlin's line
// editor, the rating keys, Brevlin's colours, every ending putting the
// terminal back, and the statistics drawn for the eye.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "harness.h"
#include "terminal_session.h"

namespace {

const std::string kRateKeys = "Rate it yourself: 1 Again  2 Hard  3 Good  4 Easy\r\n" + kKeyPrompt;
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

TEST_F(AtATerminal, ReviewAnswersEditedRatedAndShownInBrevlinsColours) {
    sandbox.writeList("pets", kPets);
    TerminalSession session(sandbox.folder(), reviewing("--ask definitions pets"));
    ASSERT_TRUE(session.waitFor(kCategory + kRowBreak + band("Due 0  New 2  Learning 0") + kNormal));
    ASSERT_TRUE(session.waitFor(kInput + "\r\nWhat is the definition of cat: "));
    EXPECT_TRUE(editing(session));
    // A slip taken back, then a letter put in the middle: "Katze".
    session.type("KX\x7f" "aze" + kLeft + kLeft + "t\r");
    EXPECT_TRUE(session.waitFor(kMessage + band("That's correct!") + kNormal));
    EXPECT_TRUE(session.waitFor(kNotification + "\r\nNext: in 10 minutes\r\n"));
    ASSERT_TRUE(session.waitFor(kSystem + kRateKeys));
    session.type("1");  // Again, whatever the verdict

    ASSERT_TRUE(session.waitFor(band("Due 0  New 1  Learning 1")));
    ASSERT_TRUE(session.waitFor("What is the definition of horse: "));
    session.type("Pferchen\r");
    EXPECT_TRUE(session.waitFor(kMessage + "Almost! Counted as hard.\r\n\r\nThe correct answer was Pfer" + kUrgent +
                                "[d]" + kMessage + "chen\r\n"));
    ASSERT_TRUE(session.waitFor(kRateKeys));
    session.type("x");  // any other key keeps the verdict

    // The card rated Again comes back after its step, asked at once: the
    // earlier of the two learning.
    ASSERT_TRUE(session.waitFor(band("Due 0  New 0  Learning 2")));
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    session.type("\x04");
    ASSERT_TRUE(session.waitFor("Reviewed 2 cards, 2 of them new; right the first time: 0."));
    expectExitedCleanly(session);
    EXPECT_TRUE(session.modesAsAtStart());
    // The screens end before the summary, which stays on the shell's screen.
    const std::string& out = session.output();
    const size_t restored = out.rfind(kRestore);
    ASSERT_NE(restored, std::string::npos);
    EXPECT_EQ(out.substr(restored + kRestore.size()),
              "\r\nReviewed 2 cards, 2 of them new; right the first time: 0.\r\nDue tomorrow: 0; in the next 7 "
              "days: 0.\r\n");
    EXPECT_EQ(sql(sandbox, "SELECT rating FROM reviews ORDER BY id"), "1\n2\n");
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
        ASSERT_TRUE(session.waitFor(kRateKeys));
        session.type("4");  // Easy: in review, for 8 days
        expectExitedCleanly(session);
    }
    TerminalSession session(sandbox.folder(), at("2026-12-22 12:00:00"));
    ASSERT_TRUE(session.waitFor("What is the definition of cat: "));
    session.type("Hund\r");
    EXPECT_TRUE(session.waitFor(kNotification + "Forgotten 1 time: a leech, set aside unless rated otherwise; "
                                                "see --leeches.\r\n"))
        << session.output();
    ASSERT_TRUE(session.waitFor(kRateKeys));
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
    ASSERT_TRUE(session.waitFor(kRateKeys));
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
    std::string blocks, hashes;
    for (int i = 0; i < 50; ++i) blocks += kBlock, hashes += '#';
    const std::string today = "  2026-12-14      1 ";
    const struct {
        const char* name;
        std::string command;
        bool outputPiped;
        std::string locale;
        std::string row;  // today's row of answers
    } cases[] = {
        {"at a terminal", reviewCommand("--stats pets"), false, "C.UTF-8", today + blocks + "\r\n"},
        {"input redirected", reviewCommand("--stats pets") + " < /dev/null", false, "C.UTF-8", today + blocks + "\r\n"},
        {"without UTF-8", reviewCommand("--stats pets"), false, "en_US.ISO-8859-1", today + hashes + "\r\n"},
        {"output piped", reviewCommand("--stats pets"), true, "C.UTF-8", "\n  2026-12-14  1\n\n"},
    };
    for (const auto& c : cases) {
        SessionOptions options;
        options.command = c.command;
        options.outputPiped = c.outputPiped;
        options.locale = c.locale;
        TerminalSession session(sandbox.folder(), options);
        ASSERT_TRUE(session.waitFor("Time today:")) << c.name;
        expectExitedCleanly(session);
        const std::string& out = session.output();
        EXPECT_NE(out.find("Cards: new 3, learning 1, young 0, mature 0"), std::string::npos) << c.name << out;
        EXPECT_NE(out.find(c.row), std::string::npos) << c.name << out;
    }
}

// Names from outside reach the terminal with their control bytes shown, not
// obeyed: a list or a database named to retitle the window or clear it.
TEST_F(AtATerminal, ReviewMessagesShowControlBytesInNames) {
    sandbox.writeFile("notes/bad\x1b]2;owned\x07.txt", "a|b\n");
    for (const std::string arguments :
         {"--database reviews.sqlite3 'notes/bad\x1b]2;owned\x07.txt'", "--database 'none\x1b[2J/r.sqlite3' --stats"}) {
        SessionOptions options;
        options.command = std::string(BREVLIN_REVIEW_PATH) + " " + arguments;
        TerminalSession session(sandbox.folder(), options);
        EXPECT_TRUE(session.waitFor("^[")) << arguments << ": " << session.output();
        session.wait();
        EXPECT_EQ(session.output().find("\x1b]2;"), std::string::npos) << arguments;
        EXPECT_EQ(session.output().find("\x1b[2J"), std::string::npos) << arguments;
    }
}

}  // namespace
