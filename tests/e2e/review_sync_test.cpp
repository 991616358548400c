// Machines sharing their review logs through one folder, as a file-sync
// tool keeps it: each brevlin-review a database of its own (a machine), the
// clock set by faketime, the zone UTC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anki_packages.h"
#include "harness.h"
#include "temporary_folder.h"

namespace {

constexpr char kList[] = "hello|hallo\nthank you|danke\ngood morning|guten Morgen";

class SharedLog : public ::testing::Test {
protected:
    void SetUp() override {
        runProgram({"mkdir", "-p", "notes", "shared"}, folder.path());
        writeBytes(folder.at("notes/german.txt"), kList);
    }

    // Runs brevlin-review as machine (its database machine.sqlite3) at a
    // UTC time with this input; the sync folder given only when asked, as
    // once given it is remembered.
    ProgramRun run(const std::string& machine, const std::string& input, const std::string& time,
                   const std::string& arguments = "--ask definitions german") const {
        std::string inputFile = machine + ".input";
        std::replace(inputFile.begin(), inputFile.end(), '/', '-');
        writeBytes(folder.at(inputFile), input);
        return runProgram({"sh", "-c",
                           "TZ=UTC faketime '" + time + "' " + BREVLIN_REVIEW_PATH + " --database " + machine +
                               ".sqlite3 " + arguments + " < " + inputFile},
                          folder.path());
    }

    std::string sql(const std::string& machine, const std::string& query) const {
        return runProgram({"sqlite3", machine + ".sqlite3", query}, folder.path()).output;
    }

    // Every card by its words with its state, memory to the bit, due time
    // and lapses, and every review in time order with what was typed.
    std::string cardsAndReviews(const std::string& machine) const {
        return sql(machine,
                   "SELECT asked, shown, answer, state, step, printf('%!.17g', stability), "
                   "printf('%!.17g', difficulty), due, last_day, first_day, lapses FROM cards "
                   "ORDER BY asked, shown, answer;"
                   "SELECT c.shown, r.reviewed_at, r.day, r.rating, r.state, r.duration, quote(r.typed) FROM reviews r "
                   "JOIN cards c ON c.id = r.card ORDER BY r.reviewed_at, c.shown");
    }

    // The file in the sync folder that machine writes.
    std::string logOf(const std::string& machine) const {
        const std::string id = sql(machine, "SELECT machine FROM log_place");
        return runProgram({"sh", "-c", "ls shared/" + id.substr(0, id.size() - 1) + "*"}, folder.path()).output;
    }

