#include "review_session.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "expected_screens.h"
#include "temporary_folder.h"
#include "time_zone.h"

namespace {

constexpr std::int64_t kStartMs = 1797336000000;  // 2026-12-15 12:00 UTC
constexpr std::int64_t kTick = 1500;              // ms between two readings of the clock

// Standard input and output of one session, kept in strings.
class ConsoleText {
public:
    explicit ConsoleText(const std::string& input) : input_(input) {
        std::cin.clear();
        in_ = std::cin.rdbuf(input_.rdbuf());
        out_ = std::cout.rdbuf(output_.rdbuf());
    }
    ~ConsoleText() {
        std::cin.rdbuf(in_);
        std::cout.rdbuf(out_);
        std::cin.clear();
    }
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;
    std::string output() const { return output_.str(); }

private:
    std::istringstream input_;
    std::ostringstream output_;
    std::streambuf* in_;
    std::streambuf* out_;
};

// The review log's rows, each "card,time,rating,state,duration" with the
// time in ticks since the session started.
std::vector<std::string> loggedRows(ReviewStore& store) {
    std::ostringstream log;
    StoreFailure failure;
    EXPECT_TRUE(exportLog(store, log, failure)) << failure.detail;
    std::istringstream lines(log.str());
    std::vector<std::string> rows;
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        fields[1] = "t" + std::to_string((std::stoll(fields[1]) - kStartMs) / kTick);
        rows.push_back(fields[0] + ',' + fields[1] + ',' + fields[2] + ',' + fields[3] + ',' + fields[4]);
    }
    return rows;
}

// A new database in folder.
ReviewStore newStore(const TemporaryFolder& folder) {
    StoreFailure failure;
    auto store = openStore(folder.at("reviews.sqlite3"), failure);
    if (!store) throw std::runtime_error("not opened: " + failure.detail);
    return std::move(*store);
}

SessionSettings definitionsAsked() {
    SessionSettings settings;
    settings.sides = AskedSides::Definitions;
    settings.scheduler.fuzz = false;
    return settings;
}

}  // namespace

