/*
 * Checks the scheduler against fixed reference numbers and against rules that must hold over grids
 * of cards. Sequences are replayed by feeding each returned memory into the next call, while the
 * test itself advances the day. Fuzz is switched off where exact intervals are expected. Day
 * numbers such as 20000 are arbitrary: only the difference to a card's last day enters the
 * formulas.
 */
#include "fsrs.h"
#include "local_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMinute = 60;

// Fuzz is on by default, and a rating given without a draw has draw 0, which would pick the low
// end of the range: 93 days instead of 100.
SchedulerSettings unfuzzed() {
    SchedulerSettings settings;
    settings.fuzz = false;
    return settings;
}

std::int64_t dayAt(std::int64_t localSeconds) { return dayOfLocalSeconds(localSeconds); }

// A card rated in turn, each rating when the card falls due; the intervals
// in whole days.
std::vector<std::int64_t> intervalsWhenDue(const std::vector<Rating>& ratings) {
    const SchedulerSettings settings = unfuzzed();
    CardMemory card;
    // Noon leaves the minute steps far from midnight, so they stay within one day.
    std::int64_t now = 1767268800;  // a noon
    std::vector<std::int64_t> intervals;
    for (Rating rating : ratings) {
        const Scheduled next = schedule(card, {rating, dayAt(now)}, settings);
        // Whole division: a step of 600 seconds counts as 0 days.
        intervals.push_back(next.intervalSeconds / kDay);
        card = next.memory;
        // Moves the clock by exactly the wait, so the next rating comes at the due moment.
        now += next.intervalSeconds;
    }
    return intervals;
}

// A card rated in turn with the given days between ratings.
CardMemory ratedAfterDays(const std::vector<std::pair<Rating, int>>& ratings, const SchedulerSettings& settings,
                          std::vector<CardMemory>* along = nullptr) {
    CardMemory card;
    std::int64_t day = 20000;
    for (const auto& [rating, elapsed] : ratings) {
        // The days are added before the rating. The first pair's number has no effect on the
        // memory, since a new card has no earlier review.
        day += elapsed;
        card = schedule(card, {rating, day}, settings).memory;
        if (along) along->push_back(card);
    }
    return card;
}

// The second rating falls on the first one's day and takes the same-day formula; the later ones
// take the long-term formula.
const std::vector<std::pair<Rating, int>> kAgainThenGoodFive = {
    {Rating::Again, 0}, {Rating::Good, 0}, {Rating::Good, 1}, {Rating::Good, 3}, {Rating::Good, 8}, {Rating::Good, 21}};

}  // namespace

// The first Good gives the ten-minute step, hence 0, and the second graduates the card at
// stability 2.3065, hence 2. The two Agains give ten minutes each, first by the lapse and then by
// repeating the relearning step, and the next Good graduates the card again.
TEST(Fsrs, IntervalsOfGoodAgainGoodWhenDue) {
    const Rating G = Rating::Good, A = Rating::Again;
    EXPECT_EQ(intervalsWhenDue({G, G, G, G, G, G, A, A, G, G, G, G, G}),
              (std::vector<std::int64_t>{0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12, 21}));
}

TEST(Fsrs, MemoryAfterAgainThenGoodFive) {
    std::vector<CardMemory> along;
    const CardMemory card = ratedAfterDays(kAgainThenGoodFive, unfuzzed(), &along);
    EXPECT_NEAR(card.stability, 53.62691, 1e-4);
    EXPECT_NEAR(card.difficulty, 6.3574867, 1e-4);
    // The memories after the first five ratings; the sixth is the card checked above. The second
    // value is the same-day formula at work: 0.212 * 1.1636 = 0.24669.
    const double stabilities[] = {0.212, 0.24668919, 2.02147724, 7.86369875, 21.91771334};
    // Good alone would leave difficulty where it is. The slow fall is the pull towards Easy's
    // start: 0.999 * 6.4133 - 0.001 * 4.77 = 6.4021.
    const double difficulties[] = {6.4133, 6.40211507, 6.39094132, 6.37977875, 6.36862734};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(along[i].stability, stabilities[i], 1e-6) << "review " << i;
        EXPECT_NEAR(along[i].difficulty, difficulties[i], 1e-6) << "review " << i;
    }
}