    TemporaryFolder folder;
};

const char kAllRight[] = "hallo\n\ndanke\n\nguten Morgen\n\n";

// Sessions on two machines interleaved across days, one of them with its
// clock behind the other: after each has read the other, both hold the same
// cards, states and due times, to the bit; a third joining from nothing
// gets the same.
TEST_F(SharedLog, MachinesAgreeToTheBit) {
    ProgramRun a = run("a", kAllRight, "2026-12-14 12:00:00", "--sync shared --ask definitions german");
    ASSERT_EQ(a.exitStatus, 0) << a.errors;
    // The same cards on the same day on the other machine: both count.
    ProgramRun b = run("b", "hallo\n\nDanke\n\nx\n3\n", "2026-12-14 12:30:00", "--sync shared --ask definitions german");
    ASSERT_EQ(b.exitStatus, 0) << b.errors;
    EXPECT_EQ(sql("b", "SELECT count(*) FROM reviews"), "6\n");
    a = run("a", "", "2026-12-14 13:00:00");
    EXPECT_EQ(cardsAndReviews("a"), cardsAndReviews("b"));
    for (const char* day : {"2026-12-16 12:00:00", "2026-12-19 09:00:00", "2026-12-25 18:00:00"}) {
        a = run("a", "hallo\n\nx\n\nguten Morgen\n4\n", day);
        ASSERT_EQ(a.exitStatus, 0) << a.errors;
        // b's clock is an hour behind a's, and a's file has not reached b's
        // folder yet: b's answers, saved after a's there, come before them.
        std::string behind = day;
        behind[11] = static_cast<char>(behind[11] - (behind[12] == '0' ? 1 : 0));
        behind[12] = static_cast<char>(behind[12] == '0' ? '9' : behind[12] - 1);
        const std::string aLog = logOf("a").substr(0, logOf("a").size() - 1);
        ASSERT_EQ(runProgram({"mv", aLog, "on-its-way"}, folder.path()).exitStatus, 0);
        b = run("b", "hallo\n\ndanke\n2\nguten Morgen\n\n", behind);
        ASSERT_EQ(b.exitStatus, 0) << b.errors;
        ASSERT_EQ(runProgram({"mv", "on-its-way", aLog}, folder.path()).exitStatus, 0);
        b = run("b", "", day);
        a = run("a", "", day);
        EXPECT_EQ(cardsAndReviews("a"), cardsAndReviews("b")) << day;
    }
    EXPECT_EQ(sql("a", "SELECT count(*) FROM reviews"), "16\n");
    const ProgramRun c = run("c", "", "2026-12-26 12:00:00", "--sync shared --ask definitions german");
    ASSERT_EQ(c.exitStatus, 0) << c.errors;
    EXPECT_EQ(cardsAndReviews("c"), cardsAndReviews("a"));
    EXPECT_NE(logOf("a"), logOf("b"));

    // The statistics and the optimiser's log are of the merged log.
    const ProgramRun stats = run("c", "", "2026-12-26 12:00:00", "--stats");
    EXPECT_NE(stats.output.find("Reviews from 2 machines:\n"), std::string::npos) << stats.output;
    EXPECT_NE(stats.output.find(": 8 reviews, the last at 2026-12-25 18:00 UTC\n"), std::string::npos) << stats.output;
    EXPECT_NE(stats.output.find(": 8 reviews, the last at 2026-12-25 17:00 UTC\n"), std::string::npos) << stats.output;
    const ProgramRun log = run("c", "", "2026-12-26 12:00:00", "--export-log -");
    EXPECT_EQ(occurrences(log.output, "\n"), 1 + 16u) << log.output;
}

// What sync tools do to files: one still arriving (cut mid-line), a
// conflict copy holding the same lines, a line of garbage: every review
// merged once, the garbage said once with its file and line.
TEST_F(SharedLog, FilesAsSyncToolsLeaveThem) {
    ASSERT_EQ(run("a", kAllRight, "2026-12-14 12:00:00", "--sync shared --ask definitions german").exitStatus, 0);
    ASSERT_EQ(run("a", "hallo\n\ndanke\n\n", "2026-12-16 12:00:00").exitStatus, 0);
    const std::string file = logOf("a").substr(0, logOf("a").size() - 1);
    const std::string name = file.substr(std::string("shared/").size());
    const std::string whole = fileBytes(folder.at(file));
    ASSERT_EQ(std::count(whole.begin(), whole.end(), '\n'), 5);
    const std::string stem = name.substr(0, name.size() - std::string(".brevlin-log").size());
    writeBytes(folder.at("shared/" + stem + ".sync-conflict-20261216-120000-ABCDEFG.brevlin-log"),
               whole.substr(0, whole.find('\n') + 1) + "garbage\n" + whole.substr(whole.find('\n') + 1, 40) + "\n");
    writeBytes(folder.at(file), whole.substr(0, whole.size() - 20));  // still arriving

    ProgramRun b = run("b", "", "2026-12-16 13:00:00", "--sync shared --ask definitions german");
    ASSERT_EQ(b.exitStatus, 0) << b.errors;
    EXPECT_EQ(occurrences(b.errors, "not a review, passed over"), 2u) << b.errors;
    EXPECT_NE(b.errors.find(stem + ".sync-conflict-20261216-120000-ABCDEFG.brevlin-log, line 2: not a review"),
              std::string::npos)
        << b.errors;
    EXPECT_EQ(sql("b", "SELECT count(*) FROM reviews"), "4\n");
    writeBytes(folder.at(file), whole);
    b = run("b", "", "2026-12-16 13:00:00");
    EXPECT_EQ(b.errors.find("not a review"), std::string::npos) << b.errors;
    EXPECT_EQ(sql("b", "SELECT count(*) FROM reviews"), "5\n");
    EXPECT_EQ(cardsAndReviews("b"), cardsAndReviews("a"));
}

// Killed while it merges a long log: the database holds all of it or none.
TEST_F(SharedLog, KilledDuringAMergeAllOrNothing) {
    std::string log;
    for (int i = 1; i <= 200000; ++i)
        log += std::to_string(i) + "\tdefinition\tword " + std::to_string(i % 20000) + "\tWort\t" +
               std::to_string(1797336000000LL + i * 1000LL) + "\t3\t2000\t\n";
    writeBytes(folder.at("shared/00000000000000aa-other.brevlin-log"), log);
    ASSERT_EQ(run("b", "", "2026-12-10 12:00:00", "--ask definitions german").exitStatus, 0);
    for (const char* wait : {"0.3", "0.7", "1.1"}) {
        runProgram({"sh", "-c",
                    // Not under faketime, whose process would be the one killed.
                    std::string("TZ=UTC ") + BREVLIN_REVIEW_PATH +
                        " --database b.sqlite3 --sync shared german < /dev/null > /dev/null 2>&1 & sleep " + wait +
                        "; kill -9 $!; wait"},
                    folder.path());
        const std::string count = sql("b", "SELECT count(*) FROM reviews");
        EXPECT_TRUE(count == "0\n" || count == "200000\n") << wait << ": " << count;
        EXPECT_EQ(sql("b", "PRAGMA integrity_check"), "ok\n");
    }
    const ProgramRun merged = run("b", "", "2026-12-18 12:00:00", "--sync shared german");
    ASSERT_EQ(merged.exitStatus, 0) << merged.errors;
    EXPECT_EQ(sql("b", "SELECT count(*) FROM reviews"), "200000\n");
    EXPECT_EQ(sql("b", "SELECT count(*) FROM cards"), "20000\n");
    EXPECT_EQ(sql("b", "SELECT count(*) FROM cards WHERE state = 2"), "20000\n");
}

// The live database is never kept in the sync folder.
TEST_F(SharedLog, ADatabaseInTheFolderIsRefused) {
    const ProgramRun inside = run("shared/a", kAllRight, "2026-12-14 12:00:00", "--sync shared --ask definitions german");
    EXPECT_EQ(inside.exitStatus, 1);
    EXPECT_NE(inside.errors.find("is inside the sync folder"), std::string::npos) << inside.errors;
    EXPECT_EQ(runProgram({"ls", "shared"}, folder.path()).output, "");
    ASSERT_EQ(run("a", "", "2026-12-14 12:00:00", "--sync shared german").exitStatus, 0);
    const ProgramRun moved = run("a", "", "2026-12-14 12:00:00", "--sync . german");
    EXPECT_EQ(moved.exitStatus, 1);
    EXPECT_NE(moved.errors.find("is inside the sync folder"), std::string::npos) << moved.errors;
    const ProgramRun none = run("a", "", "2026-12-14 12:00:00", "--sync nowhere german");
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_NE(none.errors.find("nowhere is no folder"), std::string::npos) << none.errors;
}

// A learner's history in Anki, its revlog written as Anki writes it, merged
// for the cards brevlin-import makes of the same notes: each card's memory
// as the scheduler's reference gives it, the manual rescheduling and the
// filtered deck's review left out, a note the list has no card of not
// matched, and a second import adding nothing.
TEST_F(SharedLog, AnkiHistoryComesAlong) {
    constexpr int64_t kNoonMs = 1796126400000, kDayMs = 86400000;  // 2026-12-01 12:00 UTC
    PackageContents contents{{basicType(), reversedType()},
                             {{1, "Default"}},
                             {{1, {"hello", "hallo"}},
                              {2, {"thank you", "danke"}, 1, 2},
                              {1, {"<b>good morning</b>", "guten&nbsp;Morgen"}},
                              {1, {"cat", "Katze"}}},
                             {}};
    // The reference: Again, then Good five times after 0, 0, 1, 3, 8 and 21 days.
    contents.reviews = {
        {kNoonMs, 1, 1, 8000, 0},
        {kNoonMs + 600000, 1, 3, 4000, 0},
        {kNoonMs + kDayMs, 1, 3, 3000, 1},
        {kNoonMs + 2 * kDayMs, 1, 0, 0, 4},  // set due by hand
        {kNoonMs + 4 * kDayMs, 1, 3, 3000, 1},
        {kNoonMs + 12 * kDayMs, 1, 3, 3000, 1},
        {kNoonMs + 20 * kDayMs, 1, 1, 2000, 3},  // crammed in a filtered deck
        {kNoonMs + 33 * kDayMs, 1, 3, 3000, 1},
        {kNoonMs + 1, 2, 4, 1000, 0},  // a review log's ids are its moments: never two alike
        {kNoonMs + 2, 3, 2, 1000, 0},
        {kNoonMs + kDayMs + 2, 3, 3, 1000, 0},
        {kNoonMs + 3, 4, 3, 1000, 0},
        {kNoonMs + 4, 5, 3, 1000, 0},  // cat: no card of the list
    };
    writeAnkiPackage(folder.path(), "deck.apkg", contents, PackageLayout::Anki21b);
    ProgramRun imported = run("a", "", "2027-01-10 12:00:00", "--import-anki deck.apkg german");
    ASSERT_EQ(imported.exitStatus, 0) << imported.errors;
    EXPECT_EQ(imported.output,
              "deck.apkg: 10 reviews of 4 cards matched (10 new); 1 reviews of 1 cards not matched, their notes "
              "making no card of the list; 2 left out (manual rescheduling, filtered decks)\n");
    EXPECT_EQ(sql("a", "SELECT count(*) FROM cards"), "4\n");
    EXPECT_EQ(sql("a", "SELECT state, printf('%.4f %.4f', stability, difficulty) FROM cards "
                       "WHERE shown = 'hello'"),
              "2|53.6269 6.3575\n");
    EXPECT_EQ(sql("a", "SELECT asked, shown, answer, state FROM cards ORDER BY asked, shown"),
              "0|good morning|guten Morgen|1\n0|hello|hallo|2\n0|thank you|danke|2\n1|danke|thank you|1\n");
    EXPECT_EQ(sql("a", "SELECT group_concat(rating || ':' || state, ' ') FROM "
                       "(SELECT rating, r.state FROM reviews r JOIN cards c ON c.id = r.card "
                       "WHERE c.shown = 'hello' ORDER BY reviewed_at)"),
              "1:0 3:1 3:1 3:2 3:2 3:2\n");
    imported = run("a", "", "2027-01-10 12:00:00", "--import-anki deck.apkg german");
    EXPECT_NE(imported.output.find("(0 new)"), std::string::npos) << imported.output;
    EXPECT_EQ(sql("a", "SELECT count(*) FROM reviews"), "10\n");
    const ProgramRun broken = run("a", "", "2027-01-10 12:00:00", "--import-anki notes/german.txt german");
    EXPECT_EQ(broken.exitStatus, 1);

    // The history is this machine's, and its log takes it to the others.
    ASSERT_EQ(run("a", "", "2027-01-10 12:00:00", "--sync shared german").exitStatus, 0);
    ASSERT_EQ(run("b", "", "2027-01-10 12:00:00", "--sync shared german").exitStatus, 0);
    EXPECT_EQ(cardsAndReviews("b"), cardsAndReviews("a"));
    EXPECT_EQ(sql("b", "SELECT count(*) FROM reviews"), "10\n");
}

}  // namespace