// Sessions on a new list, the wall clock read at the start, then before each
// card and at its answer, each reading a tick after the last; the time an
// answer took is the steady clock's, from the question to the answer.
TEST(ReviewSession, AnswersKeysAndTimes) {
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> logged;  // card, ticks, rating, state before, duration
        std::vector<std::string> shown;   // in this order
        std::string tally;
    } cases[] = {
        {"right", "hallo\n\n",
         {"1,t2,3,0,1500"},
         {"What is the definition of hello: ", "That's correct!", "Next: in 10 minutes",
          "Rate it yourself: 1 Again 1m  2 Hard 6m  [3 Good 10m]  4 Easy 8d\n", "What is the definition of thank you: "},
         "Reviewed 1 card, 1 of them new; right the first time: 1."},
        {"rated otherwise: the wait its key showed", "hallo\n4\n",
         {"1,t2,4,0,1500"},
         {"Next: in 10 minutes\n", "  [3 Good 10m]  4 Easy 8d\n", "Next: in 8 days\n",
          "What is the definition of thank you: "},
         "right the first time: 1."},
        {"the word asked, typed back, asked again and not rated", "Hello\nhallo\n\n",
         {"1,t2,3,0,1500"},
         {"What is the definition of hello: ", "That is the word asked: type its definition.\n",
          "What is the definition of hello: ", "That's correct!"},
         "right the first time: 1."},
        {"another record's answer: wrong, and named", "danke\n\n",
         {"1,t2,1,0,1500"},
         {band("Sorry, that's wrong!") + "\nThe correct answer was hallo\nThat is the definition of thank you.\n",
          "Rate it yourself: [1 Again 1m]  2 Hard 6m  3 Good 10m  4 Easy 8d\n"},
         "right the first time: 0."},
        {"near miss", "halo\n\n",
         {"1,t2,2,0,1500"},
         {band("Almost! Counted as hard.") + "\nThe correct answer was hal[l]o\n", "Next: in 6 minutes"},
         "Reviewed 1 card, 1 of them new; right the first time: 0."},
        {"wrong, then rated Good by its key", "hullo there\n3\n",
         {"1,t2,3,0,1500"},
         {band("Sorry, that's wrong!") + "\nThe correct answer was hallo\n", "Next: in 1 minute"},
         "right the first time: 1."},
        {"wrong, its step not over when nothing else is left: the end, with no one to wait",
         "x\n\ndanke\n\nhallo\n\n",
         {"1,t2,1,0,1500", "2,t4,3,0,1500"},
         {"What is the definition of hello: ", "Sorry, that's wrong!", "What is the definition of thank you: ",
          "Reviewed 2 cards, 2 of them new; right the first time: 1."},
         "Still learning: 2 cards, the first due again in 1 minute.\n"},
        {"input ended at the first question", "", {}, {"What is the definition of hello: "},
         "Reviewed 0 cards, 0 of them new"},
    };
    const TimeZone zone("UTC0");
    for (const auto& c : cases) {
        TemporaryFolder folder;
        ReviewStore store = newStore(folder);
        const Vocabulary list = *vocabularyFrom("hello|hallo\nthank you|danke");
        // Each reading of the wall clock moves both clocks a tick on.
        std::int64_t readings = 0;
        const Clock clock{[&readings] { return kStartMs + kTick * readings++; },
                          [&readings] { return kTick * readings; }};
        ConsoleText console(c.input);
        const SessionOutcome outcome = runReviewSession(store, list, definitionsAsked(), clock);
        const std::string output = console.output();
        EXPECT_EQ(outcome.end, SessionEnd::Done) << c.name << ": " << outcome.failure.detail;
        EXPECT_EQ(loggedRows(store), c.logged) << c.name;
        size_t at = 0;
        for (const std::string& part : c.shown) {
            at = output.find(part, at);
            ASSERT_NE(at, std::string::npos) << c.name << ": no " << part << " in order in\n" << output;
        }
        EXPECT_NE(output.find(c.tally), std::string::npos) << c.name << ":\n" << output;
    }
}

// A card answered wrong comes again once its step (a minute) is over, and
// not before: here the clock moves 40 seconds at each reading.
TEST(ReviewSession, ALearningCardComesAgainOnceItsStepIsOver) {
    const TimeZone zone("UTC0");
    TemporaryFolder folder;
    ReviewStore store = newStore(folder);
    const Vocabulary list = *vocabularyFrom("hello|hallo\nthank you|danke");
    std::int64_t readings = 0;
    const Clock clock{[&readings] { return kStartMs + 40000 * readings++; }, [&readings] { return 40000 * readings; }};
    ConsoleText console("x\n\ndanke\n\nhallo\n\n");
    runReviewSession(store, list, definitionsAsked(), clock);
    const std::string output = console.output();
    size_t at = 0;
    for (const std::string part : {"What is the definition of hello: ", "Sorry, that's wrong!",
                                   "What is the definition of thank you: ", "Next: in 10 minutes",
                                   "What is the definition of hello: ", "That's correct!",
                                   "Still learning: 2 cards, the first due again in 7 minutes.\n"}) {
        at = output.find(part, at);
        ASSERT_NE(at, std::string::npos) << "no " << part << " in order in\n" << output;
    }
}

// A card's day is the learner's local day, read from the clock given.
TEST(ReviewSession, AnswersCountForTheLocalDayOfTheClock) {
    const TimeZone zone("JST-9");
    TemporaryFolder folder;
    ReviewStore store = newStore(folder);
    const Vocabulary list = *vocabularyFrom("hello|hallo");
    const std::int64_t evening = kStartMs + 8 * 3600 * 1000;  // 20:00 UTC: 5:00 the next morning in Tokyo
    ConsoleText console("hallo\n\n");
    runReviewSession(store, list, definitionsAsked(), {[evening] { return evening; }, [] { return 0; }});
    StoreFailure failure;
    const auto answers = answersSince(store, 0, failure);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].day, localDayOf(evening / 1000));
    EXPECT_EQ(answers[0].day, daysFromDate(2026, 12, 16));
}