TEST(Fsrs, WithoutSameDayParametersTheLongTermFormulasAlone) {
    SchedulerSettings settings = unfuzzed();
    // With these at zero the same-day factor is e^0 * S^0 = 1, so the second rating leaves
    // stability at 0.212 and only the later reviews move it.
    settings.w[17] = settings.w[18] = settings.w[19] = 0;
    EXPECT_NEAR(ratedAfterDays(kAgainThenGoodFive, settings).stability, 53.3351, 1e-3);
}

// The stabilities are w[0] to w[3] as they stand. Hard's difficulty is 6.4133 - e^0.8334 + 1 =
// 5.1122, and Easy's falls below the range and is raised to 1. Only Easy leaves the minute steps
// at once, with 8.2956 rounded to 8 days.
TEST(Fsrs, FirstRating) {
    const struct {
        Rating rating;
        double stability, difficulty;
        std::int64_t dueDays;
    } cases[] = {
        {Rating::Again, 0.212, 6.4133, 0},
        {Rating::Hard, 1.2931, 5.11217071, 0},
        {Rating::Good, 2.3065, 2.11810397, 0},
        {Rating::Easy, 8.2956, 1, 8},
    };
    for (const auto& c : cases) {
        const Scheduled next = schedule(CardMemory{}, {c.rating, 20000}, unfuzzed());
        EXPECT_NEAR(next.memory.stability, c.stability, 1e-6) << static_cast<int>(c.rating);
        EXPECT_NEAR(next.memory.difficulty, c.difficulty, 1e-6) << static_cast<int>(c.rating);
        EXPECT_EQ(next.intervalSeconds / kDay, c.dueDays) << static_cast<int>(c.rating);
    }
}

