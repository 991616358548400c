// brevlin-review end to end: the built program in a temporary folder, its
// input through a pipe, its clock set by faketime.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "expected_screens.h"
#include "temporary_folder.h"

namespace {

std::string quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct ReviewRun {
    std::string output, errors;
    int status = -1;
};

class ReviewProgram : public ::testing::Test {
protected:
    void SetUp() override {
        system(("mkdir -p " + folder.at("notes")).c_str());
        writeBytes(folder.at("notes/german.txt"), "hello|hallo\nthank you|danke\ngood morning|guten Morgen");
    }

    // Runs brevlin-review at the given local time with this input.
    ReviewRun run(const std::string& input, const std::string& time, const std::string& arguments) const {
        writeBytes(folder.at("input"), input);
        const std::string command = "cd " + quoted(folder.path()) + " && TZ=UTC faketime " + quoted(time) + " " +
                                    BREVLIN_REVIEW_PATH + " --database reviews.sqlite3 --no-fuzz " + arguments +
                                    " < input > output 2> errors";
        const int status = std::system(command.c_str());
        return {fileBytes(folder.at("output")), fileBytes(folder.at("errors")),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

    std::string sql(const std::string& query) const {
        const std::string command = "sqlite3 " + folder.at("reviews.sqlite3") + " " + quoted(query) + " > " +
                                    folder.at("sql");
        EXPECT_EQ(std::system(command.c_str()), 0) << query;
        return fileBytes(folder.at("sql"));
    }

    TemporaryFolder folder;
};

size_t occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

const char kAllRight[] = "hallo\n\ndanke\n\nguten Morgen\n\n";


// Through a pipe a session ends where it would wait for a learning step;
// the next session, once the step is over, asks the cards again.
TEST_F(ReviewProgram, AcrossDaysEachCardWhenDue) {
    ReviewRun day = run(kAllRight, "2026-12-14 12:00:00", "--ask definitions german");
    EXPECT_EQ(day.status, 0) << day.errors;
    EXPECT_NE(day.output.find("Due 0  New 3  Learning 0"), std::string::npos);
    EXPECT_NE(day.output.find("What is the definition of hello: That's correct!"), std::string::npos);
    EXPECT_EQ(occurrences(day.output, "Next: in 10 minutes"), 3u);
    EXPECT_NE(day.output.find("Reviewed 3 cards, 3 of them new; right the first time: 3."), std::string::npos);
    EXPECT_NE(day.output.find("Still learning: 3 cards, the first due again in 10 minutes.\n"), std::string::npos);
    day = run(kAllRight, "2026-12-14 12:10:30", "--ask definitions german");
    EXPECT_NE(day.output.find("Due 0  New 0  Learning 3"), std::string::npos);
    EXPECT_EQ(occurrences(day.output, "Next: in 2 days"), 3u);
    EXPECT_EQ(day.output.find("Still learning"), std::string::npos);

    day = run("", "2026-12-15 12:00:00", "--ask definitions german");
    EXPECT_EQ(day.status, 0);
    EXPECT_EQ(day.output.find("What is"), std::string::npos);
    EXPECT_NE(day.output.find("Due tomorrow: 3"), std::string::npos);

    // Before 4:00 it is still the day before.
    day = run("", "2026-12-16 03:59:00", "--ask definitions german");
    EXPECT_EQ(day.output.find("What is"), std::string::npos);
    day = run("hallo\n\n", "2026-12-16 04:00:00", "--ask definitions german");
    EXPECT_NE(day.output.find("Due 3  New 0  Learning 0"), std::string::npos);
    EXPECT_EQ(sql("SELECT count(*) FROM reviews"), "7\n");
}

// What the session tells of a learning step is true: the card is not asked
// before it, and is once it is over.
TEST_F(ReviewProgram, LearningStepsBringAWrongAnswerBack) {
    const struct {
        const char* time;
        const char* input;
        size_t asked;       // times hello is asked
        const char* told;   // of the card to come
    } cases[] = {
        {"2026-12-14 12:00:00", "x\n\n", 1, "Still learning: 1 card, due again in 1 minute.\n"},
        {"2026-12-14 12:00:50", "hallo\n\n", 0, "Still learning: 1 card, due again in 1 minute.\n"},
        {"2026-12-14 12:01:01", "hallo\n\n", 1, "Still learning: 1 card, due again in 10 minutes.\n"},
    };
    for (const auto& c : cases) {
        const ReviewRun day = run(c.input, c.time, "--new 1 --ask definitions german");
        EXPECT_EQ(occurrences(day.output, "What is the definition of hello"), c.asked) << c.time;
        EXPECT_NE(day.output.find(c.told), std::string::npos) << c.time << ": " << day.output;
        EXPECT_EQ(day.output.find("thank you"), std::string::npos) << c.time;
    }
    EXPECT_EQ(sql("SELECT rating FROM reviews ORDER BY id"), "1\n3\n");
}

// A step that ends past 4:00 is asked in the new day's first session, as a
// learning card.
TEST_F(ReviewProgram, ALearningStepAcrossTheDaysStart) {
    const ReviewRun late = run("x\n\n", "2026-12-15 03:59:30", "--new 1 --ask definitions german");
    EXPECT_EQ(late.status, 0) << late.errors;
    EXPECT_NE(late.output.find("Still learning: 1 card, due again in 1 minute.\n"), std::string::npos) << late.output;
    const ReviewRun next = run("hallo\n\n", "2026-12-15 04:00:40", "--new 1 --ask definitions german");
    EXPECT_NE(next.output.find("Due 0  New 1  Learning 1"), std::string::npos) << next.output;
    EXPECT_EQ(sql("SELECT rating FROM reviews ORDER BY id"), "1\n3\n");
}

// Without a list named or remembered, the name is asked: its line is no
// answer, a name that is no list is asked again, and EXIT ends as in brevlin.
TEST_F(ReviewProgram, AskedForAListItsNameIsNoAnswer) {
    const ReviewRun named = run("germn\ngerman\nhallo\n\n", "2026-12-14 12:00:00", "--new 1 --ask definitions");
    EXPECT_EQ(named.status, 0) << named.errors;
    EXPECT_NE(named.output.find("There is no notes/germn.txt; type another name, or EXIT"), std::string::npos);
    EXPECT_NE(named.output.find("What is the definition of hello: That's correct!"), std::string::npos) << named.output;
    EXPECT_EQ(sql("SELECT rating FROM reviews"), "3\n");
    const ReviewRun ended = run("exit\nhallo\n", "2026-12-14 12:00:00", "--new 1 --ask definitions");
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_EQ(ended.output.find("What is"), std::string::npos);
    EXPECT_EQ(sql("SELECT count(*) FROM reviews"), "1\n");
}

TEST_F(ReviewProgram, TheTwoCardsOfARecordNeverOnOneDay) {
    const ReviewRun day = run(kAllRight, "2026-12-14 12:00:00", "--new 10 german");
    EXPECT_NE(day.output.find("Due 0  New 3  Learning 0"), std::string::npos);
    const ReviewRun later = run(kAllRight, "2026-12-14 12:10:30", "--new 10 german");
    EXPECT_EQ(day.output.find("What term can be described as"), std::string::npos);
    EXPECT_EQ(later.output.find("What term can be described as"), std::string::npos);
    const ReviewRun next = run("hello\n\n", "2026-12-15 12:00:00", "--new 10 german");
    EXPECT_NE(next.output.find("What term can be described as hallo: That's correct!"), std::string::npos);
}

// A record whose two sides both fall due waits a day with the side not
// asked, and the band, the summary and --stats count it so: on the day
// after, as "Due tomorrow", with the reason, and in the forecast.
TEST_F(ReviewProgram, TheBandTheSummaryAndTheStatisticsCountTheDueAlike) {
    // The two sides answered on one day, by sessions of one side each.
    // Each card's learning step of 10 minutes waited for in a session of its own.
    const char kTerms[] = "hello\n\nthank you\n\ngood morning\n\n";
    // Without fuzz, every card's interval the same.
    run(kAllRight, "2026-12-14 12:00:00", "--no-fuzz --ask definitions german");
    run(kAllRight, "2026-12-14 12:10:30", "--no-fuzz --ask definitions german");
    run(kTerms, "2026-12-14 13:00:00", "--no-fuzz --ask terms german");
    run(kTerms, "2026-12-14 13:10:30", "--no-fuzz --ask terms german");
    ASSERT_EQ(sql("SELECT count(DISTINCT due) FROM cards"), "1\n");
    const char kHeldBack[] = "Due tomorrow: 3, 3 of them because their other side is asked today";
    const ReviewRun due = run("hallo\n\ndanke\n\nguten Morgen\n\n", "2026-12-16 12:00:00", "german");
    EXPECT_NE(due.output.find("Due 3  New 0  Learning 0"), std::string::npos) << due.output;
    EXPECT_NE(due.output.find(std::string(kHeldBack) + "; in the next 7 days: 3."), std::string::npos) << due.output;
    for (const char* arguments : {"--stats german", "--stats"}) {
        const ReviewRun stats = run("", "2026-12-16 12:05:00", arguments);
        EXPECT_NE(stats.output.find("(today: all due by then):\n  2026-12-17  3\n"), std::string::npos)
            << arguments << ":\n" << stats.output;
        EXPECT_NE(stats.output.find(std::string("\n") + kHeldBack + "\n"), std::string::npos) << arguments;
    }
    const ReviewRun next = run("", "2026-12-17 12:00:00", "german");
    EXPECT_NE(next.output.find("Due 3  New 0  Learning 0"), std::string::npos) << next.output;
    const std::string after = run("", "2026-12-17 12:00:00", "--stats").output;
    EXPECT_NE(after.find("(today: all due by then):\n  2026-12-17  3\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\nDue tomorrow: 0\n"), std::string::npos) << after;
}

// The figures of --stats, read through a pipe, against SQL over the same
// database: a known history of 40 cards, answered 274 times over
// more than a year, some on one day, some dated a day ahead.
TEST_F(ReviewProgram, StatisticsAgreeWithSqlOverTheDatabase) {
    const std::string time = "2026-12-14 12:00:00";
    const std::string today = "20801";  // 2026-12-14
    ASSERT_EQ(run("", time, "--stats").status, 0);  // the schema
    const std::string history =
        "WITH RECURSIVE n(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM n WHERE n < 40), "
        "c AS (SELECT n, CASE n % 5 WHEN 0 THEN 1 WHEN 1 THEN 3 ELSE 2 END AS state, "
        "CASE WHEN n % 13 = 0 THEN " + today + " + 1 WHEN n % 5 = 0 THEN " + today + " ELSE " + today +
        " - n * 7 % 50 END AS last, CASE WHEN n % 5 = 0 THEN 1 ELSE n % 6 * 9 END AS gap, 3 + n % 9 AS m FROM n) "
        "INSERT INTO cards (id, asked, shown, answer, words_hash, state, step, stability, difficulty, due, last_day, "
        "first_day) SELECT n, 0, 't' || n, 'd' || n, n, state, 0, 5.0, 5.0, CASE WHEN state = 2 THEN "
        "(last + n * 13 % 60 + 1) * 86400 + 14400 ELSE (" + today + ") * 86400 + 36000 + n * 60 END, last, "
        "last - (m - 1) * gap FROM c; "
        "WITH RECURSIVE k(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM k WHERE k < 10), "
        "c AS (SELECT id AS n, last_day AS last, CASE WHEN id % 5 = 0 THEN 1 ELSE id % 6 * 9 END AS gap, "
        "3 + id % 9 AS m FROM cards) "
        "INSERT INTO reviews (card, reviewed_at, day, rating, state, duration) "
        "SELECT n, ((last - (m - 1 - k) * gap) * 86400 + 18000 + k * 60) * 1000, last - (m - 1 - k) * gap, "
        "1 + (n + k * k + n / 4) % 4, CASE WHEN k = 0 THEN 0 ELSE (n + k) % 4 END, 500 + n * k * 997 % 30000 "
        "FROM c JOIN k ON k < m ORDER BY n, k;";
    sql(history);
    ASSERT_EQ(sql("SELECT count(*), min(day) < " + today + " - 365, max(day) > " + today + " FROM reviews"),
              "274|1|1\n");
    const ReviewRun stats = run("", time, "--stats");
    ASSERT_EQ(stats.status, 0) << stats.errors;
    const auto has = [&](const std::string& text) {
        EXPECT_NE(stats.output.find(text), std::string::npos) << text << "\nin:\n" << stats.output;
    };
    const std::string dueDay = "max((due - 14400) / 86400, " + today + ")";
    const std::string interval = "max((due - 14400) / 86400 - last_day, 1)";
    has(sql("SELECT printf('Cards: new 0, learning %d, relearning %d, young %d, mature %d', sum(state = 1), "
            "sum(state = 3), sum(state = 2 AND " + interval + " < 21), sum(state = 2 AND " + interval +
            " >= 21)) FROM cards"));
    // Each card's first answer of a day, in review, young or mature by the
    // days since its answer before.
    const std::string firsts =
        "WITH r AS (SELECT day, rating, state, day - lag(day) OVER (PARTITION BY card ORDER BY id) AS since, "
        "lag(day) OVER (PARTITION BY card ORDER BY id) = day AS again FROM reviews), "
        "f AS (SELECT day, rating != 1 AS passed, coalesce(since, 0) >= 21 AS mature FROM r "
        "WHERE state = 2 AND NOT coalesce(again, 0)) ";
    const char* const periods[][2] = {{"1", "today"}, {"7", "last 7 days"}, {"30", "last 30 days"}, {"365", "last year"}};
    for (const auto& [days, name] : periods) {
        const std::string cells =
            sql(firsts + "SELECT sum(NOT mature), sum(passed AND NOT mature), sum(mature), sum(passed AND mature) "
                         "FROM f WHERE day > " + today + " - " + days);
        const auto cell = [](long long reviews, long long passed) {
            return reviews == 0 ? std::string("-")
                                : std::to_string(passed * 100 / reviews) + "% of " + std::to_string(reviews);
        };
        const auto padded = [](std::string text, size_t width) { return text.append(width - text.size(), ' '); };
        long long young = 0, youngPassed = 0, mature = 0, maturePassed = 0;
        std::sscanf(cells.c_str(), "%lld|%lld|%lld|%lld", &young, &youngPassed, &mature, &maturePassed);
        has("\n  " + padded(name, 14) + padded(cell(young, youngPassed), 16) + padded(cell(mature, maturePassed), 16) +
            cell(young + mature, youngPassed + maturePassed) + "\n");
    }
    has("True retention (each card's first review of a day not rated Again; desired 90%):\n");
    has("Answers per day, the last year:\n" +
        sql("SELECT printf('  %s  %d answer%s, %d min %d s', date(day * 86400, 'unixepoch'), count(*), "
            "CASE count(*) WHEN 1 THEN '' ELSE 's' END, sum(duration) / 60000, sum(duration) / 1000 % 60) "
            "FROM reviews WHERE day > " + today + " - 365 AND day <= " + today + " GROUP BY day ORDER BY day") +
        "Days in a row with answers: ");
    has(sql("WITH d AS (SELECT DISTINCT day FROM reviews), "
            "g AS (SELECT day, day - row_number() OVER (ORDER BY day) AS run FROM d) "
            "SELECT printf('Days in a row with answers: %d; the longest: %d', "
            "(SELECT count(*) FROM g WHERE day <= " + today + " AND run = (SELECT run FROM g WHERE day = " + today +
            ")), (SELECT max(n) FROM (SELECT count(*) AS n FROM g GROUP BY run)))"));
    has(sql("SELECT printf('Time today: %d min %d s; on a day with answers, on average: %d min %d s', "
            "(SELECT sum(duration) FROM reviews WHERE day = " + today + ") / 60000, "
            "(SELECT sum(duration) FROM reviews WHERE day = " + today + ") / 1000 % 60, "
            "sum(duration) / count(DISTINCT day) / 60000, sum(duration) / count(DISTINCT day) / 1000 % 60) "
            "FROM reviews WHERE day > " + today + " - 365 AND day <= " + today));
    has("Cards due per day, the next 30 days (today: all due by then):\n" +
        sql("SELECT printf('  %s  %d', date(d * 86400, 'unixepoch'), count(*)) FROM (SELECT " + dueDay +
            " AS d FROM cards) WHERE d < " + today + " + 30 GROUP BY d ORDER BY d") +
        "Due tomorrow: " + sql("SELECT count(*) FROM cards WHERE " + dueDay + " = " + today + " + 1"));
    has(sql("SELECT printf('Daily load: %.1f reviews a day (the sum of 1/interval over the cards in review)', sum(1.0 / " + interval + ")) FROM cards WHERE state = 2"));
}

TEST_F(ReviewProgram, DailyNewLimit) {
    const ReviewRun day = run("hallo\n\n", "2026-12-14 12:00:00", "--new 1 --ask definitions german");
    EXPECT_NE(day.output.find("Due 0  New 1  Learning 0"), std::string::npos);
    EXPECT_EQ(day.output.find("thank you"), std::string::npos);
    const ReviewRun later = run("hallo\n\n", "2026-12-14 12:10:30", "--new 1 --ask definitions german");
    EXPECT_EQ(later.output.find("thank you"), std::string::npos);
    const ReviewRun again = run("danke\n\n", "2026-12-14 13:00:00", "--new 1 --ask definitions german");
    EXPECT_EQ(again.output.find("What is"), std::string::npos);
}

TEST_F(ReviewProgram, NearMissWrongAndOverrideKeys) {
    const ReviewRun day = run("hallo\n1\nDank you\n\nguten morgn\n4\n", "2026-12-14 12:00:00", "--ask definitions german");
    EXPECT_NE(day.output.find(band("Sorry, that's wrong!") + "\nThe correct answer was danke"), std::string::npos);
    EXPECT_NE(day.output.find(band("Almost! Counted as hard.") + "\nThe correct answer was guten Morg[e]n"),
              std::string::npos);
    // 1 made the right answer Again, 4 the near miss Easy.
    EXPECT_EQ(sql("SELECT rating FROM reviews ORDER BY id"), "1\n1\n4\n");
    EXPECT_EQ(sql("SELECT state FROM cards ORDER BY id"), "1\n1\n2\n");
    run("", "2026-12-14 12:00:00", "--export-log log.csv");
    const std::string log = fileBytes(folder.at("log.csv"));
    EXPECT_EQ(log.substr(0, log.find('\n')), "card_id,review_time,review_rating,review_state,review_duration");
    EXPECT_EQ(occurrences(log, "\n"), 4u);
}

// The elements by their symbols, a real list: the word asked typed back is
// asked again and never rated, another element's symbol is named as its,
// each key's wait is on the key line, and the key that overrides gives the
// wait it showed.
TEST_F(ReviewProgram, JudgedInItsListWithEachKeysWait) {
    const std::string elements = "/work/shared/data/elements.txt";
    if (!std::ifstream(elements)) GTEST_SKIP() << elements << " is missing";
    const ReviewRun day = run("hydrogen\nH\n\nLi\n\nli\n4\n", "2026-12-14 12:00:00",
                              "--new 3 --ask definitions " + elements);
    EXPECT_EQ(day.status, 0) << day.errors;
    const std::string expected[] = {
        "What is the definition of hydrogen: That is the word asked: type its definition.\n"
        "What is the definition of hydrogen: That's correct!",
        "\nNext: in 10 minutes\nRate it yourself: 1 Again 1m  2 Hard 6m  [3 Good 10m]  4 Easy 8d\n",
        "What is the definition of helium: Sorry, that's wrong!" + std::string(60, ' ') +
            "\nThe correct answer was He\nThat is the definition of lithium.\n\nNext: in 1 minute\n"
        "Rate it yourself: [1 Again 1m]  2 Hard 6m  3 Good 10m  4 Easy 8d\n",
        "What is the definition of lithium: That's correct!",
        "\nNext: in 10 minutes\nRate it yourself: 1 Again 1m  2 Hard 6m  [3 Good 10m]  4 Easy 8d\n"
        "Press any key to continue . . . \n\nNext: in 8 days\n",
    };
    size_t at = 0;
    for (const std::string& part : expected) {
        at = day.output.find(part, at);
        ASSERT_NE(at, std::string::npos) << "no\n" << part << "\nin order in\n" << day.output;
    }
    EXPECT_EQ(day.output.find('\x1b'), std::string::npos) << "through a pipe the text is plain";
    // One answer for each card: none for the word asked.
    EXPECT_EQ(sql("SELECT c.shown, r.rating FROM reviews r JOIN cards c ON c.id = r.card ORDER BY r.id"),
              "hydrogen|3\nhelium|1\nlithium|4\n");
    EXPECT_EQ(sql("SELECT shown, due - 1797249600 FROM cards WHERE shown = 'lithium'"),
              "lithium|" + std::to_string(8 * 86400 - 12 * 3600 + 4 * 3600) + "\n");
}

TEST_F(ReviewProgram, RefusedDatabasesAndListsEndWithStatusOne) {
    writeBytes(folder.at("foreign.sqlite3"), "not a database at all, but a file of text\n");
    writeBytes(folder.at("notes/broken.txt"), "a|b\n");
    ASSERT_EQ(mkfifo(folder.at("notes/fifo.txt").c_str(), 0600), 0);  // refused unopened: no writer will come
    ASSERT_EQ(mkdir(folder.at("notes/folder.txt").c_str(), 0700), 0);
    const struct {
        std::string arguments, error;
    } cases[] = {
        {"--database foreign.sqlite3 german", "foreign.sqlite3: file is not a database"},
        {"broken", "notes/broken.txt:1: error: "},
        {"missing", "notes/missing.txt: refused\nnotes/missing.txt: error: no such file"},
        {"fifo", "notes/fifo.txt: error: not a regular file"},
        {"folder", "notes/folder.txt: error: not a regular file"},
        {"/dev/zero", "/dev/zero: error: not a regular file"},
    };
    for (const auto& c : cases) {
        const ReviewRun refused = run("hallo\n\n", "2026-12-14 12:00:00", c.arguments);
        EXPECT_EQ(refused.status, 1) << c.arguments;
        EXPECT_NE(refused.errors.find(c.error), std::string::npos) << refused.errors;
        EXPECT_EQ(refused.output.find("What is"), std::string::npos);
    }
    EXPECT_EQ(fileBytes(folder.at("foreign.sqlite3")), "not a database at all, but a file of text\n");
    run("hallo\n\n", "2026-12-14 12:00:00", "german");
    sql("PRAGMA user_version = 7");
    const ReviewRun newer = run("hallo\n\n", "2026-12-14 12:00:00", "german");
    EXPECT_EQ(newer.status, 1);
    EXPECT_NE(newer.errors.find("newer brevlin-review"), std::string::npos);
}

// A page in the middle of the cards a real session wrote, overwritten as a
// failing disk or a stray write would: refused, and never written to.
TEST_F(ReviewProgram, DamagedDatabaseRefusedAndLeftAsItWas) {
    std::string words, input;
    for (int i = 0; i < 300; ++i) {
        words += (i ? "\n" : "") + std::string(100, 'w') + std::to_string(i) + "|d" + std::to_string(i);
        input += "d" + std::to_string(i) + "\n\n";
    }
    writeBytes(folder.at("notes/many.txt"), words);
    ASSERT_EQ(run(input, "2026-12-14 12:00:00", "--new 300 --ask definitions many").status, 0);
    const std::string leaves =
        sql("SELECT pageno FROM dbstat WHERE name = 'cards' AND pagetype = 'leaf' ORDER BY pageno");
    std::vector<long> pages;
    for (size_t at = 0; at < leaves.size(); at = leaves.find('\n', at) + 1) pages.push_back(std::stol(leaves.substr(at)));
    ASSERT_GE(pages.size(), 3u) << leaves;
    const long pageSize = std::stol(sql("PRAGMA page_size"));
    ASSERT_FALSE(std::ifstream(folder.at("reviews.sqlite3-wal")).good()) << "every answer is in the file itself";
    std::string bytes = fileBytes(folder.at("reviews.sqlite3"));
    const size_t middle = static_cast<size_t>((pages[pages.size() / 2] - 1) * pageSize);
    for (size_t i = 0; i < static_cast<size_t>(pageSize); ++i) bytes[middle + i] = static_cast<char>(i * 7 + 3);
    writeBytes(folder.at("reviews.sqlite3"), bytes);

    for (const char* arguments : {"--ask definitions many", "--stats many", "--stats"}) {
        const ReviewRun refused = run(input, "2026-12-15 12:00:00", arguments);
        EXPECT_EQ(refused.status, 1) << arguments;
        EXPECT_NE(refused.errors.find("database disk image is malformed"), std::string::npos)
            << arguments << ": " << refused.errors;
        EXPECT_EQ(refused.output.find("What is"), std::string::npos) << arguments;
        EXPECT_TRUE(fileBytes(folder.at("reviews.sqlite3")) == bytes) << arguments;
    }
}

TEST_F(ReviewProgram, KilledBetweenAnswersLosesNothingAnswered) {
    const std::string command = "cd " + quoted(folder.path()) + " && (printf 'hallo\\n\\ndanke\\n\\n'; sleep 30) | " +
                                BREVLIN_REVIEW_PATH + " --database reviews.sqlite3 german > output 2>&1 & " +
                                "sleep 2; kill -9 $!";
    std::system(command.c_str());
    EXPECT_EQ(sql("SELECT count(*) FROM reviews"), "2\n");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
}

// A file's bytes (hashed) and what stat says of it, or that it is not there:
// the same before and after means nothing touched it.
std::string stateOf(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return "absent";
    return "bytes hashed " + std::to_string(std::hash<std::string>()(fileBytes(path))) + " mode " +
           std::to_string(status.st_mode) + " inode " + std::to_string(status.st_ino) +
           " modified " + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

// A database and the files SQLite keeps beside it.
std::string statesOf(const std::string& database) {
    std::string states;
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        states += companion + std::string(": ") + stateOf(database + companion) + "\n";
    return states;
}

// Files that other programs wrote, and files of ours that another hand
// changed: refused before a question, and every one of them, with the files
// beside it, left byte for byte as it was, by the session and by --stats.
TEST_F(ReviewProgram, DatabasesNotOursOrNotSoundAreRefusedUntouched) {
    // Another program's database in WAL mode, its log not yet checkpointed,
    // and one with a hot journal that a killed writer left behind.
    const std::string python = "import os, sqlite3, sys\n"
                               "wal = sqlite3.connect('foreign-wal.sqlite3', isolation_level=None)\n"
                               "wal.execute('PRAGMA journal_mode=WAL')\n"
                               "wal.execute('CREATE TABLE t (x)')\n"
                               "wal.execute('INSERT INTO t VALUES (1)')\n"
                               "hot = sqlite3.connect('foreign-hot.sqlite3', isolation_level=None)\n"
                               "hot.execute('CREATE TABLE t (x)')\n"
                               "hot.executemany('INSERT INTO t VALUES (randomblob(3000))', [()] * 50)\n"
                               "hot.execute('PRAGMA cache_size = 2')\n"
                               "hot.execute('BEGIN')\n"
                               "hot.execute('UPDATE t SET x = randomblob(3000)')\n"
                               "os._exit(0)\n";
    writeBytes(folder.at("make.py"), python);
    ASSERT_EQ(std::system(("cd " + quoted(folder.path()) + " && python3 make.py").c_str()), 0);
    ASSERT_NE(stateOf(folder.at("foreign-hot.sqlite3-journal")), "absent");
    ASSERT_NE(stateOf(folder.at("foreign-wal.sqlite3-wal")), "absent");
    const struct {
        const char* database;
        const char* change;  // made by sqlite3 to a database of ours
        const char* error;
    } cases[] = {
        {"foreign-wal.sqlite3", nullptr, "not a brevlin-review database (left as it is)"},
        {"foreign-hot.sqlite3", nullptr, "not a brevlin-review database (left as it is)"},
        {"trigger.sqlite3", "CREATE TRIGGER gone AFTER INSERT ON reviews BEGIN DELETE FROM reviews; END",
         "not brevlin-review's schema: trigger gone"},
        {"view.sqlite3", "ALTER TABLE cards RENAME TO old_cards; CREATE VIEW cards AS SELECT * FROM old_cards",
         "not brevlin-review's schema"},
        {"stability.sqlite3", "UPDATE cards SET stability = 1e308", "card 1 has a stability of"},
        {"difficulty.sqlite3", "UPDATE cards SET difficulty = -9e999", "card 1 has a difficulty of -inf"},
        {"state.sqlite3", "UPDATE cards SET state = 99", "card 1 has a state of 99"},
        {"due.sqlite3", "UPDATE cards SET due = 9223372036854775807", "card 1 has a day out of range"},
    };
    for (const auto& c : cases) {
        if (c.change) {
            run("hallo\n\n", "2026-12-14 12:00:00", std::string("--database ") + c.database + " german");
            const std::string change = "sqlite3 " + quoted(folder.at(c.database)) + " " + quoted(c.change);
            ASSERT_EQ(std::system(change.c_str()), 0) << c.change;
        }
        const std::string before = statesOf(folder.at(c.database));
        for (const std::string arguments : {"german", "--stats german", "--stats"}) {
            const ReviewRun refused =
                run("danke\n\n", "2026-12-15 12:00:00", std::string("--database ") + c.database + " " + arguments);
            EXPECT_EQ(refused.status, 1) << c.database << ' ' << arguments;
            EXPECT_NE(refused.errors.find(c.error), std::string::npos) << c.database << ": " << refused.errors;
            EXPECT_EQ(refused.output.find("What is"), std::string::npos) << c.database;
            EXPECT_EQ(statesOf(folder.at(c.database)), before) << c.database << ' ' << arguments;
        }
    }
}

// The log goes only where it may: never over the database or the files
// beside it, over a file that is there only with --force, and never into
// anything but a regular file.
TEST_F(ReviewProgram, TheLogReplacesNothingItShouldNot) {
    run("hallo\n\n", "2026-12-14 12:00:00", "--ask definitions german");
    ASSERT_EQ(mkfifo(folder.at("fifo").c_str(), 0600), 0);
    const std::string list = fileBytes(folder.at("notes/german.txt"));
    const std::string database = statesOf(folder.at("reviews.sqlite3"));
    const struct {
        const char* arguments;
        int status;
        const char* error;
    } cases[] = {
        {"--export-log reviews.sqlite3", 1, "reviews.sqlite3: not written: it is the review database"},
        {"--export-log ./reviews.sqlite3-wal", 1, "it is the review database"},
        {"--force --export-log reviews.sqlite3", 1, "it is the review database"},
        {"--export-log notes/german.txt", 1, "notes/german.txt: not written: it exists now; give --force"},
        {"--force --export-log fifo", 1, "fifo: not written: not a regular file"},
        {"--export-log=", 2, "--export-log takes a file name"},
    };
    for (const auto& c : cases) {
        const ReviewRun refused = run("", "2026-12-14 12:00:00", c.arguments);
        EXPECT_EQ(refused.status, c.status) << c.arguments;
        EXPECT_NE(refused.errors.find(c.error), std::string::npos) << c.arguments << ": " << refused.errors;
        EXPECT_EQ(fileBytes(folder.at("notes/german.txt")), list) << c.arguments;
        EXPECT_EQ(statesOf(folder.at("reviews.sqlite3")), database) << c.arguments;
    }
    const ReviewRun standardOutput = run("", "2026-12-14 12:00:00", "--export-log -");
    EXPECT_EQ(standardOutput.status, 0);
    EXPECT_EQ(occurrences(standardOutput.output, "\n"), 2u) << standardOutput.output;
    EXPECT_EQ(standardOutput.errors, "brevlin-review: the log's days begin at 4:00 in the time zone UTC (UTC+0000 now): "
                                     "give FSRS's optimiser that zone, and 4 as the hour the next day starts\n");
    EXPECT_EQ(run("", "2026-12-14 12:00:00", "--export-log log.csv").status, 0);
    EXPECT_EQ(fileBytes(folder.at("log.csv")), standardOutput.output);
    EXPECT_EQ(run("", "2026-12-14 12:00:00", "--export-log log.csv").status, 1);
    EXPECT_EQ(run("", "2026-12-14 12:00:00", "--force --export-log log.csv").status, 0);
}

// A database's name is a file's name: never a link, whether it leads to a
// file or to nothing, and never one of SQLite's URIs or its :memory:.
TEST_F(ReviewProgram, DatabaseNamesAreFilesNeverLinksOrUris) {
    run("hallo\n\n", "2026-12-14 12:00:00", "--ask definitions german");
    ASSERT_EQ(symlink("reviews.sqlite3", folder.at("link.sqlite3").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.sqlite3", folder.at("dangling.sqlite3").c_str()), 0);
    const std::string database = statesOf(folder.at("reviews.sqlite3"));
    for (const char* link : {"link.sqlite3", "dangling.sqlite3"}) {
        const ReviewRun refused = run("danke\n\n", "2026-12-14 12:00:00", std::string("--database ") + link + " german");
        EXPECT_EQ(refused.status, 1) << link;
        EXPECT_NE(refused.errors.find("not a regular file"), std::string::npos) << link << ": " << refused.errors;
        EXPECT_EQ(refused.output.find("What is"), std::string::npos) << link;
    }
    EXPECT_EQ(statesOf(folder.at("reviews.sqlite3")), database);
    EXPECT_EQ(stateOf(folder.at("nowhere.sqlite3")), "absent");
    for (const char* name : {":memory:", "file:b.sqlite3?mode=memory"}) {
        const ReviewRun kept =
            run("hallo\n\n", "2026-12-14 12:00:00", std::string("--database '") + name + "' --ask definitions german");
        EXPECT_EQ(kept.status, 0) << name << ": " << kept.errors;
        EXPECT_EQ(sql("ATTACH '" + folder.at(name) + "' AS d; SELECT count(*) FROM d.reviews"), "1\n") << name;
        struct stat status {};
        ASSERT_EQ(stat(folder.at(name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(stateOf(folder.at("b.sqlite3")), "absent");
    const ReviewRun empty = run("", "2026-12-14 12:00:00", "--database '' german");
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.errors.find("--database takes a file name"), std::string::npos) << empty.errors;
}

// As a learner without root: a database that cannot be written is said so
// before any question, and is still read for its statistics, with nothing
// left beside it either way.
TEST_F(ReviewProgram, ReadOnlyDatabasesToldBeforeAQuestion) {
    if (std::system("command -v setpriv > /dev/null") != 0) GTEST_SKIP() << "setpriv (util-linux) is missing";
    std::system(("mkdir " + folder.at("store")).c_str());
    run("hallo\n\n", "2026-12-14 12:00:00", "--database store/r.sqlite3 --ask definitions german");
    const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string inFolder = "cd " + quoted(folder.path()) + " && ";
    ASSERT_EQ(std::system((inFolder + "chmod 755 . notes && chmod 644 notes/german.txt && chown -R 65534 store && "
                                      "chmod 444 store/r.sqlite3").c_str()),
              0);
    const struct {
        const char* folderMode;
        const char* arguments;
        int status;
        const char* shown;
    } cases[] = {
        {"755", "german", 1, "read-only: no answer could be kept"},
        {"555", "german", 1, "read-only: no answer could be kept"},
        {"755", "--stats german", 0, "Cards: new 5, learning 1"},
        {"555", "--stats", 0, "Cards: new 0, learning 1"},
        {"555", "--export-log -", 0, "card_id,review_time"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(std::system((inFolder + "chmod " + c.folderMode + " store").c_str()), 0);
        const std::string before = statesOf(folder.at("store/r.sqlite3"));
        const std::string command = inFolder + "echo danke | TZ=UTC faketime '2026-12-15 12:00:00' " + nobody + BREVLIN_REVIEW_PATH +
                                    " --database store/r.sqlite3 " + c.arguments + " > /dev/stdout 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        for (int byte; (byte = std::fgetc(pipe)) != EOF;) output += static_cast<char>(byte);
        const int status = pclose(pipe);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.arguments << ": " << output;
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.arguments << ": " << output;
        EXPECT_EQ(output.find("What is"), std::string::npos) << c.arguments;
        EXPECT_EQ(statesOf(folder.at("store/r.sqlite3")), before) << c.folderMode << ' ' << c.arguments;
    }
}

TEST_F(ReviewProgram, TwoSessionsAtOnce) {
    writeBytes(folder.at("notes/other.txt"), "one|eins\ntwo|zwei\nthree|drei");
    writeBytes(folder.at("in1"), kAllRight);
    writeBytes(folder.at("in2"), "eins\n\nzwei\n\ndrei\n\n");
    // At noon: both sessions on one day.
    const std::string session = "TZ=UTC faketime '2026-12-14 12:00:00' " + std::string(BREVLIN_REVIEW_PATH) +
                                " --database reviews.sqlite3 --ask definitions ";
    const std::string command = "cd " + quoted(folder.path()) + " && (" + session + "german < in1 > out1 2>&1 & " +
                                session + "other < in2 > out2 2>&1; wait)";
    // Both sessions start on no database: one makes it while the other looks.
    // The window is narrow, so it is opened several times.
    for (int round = 0; round < 8; ++round) {
        std::system(("cd " + quoted(folder.path()) + " && rm -f reviews.sqlite3*").c_str());
        ASSERT_EQ(std::system(command.c_str()), 0) << "round " << round;
        EXPECT_EQ(sql("SELECT count(*) FROM reviews"), "6\n")
            << "round " << round << ":\n" << fileBytes(folder.at("out1")) << "\n" << fileBytes(folder.at("out2"));
        EXPECT_EQ(sql("SELECT count(*) FROM cards WHERE state = 1"), "6\n") << "round " << round;
    }
}

// A small file system of its own: root alone may mount one.
TEST_F(ReviewProgram, FullDiskAndReadOnlyEndSayingWhatWasKept) {
    const std::string disk = folder.at("disk");
    system(("mkdir -p " + disk).c_str());
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=600k") != 0) GTEST_SKIP() << "no tmpfs can be mounted";
    std::string words;
    for (int i = 0; i < 400; ++i) words += (i ? "\n" : "") + std::string(300, 'a') + std::to_string(i) + "|x";
    writeBytes(folder.at("notes/long.txt"), words);
    std::string input;
    for (int i = 0; i < 400; ++i) input += "x\n\n";
    const ReviewRun full = run(input, "2026-12-14 12:00:00", "--database disk/r.sqlite3 --new 400 --ask terms long");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.output.find("The review database cannot be written: database or disk is full"),
              std::string::npos);
    const size_t at = full.output.rfind("kept.");
    ASSERT_NE(at, std::string::npos);
    const std::string kept = full.output.substr(full.output.rfind('\n', at) + 1);
    EXPECT_EQ(std::to_string(std::stoi(kept)) + "\n",
              sql("ATTACH '" + disk + "/r.sqlite3' AS d; SELECT count(*) FROM d.reviews"));
    umount(disk.c_str());

    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m"), 0);
    run("hallo\n\n", "2026-12-14 12:00:00", "--database disk/r.sqlite3 german");
    ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const ReviewRun readOnly = run("danke\n\n", "2026-12-14 12:00:00", "--database disk/r.sqlite3 german");
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_NE((readOnly.output + readOnly.errors).find("0 answers were kept"), std::string::npos)
        << readOnly.output << readOnly.errors;
    umount(disk.c_str());
}

// An answer to --help or --version that cannot be written is not an answer
// given: status 2 and the reason, as every Brevlin program says it.
TEST_F(ReviewProgram, HelpThatCannotBeWrittenEndsWithStatusTwo) {
    for (const char* argument : {"--help", "--version"}) {
        const std::string command = std::string(BREVLIN_REVIEW_PATH) + " " + argument + " > /dev/full 2> " +
                                    quoted(folder.at("errors"));
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << argument;
        EXPECT_EQ(fileBytes(folder.at("errors")), "brevlin-review: standard output: No space left on device\n")
            << argument;
    }
}

// A month of sessions on forty cards, each answer rated by its key, then
// --optimize: the figures said, the fit kept in the database with the
// cards' memories recomputed, and the next session scheduled by it, unless
// --parameters says otherwise for that run.
TEST_F(ReviewProgram, OptimizeFitsTheLogAndTheNextSessionUsesIt) {
    std::string words, input;
    for (int i = 0; i < 40; ++i) words += (i ? "\n" : "") + std::string("w") + std::to_string(i) + "|d" + std::to_string(i);
    writeBytes(folder.at("notes/many.txt"), words);
    const char keys[] = "3314332343";  // Good mostly, some Again, Hard and Easy
    for (int i = 0; i < 400; ++i) input += std::string("x\n") + keys[i % 10] + "\n";
    const ReviewRun early = run(input, "2026-12-01 12:00:00", "--new 40 --ask definitions many");
    ASSERT_EQ(early.status, 0) << early.errors;
    const ReviewRun few = run("", "2026-12-01 13:00:00", "--optimize");
    EXPECT_EQ(few.status, 0) << few.errors;
    EXPECT_NE(few.output.find(" reviews: too few to fit, which needs 8 reviews each a day or more after the card's "
                               "review before; the parameters in use stay.\n"),
              std::string::npos) << few.output;
    for (int day = 2; day <= 30; ++day) {
        const std::string date = "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 12:00:00";
        ASSERT_EQ(run(input.substr(static_cast<size_t>(day % 10) * 4), date, "--ask definitions many").status, 0);
    }
    const std::string stabilities = sql("SELECT group_concat(stability) FROM cards");
    const ReviewRun optimized = run("", "2027-01-01 12:00:00", "--optimize many");
    EXPECT_EQ(optimized.status, 0) << optimized.errors;
    EXPECT_NE(optimized.output.find(" reviews: FSRS-6 fitted to them.\n                     log loss  RMSE (bins)\n"
                                    "  parameters in use  "),
              std::string::npos) << optimized.output;
    EXPECT_NE(optimized.output.find("predict your recall better: they are kept and used from now on.\n"),
              std::string::npos) << optimized.output;
    EXPECT_NE(optimized.output.find("A year simulated with 40 cards, 20 new a day:\n"), std::string::npos);
    EXPECT_EQ(occurrences(optimized.output, "  *\n"), 1u) << optimized.output;
    EXPECT_EQ(sql("SELECT fitted_at, in_use, reviews = (SELECT count(*) FROM reviews) FROM fits"), "1798804800|1|1\n");
    EXPECT_NE(sql("SELECT group_concat(stability) FROM cards"), stabilities);

    // Easy at first sight: the card's stability is the fit's w3.
    const std::string kept = sql("SELECT parameters FROM fits");
    size_t at = 0;
    for (int comma = 0; comma < 3; ++comma) at = kept.find(',', at) + 1;
    const double easy = std::stod(kept.substr(at));
    EXPECT_GT(std::abs(easy - 8.2956), 0.01) << kept;
    writeBytes(folder.at("notes/one.txt"), "hello|hallo\nthank you|danke");
    ASSERT_EQ(run("x\n4\n", "2027-01-02 12:00:00", "--new 1 --ask definitions one").status, 0);
    EXPECT_NEAR(std::stod(sql("SELECT stability FROM cards WHERE shown = 'hello'")), easy, 1e-9 * easy);
    const std::string given = "0.212,1.2931,2.3065,31.5,6.4133,0.8334,3.0194,0.001,1.8722,0.1666,0.796,1.4835,"
                              "0.0614,0.2629,1.6483,0.6014,1.8729,0.5425,0.0912,0.0658,0.1542";
    ASSERT_EQ(run("x\n4\n", "2027-01-02 12:00:00", "--new 2 --ask definitions --parameters " + given + " one").status, 0);
    EXPECT_EQ(sql("SELECT stability FROM cards WHERE shown = 'thank you'"), "31.5\n");
}

}  // namespace

namespace {

// A database as brevlin-review wrote it at schema version 2: its statements
// as that version made them, and a card answered three times, the last an
// Again that made a lapse.
const char kSchemaTwoDatabase[] = R"(
PRAGMA application_id = 1114797676;
CREATE TABLE cards (
    id INTEGER PRIMARY KEY,
    asked INTEGER NOT NULL,
    shown TEXT NOT NULL,
    answer TEXT NOT NULL,
    words_hash INTEGER NOT NULL,
    state INTEGER NOT NULL,
    step INTEGER NOT NULL,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    due INTEGER NOT NULL,
    last_day INTEGER NOT NULL,
    first_day INTEGER NOT NULL,
    UNIQUE (asked, shown, answer)
);
CREATE TABLE reviews (
    id INTEGER PRIMARY KEY,
    card INTEGER NOT NULL REFERENCES cards (id),
    reviewed_at INTEGER NOT NULL,
    day INTEGER NOT NULL,
    rating INTEGER NOT NULL,
    state INTEGER NOT NULL,
    duration INTEGER NOT NULL
);
CREATE INDEX reviews_by_day ON reviews (day);
CREATE TABLE checks (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    day INTEGER NOT NULL
);
-- words_hash: FNV-1a of the side asked, then each text's length (8 bytes, the
-- lowest first) and bytes.
INSERT INTO cards VALUES (1, 0, 'hello', 'hallo', -7664085008116904375, 3, 0, 0.5, 7.5, 1797170600, 20800, 20780);
INSERT INTO reviews VALUES (1, 1, 1795000000000, 20780, 4, 0, 3000);
INSERT INTO reviews VALUES (2, 1, 1795900000000, 20790, 3, 2, 2500);
INSERT INTO reviews VALUES (3, 1, 1797170000000, 20800, 1, 2, 4000);
INSERT INTO checks VALUES (1, 20800);
PRAGMA user_version = 2;
)";

}  // namespace

// An older database is brought up to date in place: every card and answer
// kept, the lapses counted from its log, and what is typed kept from now on.
TEST_F(ReviewProgram, ADatabaseOfSchemaTwoIsBroughtUpToDateWithNothingLost) {
    writeBytes(folder.at("old.sql"), kSchemaTwoDatabase);
    ASSERT_EQ(std::system(("sqlite3 " + folder.at("reviews.sqlite3") + " < " + folder.at("old.sql")).c_str()), 0);
    // 2026-12-14 (day 20801): the card, relearning, due since yesterday.
    const ReviewRun day = run("hallo\n\n", "2026-12-14 12:00:00", "--new 0 --ask definitions german");
    EXPECT_EQ(day.status, 0) << day.errors;
    EXPECT_NE(day.output.find("Due 0  New 0  Learning 1"), std::string::npos) << day.output;
    EXPECT_NE(day.output.find("What is the definition of hello: That's correct!"), std::string::npos);
    EXPECT_EQ(sql("PRAGMA user_version"), "5\n");
    EXPECT_EQ(sql("SELECT id, asked, shown, answer, first_day, lapses, carried_to IS NULL FROM cards"),
              "1|0|hello|hallo|20780|1|1\n");
    EXPECT_EQ(sql("SELECT id, card, reviewed_at, day, rating, state, duration, quote(typed) FROM reviews WHERE id <= 3"),
              "1|1|1795000000000|20780|4|0|3000|NULL\n"
              "2|1|1795900000000|20790|3|2|2500|NULL\n"
              "3|1|1797170000000|20800|1|2|4000|NULL\n");
    EXPECT_EQ(sql("SELECT rating, state, typed FROM reviews WHERE id = 4"), "3|3|hallo\n");
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok\n");
}

// A card forgotten as often as --leech-after says is set aside, said at
// that answer and listed with what was typed and the record it is the
// answer of; a typo fixed in its record carries its memory over to a new
// card, which is asked again.
TEST_F(ReviewProgram, ALeechSetAsideListedAndTakenBackByATypoFix) {
    const std::string options = "--new 1 --ask definitions --leech-after 1 german";
    const ReviewRun first = run("hallo\n4\n", "2026-12-14 12:00:00", options);  // Easy: 8 days
    EXPECT_EQ(first.status, 0) << first.errors;
    ReviewRun day = run("DANKE\n\n", "2026-12-22 12:00:00", "--new 0 --ask definitions --leech-after 1 german");
    EXPECT_EQ(day.status, 0) << day.errors;
    EXPECT_NE(day.output.find("Forgotten 1 time: a leech, set aside unless rated otherwise; see --leeches.\n"),
              std::string::npos)
        << day.output;
    EXPECT_EQ(occurrences(day.output, "What is the definition of hello"), 1u) << "not asked again after its step";
    EXPECT_EQ(sql("SELECT lapses, state FROM cards"), "1|3\n");
    EXPECT_EQ(sql("SELECT rating, typed FROM reviews ORDER BY id"), "4|hallo\n1|DANKE\n");

    const ReviewRun listed = run("", "2026-12-22 13:00:00", "--leech-after 1 --leeches german");
    EXPECT_EQ(listed.status, 0) << listed.errors;
    EXPECT_EQ(listed.output,
              "What is the definition of hello: hallo (forgotten 1 time)\n"
              "    typed DANKE: the definition of thank you\n"
              "1 leech set aside, forgotten 1 time or more: changing a record's words in the list takes its card "
              "back in.\n");
    EXPECT_EQ(run("", "2026-12-22 13:00:00", "--leeches").output,
              "No leeches: no card has been forgotten 8 times.\n");
    EXPECT_EQ(run("", "2026-12-23 12:00:00", "--new 0 --ask definitions --leech-after 1 german").output.find("What is"),
              std::string::npos);

    // "hallo" fixed to "Hallo!": the card's memory, relearning, goes over to the new card.
    writeBytes(folder.at("notes/german.txt"), "hello|Hallo!\nthank you|danke\ngood morning|guten Morgen");
    day = run("Hallo!\n\n", "2026-12-23 12:00:00", "--new 0 --ask definitions --leech-after 1 german");
    EXPECT_NE(day.output.find("Due 0  New 0  Learning 1"), std::string::npos) << day.output;
    EXPECT_NE(day.output.find("What is the definition of hello: That's correct!"), std::string::npos);
    EXPECT_EQ(sql("SELECT id, answer, state, lapses, quote(carried_to) FROM cards ORDER BY id"),
              "1|hallo|3|1|2\n2|Hallo!|2|0|NULL\n");
    EXPECT_EQ(sql("SELECT card, state FROM reviews ORDER BY id"), "1|0\n1|2\n2|3\n");
    EXPECT_EQ(run("", "2026-12-23 13:00:00", "--leech-after 1 --leeches").output.find("leech set aside"),
              std::string::npos);
}

// Cards are told apart by their words: a card whose hash is another's (here
// written so by hand) never lends that card its progress.
TEST_F(ReviewProgram, ACardWithAnotherCardsHashNeverTakesItsProgress) {
    EXPECT_EQ(run("hallo\n4\ndanke\n4\n", "2026-12-14 12:00:00", "--new 2 --ask definitions german").status, 0);
    // Read before it: id 0.
    sql("INSERT INTO cards (id, asked, shown, answer, words_hash, state, step, stability, difficulty, due, last_day, "
        "first_day) SELECT 0, 0, 'far', 'away', words_hash, 2, 0, 300, 5, 1900000000, 20801, 20700 FROM cards "
        "WHERE shown = 'thank you'");
    sql("UPDATE cards SET due = 1797000000 WHERE shown = 'thank you'");
    const ReviewRun day = run("danke\n\n", "2026-12-15 12:00:00", "--new 0 --ask definitions german");
    EXPECT_NE(day.output.find("Due 1  New 0  Learning 0"), std::string::npos) << day.output;
    EXPECT_NE(day.output.find("What is the definition of thank you: That's correct!"), std::string::npos);
    EXPECT_EQ(sql("SELECT shown, stability, due FROM cards WHERE id = 0"), "far|300.0|1900000000\n");
}
