// The store's side of the review log as the record: replays when the
// parameters change, this machine's lines numbered once, other machines'
// reviews merged once.
#include "store.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <sqlite3.h>

#include "local_time.h"
#include "temporary_folder.h"
#include "time_zone.h"

namespace {

constexpr std::int64_t kNoonMs = 1797336000000;  // 2026-12-15 12:00 UTC
constexpr std::int64_t kDayMs = 86400000;

ReviewStore opened(const std::string& path, const SchemaPatches& patches = schemaPatches()) {
    StoreFailure failure;
    auto store = openStore(path, failure, patches);
    if (!store) throw std::runtime_error("not opened: " + failure.detail);
    return std::move(*store);
}

const AskedWords kHallo{QuestionKind::AskDefinition, "hello", "hallo"};

// Good on four days, a week apart.
void answerFourWeeks(ReviewStore& store, const SchedulerSettings& settings) {
    for (int week = 0; week < 4; ++week) {
        const std::int64_t at = kNoonMs + week * 7 * kDayMs;
        StoreFailure failure;
        ASSERT_TRUE(saveAnswer(store, kHallo, {Rating::Good, at, localDayOf(at / 1000), 2000}, settings, failure))
            << failure.detail;
    }
}

}  // namespace

// New parameters recompute every card's memory from its reviews; its due
// time stays unless the learner asks for it to move, as in Anki.
TEST(SharedLogStore, NewParametersReplayEveryCard) {
    const TimeZone zone("UTC0");
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    const SchedulerSettings defaults;
    StoreFailure failure;
    ASSERT_TRUE(replayedForParameters(store, defaults, false, failure)) << failure.detail;
    answerFourWeeks(store, defaults);
    const StoredCard before = storedCards(store, failure).at(0);

    SchedulerSettings changed;
    changed.w[8] = 1.0;  // stability grows more slowly after a recall (1.8722 by default)
    ASSERT_TRUE(replayedForParameters(store, changed, false, failure)) << failure.detail;
    const StoredCard kept = storedCards(store, failure).at(0);
    EXPECT_LT(kept.memory.stability, before.memory.stability);
    EXPECT_EQ(kept.due, before.due);
    EXPECT_EQ(logPlace(store, failure)->replayedWith, parametersText(changed.w));

    ASSERT_TRUE(replayedForParameters(store, changed, true, failure)) << failure.detail;
    const StoredCard moved = storedCards(store, failure).at(0);
    EXPECT_EQ(moved.memory.stability, kept.memory.stability);
    EXPECT_LT(moved.due, before.due);

    // The same parameters again: nothing to replay, the due time left.
    ASSERT_TRUE(replayedForParameters(store, defaults, false, failure));
    ASSERT_TRUE(replayedForParameters(store, defaults, false, failure));
    EXPECT_EQ(storedCards(store, failure).at(0).due, moved.due);
    EXPECT_EQ(storedCards(store, failure).at(0).memory.stability, before.memory.stability);
}

// Every answer is numbered in this machine's log when it is saved; the
// lines not yet written come until they are noted as written, and a
// database from before the shared log numbers the answers it holds.
TEST(SharedLogStore, OwnLinesNumberedOnce) {
    const TimeZone zone("UTC0");
    TemporaryFolder folder;
    const std::string path = folder.at("r.sqlite3");
    {
        ReviewStore old = opened(path, {schemaPatches()[0], schemaPatches()[1]});
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "INSERT INTO cards VALUES (1, 1, 'hallo', 'hello', 0, 2, 0, 2.3, 5.1, 0, 20437, 20437);"
                     "INSERT INTO reviews VALUES (1, 1, 1765800000000, 20437, 3, 0, 1000);"
                     "INSERT INTO reviews VALUES (2, 1, 1765900000000, 20438, 1, 2, 1000);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ReviewStore store = opened(path);
    StoreFailure failure;
    answerFourWeeks(store, {});
    std::vector<LogLine> lines = ownLinesToWrite(store, failure);
    ASSERT_EQ(lines.size(), 6u) << failure.detail;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].sequence, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(lines[0].words.shown, "hallo");
    EXPECT_EQ(lines[1].rating, Rating::Again);
    EXPECT_EQ(lines[2].words.shown, "hello");
    EXPECT_EQ(lines[5].reviewedAtMs, kNoonMs + 21 * kDayMs);
    ASSERT_TRUE(noteOwnLinesWritten(store, 4, failure));
    lines = ownLinesToWrite(store, failure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].sequence, 5);
    ASSERT_TRUE(noteOwnLinesWritten(store, 6, failure));
    EXPECT_TRUE(ownLinesToWrite(store, failure).empty());
}

// Another machine's reviews count once, however often they are read, and
// the card comes out as a replay of all its reviews in time order.
TEST(SharedLogStore, OtherMachinesReviewsMergedOnce) {
    const TimeZone zone("UTC0");
    TemporaryFolder folder;
    ReviewStore store = opened(folder.at("r.sqlite3"));
    SchedulerSettings settings;
    StoreFailure failure;
    answerFourWeeks(store, settings);
    const std::vector<MachineReview> theirs = {
        {"00000000000000bb", {1, kHallo, kNoonMs + 2 * kDayMs, Rating::Again, 1000, ""}},
        {"00000000000000bb", {2, kHallo, kNoonMs + 30 * kDayMs, Rating::Hard, 1000, ""}},
        {"00000000000000bb", {3, {QuestionKind::AskTerm, "hallo", "hello"}, kNoonMs, Rating::Easy, 1000, ""}},
    };
    for (int reading = 0; reading < 3; ++reading) {
        const auto added = mergeReviews(store, theirs, {{"00000000000000bb-x.brevlin-log", 100, 3}}, settings, failure);
        ASSERT_TRUE(added) << failure.detail;
        EXPECT_EQ(*added, reading == 0 ? 3u : 0u);
    }
    const std::vector<StoredCard> cards = storedCards(store, failure);
    ASSERT_EQ(cards.size(), 2u);
    std::vector<LoggedRating> all;
    for (std::int64_t at : {kNoonMs, kNoonMs + 2 * kDayMs, kNoonMs + 7 * kDayMs, kNoonMs + 14 * kDayMs,
                            kNoonMs + 21 * kDayMs, kNoonMs + 30 * kDayMs})
        all.push_back({at, localDayOf(at / 1000), at == kNoonMs + 2 * kDayMs ? Rating::Again
                                                  : at == kNoonMs + 30 * kDayMs ? Rating::Hard
                                                                                : Rating::Good});
    const Replay replay = replayed(all, cards[0].hash, settings);
    EXPECT_EQ(cards[0].memory.stability, replay.last.memory.stability);
    EXPECT_EQ(cards[0].memory.difficulty, replay.last.memory.difficulty);
    EXPECT_EQ(cards[0].due, replay.due);
    EXPECT_EQ(cards[1].memory.state, CardState::Review);
    const std::vector<LogFileMark> marks = logFileMarks(store, failure);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].bytes, 100);
    const std::vector<MachineSeen> machines = machinesSeen(store, failure);
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0].machine, "00000000000000bb");
    EXPECT_EQ(machines[0].reviews, 3);
    EXPECT_EQ(machines[1].reviews, 4);
    EXPECT_EQ(machines[1].lastReviewMs, kNoonMs + 21 * kDayMs);
}