TEST(Fsrs, IntervalByRetention) {
    // For a stability of one day and retentions from 0.1 to 1.0. At 0.9 the interval is the
    // stability itself; at 1.0 the formula gives zero days, which is raised to the least interval
    // of 1.
    const int expected[] = {3116769, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
    for (int tenths = 1; tenths <= 10; ++tenths)
        EXPECT_EQ(intervalDays(kDefaultParameters, 1, tenths / 10.0, 100000000), expected[tenths - 1]) << tenths;
    // The loop's huge maximum keeps its results uncapped; here the same 3116769 days are cut to
    // the maximum.
    EXPECT_EQ(intervalDays(kDefaultParameters, 1, 0.1, 36500), 36500);
    // Elapsed days equal to the stability must give 0.9, whatever the stability.
    EXPECT_NEAR(recallProbability(kDefaultParameters, 17, 17), 0.9, 1e-12);
}

// Every state with every rating, the day after the card's last review
// (a review card) or on the same day (a step of minutes).
TEST(Fsrs, StepsOfEachStateAndRating) {
    constexpr std::int64_t kFromStability = -1;  // a review interval, from the new stability
    const CardMemory newCard;
    // Last seen on the day of the rating, like the second step and the relearning card, so these
    // take the same-day formula.
    const CardMemory firstStep{CardState::Learning, 0, 2.3065, 2.1181, 20000};
    const CardMemory secondStep{CardState::Learning, 1, 2.3065, 2.1181, 20000};
    // Has waited ten days by day 20000, so its rating goes through the recall and lapse formulas.
    const CardMemory review{CardState::Review, 0, 10, 5, 19990};
    const CardMemory relearning{CardState::Relearning, 0, 3, 7, 20000};
    const struct {
        // A reference, so the cards above must outlive the table.
        const CardMemory& card;
        Rating rating;
        CardState state;
        int step;
        std::int64_t interval;
    } cases[] = {
        {newCard, Rating::Again, CardState::Learning, 0, 1 * kMinute},
        {newCard, Rating::Hard, CardState::Learning, 0, 330},
        {newCard, Rating::Good, CardState::Learning, 1, 10 * kMinute},
        {newCard, Rating::Easy, CardState::Review, 0, kFromStability},
        {firstStep, Rating::Again, CardState::Learning, 0, 1 * kMinute},
        {firstStep, Rating::Hard, CardState::Learning, 0, 330},
        {firstStep, Rating::Good, CardState::Learning, 1, 10 * kMinute},
        {firstStep, Rating::Easy, CardState::Review, 0, kFromStability},
        {secondStep, Rating::Again, CardState::Learning, 0, 1 * kMinute},
        {secondStep, Rating::Hard, CardState::Learning, 1, 10 * kMinute},
        {secondStep, Rating::Good, CardState::Review, 0, kFromStability},
        {secondStep, Rating::Easy, CardState::Review, 0, kFromStability},
        {review, Rating::Again, CardState::Relearning, 0, 10 * kMinute},
        {review, Rating::Hard, CardState::Review, 0, kFromStability},
        {review, Rating::Good, CardState::Review, 0, kFromStability},
        {review, Rating::Easy, CardState::Review, 0, kFromStability},
        {relearning, Rating::Again, CardState::Relearning, 0, 10 * kMinute},
        {relearning, Rating::Hard, CardState::Relearning, 0, 15 * kMinute},
        {relearning, Rating::Good, CardState::Review, 0, kFromStability},
        {relearning, Rating::Easy, CardState::Review, 0, kFromStability},
    };
    const SchedulerSettings settings = unfuzzed();
    for (const auto& c : cases) {
        const Scheduled next = schedule(c.card, {c.rating, 20000}, settings);
        // The label names the failing row, since the twenty cases share these checks.
        const auto label = "state " + std::to_string(static_cast<int>(c.card.state)) + " step " +
                           std::to_string(c.card.step) + " rating " + std::to_string(static_cast<int>(c.rating));
        EXPECT_EQ(next.memory.state, c.state) << label;
        EXPECT_EQ(next.memory.step, c.step) << label;
        EXPECT_EQ(next.memory.lastDay, 20000) << label;
        // Rows marked kFromStability are worked out from the stability just returned. The 0.9 and
        // 36500 repeat the defaults of SchedulerSettings and must change with them. The review
        // rows match because their three intervals are already in order and need no raising.
        const std::int64_t interval =
            c.interval == kFromStability ? intervalDays(settings.w, next.memory.stability, 0.9, 36500) * kDay : c.interval;
        EXPECT_EQ(next.intervalSeconds, interval) << label;
    }
}

TEST(Fsrs, RatingsOrderStabilityAndDifficultyOfAReview) {
    const CardMemory review{CardState::Review, 0, 10, 5, 19990};
    // Both start outside what the first rating can give, so Again passes the comparisons and each
    // later rating is held against the one before it.
    double lastStability = 0, lastDifficulty = 11;
    for (Rating rating : {Rating::Again, Rating::Hard, Rating::Good, Rating::Easy}) {
        const CardMemory next = schedule(review, {rating, 20000}, unfuzzed()).memory;
        EXPECT_GT(next.stability, lastStability) << static_cast<int>(rating);
        EXPECT_LT(next.difficulty, lastDifficulty) << static_cast<int>(rating);
        lastStability = next.stability;
        lastDifficulty = next.difficulty;
    }
    // Again comes lowest of the four, and must also fall below the stability the card had before.
    EXPECT_LT(schedule(review, {Rating::Again, 20000}, unfuzzed()).memory.stability, review.stability);
}

TEST(Fsrs, FuzzSpreadsLongerIntervalsOnly) {
    const struct {
        double stability, draw;
        std::int64_t days;
    } cases[] = {
        {2, 0, 2}, {2, 0.99, 2},                       // under 2.5 days: never fuzzed
        {3, 0, 2}, {3, 0.99, 4},                       // 3 +- 1.075, never under 2
        {100, 0, 93}, {100, 0.5, 100}, {100, 0.999, 107},  // 100 +- 6.975
        {36500, 0.99999, 36500},                       // never past the maximum
    };
    // The default settings, with fuzz on.
    SchedulerSettings settings;
    for (const auto& c : cases) {
        // A same-day Good on the relearning step graduates the card, keeping
        // this stability: the interval is the stability's own.
        const CardMemory relearning{CardState::Relearning, 0, c.stability, 5, 19000};
        const Scheduled next = schedule(relearning, {Rating::Good, 19000, c.draw}, settings);
        // The same-day formula moves 2 to about 2.008 and leaves the larger stabilities as they
        // are. Were this to drift further, the expected days would mean nothing, so the test stops
        // here.
        ASSERT_NEAR(next.memory.stability, c.stability, c.stability * 0.01);
        EXPECT_EQ(next.intervalSeconds / kDay, c.days) << c.stability << " drawn at " << c.draw;
    }
    settings.fuzz = false;
    const CardMemory relearning{CardState::Relearning, 0, 100, 5, 19000};
    // The draw that gave 107 days above has no effect once fuzz is off.
    EXPECT_EQ(schedule(relearning, {Rating::Good, 19000, 0.999}, settings).intervalSeconds / kDay, 100);
}

TEST(Fsrs, ParametersFromText) {
    const std::string defaults =
        "0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796, "
        "1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542";
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(parametersFrom(defaults));
    // Exact equality is right here: the text holds the same decimals as the table, so both read as
    // the same doubles.
    EXPECT_EQ(*parametersFrom(defaults), kDefaultParameters);
    std::string blanks = defaults;
    for (char& c : blanks)
        if (c == ',') c = ' ';
    // Commas and blanks separate alike.
    EXPECT_EQ(parametersFrom(blanks), parametersFrom(defaults));
    EXPECT_EQ(parametersFrom("[" + defaults + "]"), parametersFrom(defaults));
    // Blanks before the bracket and a newline after it do not hide the pair.
    EXPECT_EQ(parametersFrom(" [" + blanks + "]\n"), parametersFrom(defaults));
    // Refused in turn: no numbers, one too many, one too few, a stray letter at either end, a nan,
    // an inf, a bracket without its partner on either side, and a doubled pair. The inf takes the
    // twenty-first place, so the count is right and only the finite check refuses it.
    const std::string refused[] = {"", defaults + ", 1", defaults.substr(0, defaults.rfind(',')),
                                   "x" + defaults, defaults + "x", defaults + ", nan",
                                   defaults.substr(0, defaults.rfind(',')) + ", inf", "[" + defaults,
                                   defaults + "]", "[[" + defaults + "]]"};
    for (const auto& text : refused) EXPECT_FALSE(parametersFrom(text)) << text;
}

// After a lapse a card never comes out stronger than S / e^(w17 * w18): a
// weak card forgotten long ago would otherwise gain stability by being
// forgotten.
TEST(Fsrs, ALapseNeverLeavesACardStrongerThanItsCap) {
    const Parameters& w = kDefaultParameters;
    SchedulerSettings settings;
    settings.fuzz = false;
    // The divisor, about 1.0507 with the default parameters.
    const double cap = std::exp(w[17] * w[18]);
    for (double stability : {0.2, 0.5, 1.0, 2.0, 5.0, 50.0})
        for (double difficulty : {1.0, 5.0, 10.0})
            for (std::int64_t elapsed : {1, 3, 30, 365}) {
                // The waits start at one day, because a lapse on the same day would use the
                // same-day formula instead of the capped one.
                const CardMemory card{CardState::Review, 0, stability, difficulty, 20000};
                const double after = schedule(card, {Rating::Again, 20000 + elapsed}, settings).memory.stability;
                // The small allowance is for rounding where the cap binds and both sides are
                // equal.
                EXPECT_LE(after, stability / cap + 1e-12) << stability << ' ' << difficulty << ' ' << elapsed;
                EXPECT_GT(after, 0) << stability << ' ' << difficulty << ' ' << elapsed;
            }
    // Where the cap binds: 0.5 / e^(0.5425 * 0.0912).
    const CardMemory weak{CardState::Review, 0, 0.5, 1.0, 20000};
    // A year's wait makes the long-term formula exceed the cap, so the capped value comes back.
    EXPECT_NEAR(schedule(weak, {Rating::Again, 20365}, settings).memory.stability, 0.475864, 1e-6);
}

// Clipped parameters keep every schedule finite, however a learner's values
// would have overflowed or divided by zero.
TEST(Fsrs, ClippedParametersKeepEveryScheduleFinite) {
    Parameters extreme;
    // Each value lies outside at least one parameter's range, so changes cannot stay empty. e^710
    // is already past what a double holds.
    for (double value : {0.0, 1e-300, 710.0, 1e300, -5.0}) {
        // Gives the same value to the 21 parameters at once.
        extreme.fill(value);
        std::vector<std::string> changes;
        SchedulerSettings settings;
        settings.w = clippedParameters(extreme, changes);
        EXPECT_FALSE(changes.empty()) << value;
        CardMemory card;
        std::int64_t day = 20000;
        for (Rating rating : {Rating::Good, Rating::Again, Rating::Easy, Rating::Good, Rating::Hard, Rating::Good}) {
            const Scheduled next = schedule(card, {rating, day}, settings);
            // Stops at the first value that is not finite, since that memory would feed the next
            // rating.
            ASSERT_TRUE(std::isfinite(next.memory.stability)) << value;
            EXPECT_GE(next.memory.stability, 0.001) << value;
            EXPECT_LE(next.memory.stability, 36500) << value;
            EXPECT_GE(next.memory.difficulty, 1) << value;
            EXPECT_LE(next.memory.difficulty, 10) << value;
            EXPECT_GE(next.intervalSeconds, 0) << value;
            card = next.memory;
            // Moves on at least one day even after a minute step, so the later ratings use the
            // long-term formulas.
            day += std::max<std::int64_t>(1, next.intervalSeconds / kDay);
        }
    }
}

// The reference's fifth review: a card rated Again, Hard, Again and Easy,
// each at its due moment, then reviewed on the next day.
TEST(Fsrs, TheFourRatingsOfAYoungReviewCardInOrder) {
    const SchedulerSettings settings = unfuzzed();
    CardMemory card;
    std::int64_t now = 1767268800;  // a noon
    std::vector<std::int64_t> waits;
    for (Rating rating : {Rating::Again, Rating::Hard, Rating::Again, Rating::Easy}) {
        const Scheduled next = schedule(card, {rating, dayAt(now)}, settings);
        waits.push_back(next.intervalSeconds);
        card = next.memory;
        now += next.intervalSeconds;
    }
    // Hard on the first step waits (60 + 600) / 2 = 330 seconds. Easy then graduates the weak card
    // at the least interval, one day.
    EXPECT_EQ(waits, (std::vector<std::int64_t>{kMinute, 330, kMinute, kDay}));
    const struct {
        Rating rating;
        double stability;
        std::int64_t wait;
    } cases[] = {
        {Rating::Again, 0.0861, 10 * kMinute},
        {Rating::Hard, 0.6045, kDay},
        {Rating::Good, 0.8876, 2 * kDay},  // its own formula says 1 day: raised past Hard's
        {Rating::Easy, 1.5075, 3 * kDay},  // its own says 2: raised past Good's
    };
    for (const auto& c : cases) {
        // Each rating starts from the same card and moment; nothing is fed back between the cases.
        const Scheduled next = schedule(card, {c.rating, dayAt(now)}, settings);
        EXPECT_NEAR(next.memory.stability, c.stability, 1e-4) << static_cast<int>(c.rating);
        EXPECT_EQ(next.intervalSeconds, c.wait) << static_cast<int>(c.rating);
    }
}

// Whatever the card and the draw: Hard at most Good, Good at least a day
// past Hard, Easy at least a day past Good; and with fuzz, no card back
// sooner than the days it already waited when its interval is longer.
TEST(Fsrs, PassingIntervalsInOrderAndNeverBackSoonerThanWaited) {
    // Fuzz stays on here, so the order is tested on fuzzed intervals.
    SchedulerSettings settings;
    for (double stability : {0.5, 3.0, 14.0, 60.0, 400.0})
        for (double difficulty : {1.0, 5.0, 9.5})
            for (std::int64_t elapsed : {0, 1, 5, 14, 90})
                for (double draw = 0; draw < 1; draw += 0.05) {
                    // The last day is set back by the wait, so a rating on day 20000 finds exactly
                    // that many days elapsed.
                    const CardMemory card{CardState::Review, 0, stability, difficulty, 20000 - elapsed};
                    std::int64_t days[3];
                    // Index 0 to 2 plus 2 gives Hard, Good and Easy by their enum numbers.
                    for (int i = 0; i < 3; ++i)
                        days[i] = schedule(card, {static_cast<Rating>(i + 2), 20000, draw}, settings).intervalDays;
                    const std::string what = std::to_string(stability) + " " + std::to_string(difficulty) + " " +
                                             std::to_string(elapsed) + " " + std::to_string(draw);
                    // Strict order can be asked because these cards stay well below the maximum
                    // interval, where the three could meet.
                    EXPECT_LT(days[0], days[1]) << what;
                    EXPECT_LT(days[1], days[2]) << what;
                    // Turned off for one call to learn Hard's interval before fuzz, then on again,
                    // because the loops share these settings.
                    settings.fuzz = false;
                    const std::int64_t unfuzzed = schedule(card, {Rating::Hard, 20000, draw}, settings).intervalDays;
                    settings.fuzz = true;
                    // The promise covers only intervals longer than the wait and long enough to be
                    // fuzzed. Checking Hard is enough, since the other two come later.
                    if (unfuzzed > elapsed && unfuzzed > 2) {
                        EXPECT_GT(days[0], elapsed) << what;
                    }
                }
}

// A learner's first stability is never under 0.1 days, however small w0-w3.
TEST(Fsrs, FirstStabilityAtLeastATenthOfADay) {
    SchedulerSettings settings = unfuzzed();
    // w[0] is the first stability after Again; 0.05 lies below the floor.
    settings.w[0] = 0.05;
    // Equal to the last bit, because the floor constant itself is returned.
    EXPECT_EQ(schedule(CardMemory{}, {Rating::Again, 20000}, settings).memory.stability, 0.1);
}
