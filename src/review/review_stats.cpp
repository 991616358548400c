#include "review_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "counted.h"
#include "locale_characters.h"
#include "review_texts.h"
#include "terminal.h"

namespace {

constexpr size_t kBarWidth = 50;
constexpr int kShades = 4;  // of a day with answers, beside one for none

// The figures of the cards by state, and the daily load of those in review.
void tallyCards(const std::vector<RecordCard>& cards, ReviewStats& stats) {
    for (const RecordCard& listed : cards) {
        const StoredCard& card = *listed.card;
        if (card.memory.state == CardState::Learning) ++stats.learning;
        else if (card.memory.state == CardState::Relearning) ++stats.relearning;
        if (card.memory.state != CardState::Review) continue;
        const std::int64_t interval = std::max<std::int64_t>(localDayOf(card.due) - card.memory.lastDay, 1);
        ++(interval >= kMatureDays ? stats.mature : stats.young);
        stats.dailyLoad += 1.0 / static_cast<double>(interval);
    }
}

// True retention: each card's first answer on a day, when it was in review.
void tallyRetention(const LoggedAnswer& answer, std::int64_t daysSincePrevious, ReviewStats& stats) {
    const size_t maturity = daysSincePrevious >= kMatureDays ? 1 : 0;
    for (size_t period = 0; period < kRetentionPeriods.size(); ++period) {
        if (answer.day <= stats.today - kRetentionPeriods[period]) continue;
        Passes& passes = stats.retention[period][maturity];
        ++passes.reviews;
        if (answer.rating != Rating::Again) ++passes.passed;
    }
}

// The days in a row with answers up to today, or to yesterday while today
// has none yet, and the longest such run. Answers dated after today (given
// in another time zone) count on their own day.
void tallyStreaks(std::vector<std::int64_t> days, ReviewStats& stats) {
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    size_t run = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        run = i > 0 && days[i] == days[i - 1] + 1 ? run + 1 : 1;
        stats.longestStreak = std::max(stats.longestStreak, run);
        // Yesterday's run holds until today's answers lengthen it.
        if (days[i] == stats.today || days[i] == stats.today - 1) stats.streak = run;
    }
}

void tallyAnswers(const std::vector<LoggedAnswer>& answers, ReviewStats& stats) {
    stats.answersPerDay.assign(kCalendarDays, 0);
    stats.msPerDay.assign(kCalendarDays, 0);
    std::unordered_map<std::int64_t, std::int64_t> previousDay;  // by card
    std::vector<std::int64_t> days;
    for (const LoggedAnswer& answer : answers) {
        days.push_back(answer.day);
        const auto previous = previousDay.find(answer.card);
        const bool firstOfDay = previous == previousDay.end() || previous->second != answer.day;
        if (firstOfDay && answer.stateBefore == CardState::Review)
            tallyRetention(answer, previous == previousDay.end() ? 0 : answer.day - previous->second, stats);
        previousDay[answer.card] = answer.day;
        const std::int64_t ago = stats.today - answer.day;
        if (ago < 0 || ago >= kCalendarDays) continue;
        ++stats.answersPerDay[static_cast<size_t>(kCalendarDays - 1 - ago)];
        stats.msPerDay[static_cast<size_t>(kCalendarDays - 1 - ago)] += answer.durationMs;
    }
    tallyStreaks(std::move(days), stats);
}

}  // namespace

ReviewStats statsOf(const std::vector<RecordCard>& cards, const std::vector<ComingDay>& coming, size_t unanswered,
                    const std::vector<LoggedAnswer>& answers, std::int64_t today, double desiredRetention,
                    int leechAfter) {
    ReviewStats stats;
    stats.today = today;
    stats.desiredRetention = desiredRetention;
    stats.fresh = unanswered;
    tallyCards(cards, stats);
    // coming is in the order of cards.
    std::vector<ComingDay> asked;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (isLeech(cards[i].card->lapses, leechAfter)) ++stats.leeches;
        else if (i < coming.size()) asked.push_back(coming[i]);
    }
    stats.duePerDay = dueCountsFrom(asked, today, kForecastDays);
    tallyAnswers(answers, stats);
    return stats;
}

namespace {

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string durationText(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000;
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

std::string cardsText(const ReviewStats& stats) {
    return "Cards: new " + std::to_string(stats.fresh) + ", learning " + std::to_string(stats.learning) +
           ", relearning " + std::to_string(stats.relearning) + ", young " + std::to_string(stats.young) +
           ", mature " + std::to_string(stats.mature) + "\n" +
           (stats.leeches ? "Of them set aside as leeches: " + std::to_string(stats.leeches) +
                                " (brevlin-review --leeches lists them)\n"
                          : "");
}

std::string passesText(const Passes& passes) {
    if (passes.reviews == 0) return "-";
    return std::to_string(passes.passed * 100 / passes.reviews) + "% of " + std::to_string(passes.reviews);
}

std::string retentionText(const ReviewStats& stats) {
    static const char* const kPeriodNames[] = {"today", "last 7 days", "last 30 days", "last year"};
    char desired[16];
    std::snprintf(desired, sizeof desired, "%d%%", static_cast<int>(stats.desiredRetention * 100 + 0.5));
    std::string text = std::string("True retention (each card's first review of a day not rated Again; desired ") +
                       desired + "):\n" + padded("", 16) + padded("young", 16) + padded("mature", 16) + "all\n";
    for (size_t period = 0; period < kRetentionPeriods.size(); ++period) {
        const auto& [young, mature] = stats.retention[period];
        const Passes all{young.reviews + mature.reviews, young.passed + mature.passed};
        // A blank after each cell however wide: "100% of 12345678" fills one.
        text += "  " + padded(kPeriodNames[period], 14) + padded(passesText(young) + " ", 16) +
                padded(passesText(mature) + " ", 16) + passesText(all) + "\n";
    }
    return text;
}

// Monday is 0; 1970-01-01 was a Thursday.
std::int64_t weekdayOf(std::int64_t day) { return ((day + 3) % 7 + 7) % 7; }

// The month labels above the calendar's columns, each over the week its
// month begins in (a month spans four columns at least: there is room).
std::string monthRow(std::int64_t firstMonday, std::int64_t first, std::int64_t today, size_t columns) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string row;
    for (size_t column = 0; column < columns; ++column)
        for (std::int64_t day = firstMonday + 7 * static_cast<std::int64_t>(column), end = day + 7; day < end; ++day) {
            const std::string date = dateOfDay(day);
            if (day >= first && day <= today && date.compare(8, 2, "01") == 0)
                row = padded(row, column) + kMonths[std::stoi(date.substr(5, 2)) - 1];
        }
    return "      " + row + "\n";
}

// The last year's answers, a column a week and a row a day, each day shaded
// by its answers beside the most on one day.
std::string calendarText(const ReviewStats& stats, bool utf8) {
    static const char* const kUtf8Shades[] = {"\xC2\xB7", "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93",
                                              "\xE2\x96\x88"};
    static const char* const kAsciiShades[] = {".", "-", "+", "*", "#"};
    const char* const* shades = utf8 ? kUtf8Shades : kAsciiShades;
    static const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const std::int64_t first = stats.today - kCalendarDays + 1, firstMonday = first - weekdayOf(first);
    const size_t columns = static_cast<size_t>((stats.today - firstMonday) / 7 + 1);
    const size_t most = *std::max_element(stats.answersPerDay.begin(), stats.answersPerDay.end());
    std::string text =
        "Answers in the last year, a column a week:\n" + monthRow(firstMonday, first, stats.today, columns);
    for (std::int64_t weekday = 0; weekday < 7; ++weekday) {
        text += std::string("  ") + kWeekdays[weekday] + " ";
        for (size_t column = 0; column < columns; ++column) {
            const std::int64_t day = firstMonday + 7 * static_cast<std::int64_t>(column) + weekday;
            if (day < first || day > stats.today) {
                text += " ";
                continue;
            }
            const size_t count = stats.answersPerDay[static_cast<size_t>(day - first)];
            text += shades[most == 0 ? 0 : (count * kShades + most - 1) / most];
        }
        text += "\n";
    }
    return text + "      " + shades[0] + " none, " + shades[1] + shades[2] + shades[3] + shades[4] +
           " more, up to " + std::to_string(most) + " a day\n";
}

// The same as lines: each day with answers, their number and the time spent.
std::string answerDaysText(const ReviewStats& stats) {
    std::string text = "Answers per day, the last year:\n";
    const std::int64_t first = stats.today - kCalendarDays + 1;
    bool any = false;
    for (size_t i = 0; i < stats.answersPerDay.size(); ++i) {
        if (stats.answersPerDay[i] == 0) continue;
        any = true;
        text += "  " + dateOfDay(first + static_cast<std::int64_t>(i)) + "  " +
                counted(stats.answersPerDay[i], "answer") + ", " + durationText(stats.msPerDay[i]) + "\n";
    }
    return text + (any ? "" : "  none\n");
}

std::string streakAndTimeText(const ReviewStats& stats) {
    std::string text = "Days in a row with answers: " + std::to_string(stats.streak) + "; the longest: " +
                       std::to_string(stats.longestStreak) + "\nTime today: " + durationText(stats.msPerDay.back());
    std::int64_t ms = 0, days = 0;
    for (size_t i = 0; i < stats.msPerDay.size(); ++i) {
        ms += stats.msPerDay[i];
        days += stats.answersPerDay[i] > 0;
    }
    if (days > 0) text += "; on a day with answers, on average: " + durationText(ms / days);
    return text + "\n";
}

std::string bar(size_t count, size_t most, bool utf8) {
    const size_t length = most == 0 ? 0 : (count * kBarWidth + most - 1) / most;
    return repeated(utf8 ? "\xE2\x96\x88" : "#", length);
}

// One line for each day with cards due: a month of mostly empty days would
// hide the few that matter.
std::string forecastText(const ReviewStats& stats, bool charts, bool utf8) {
    std::string text = "Cards due per day, the next 30 days (today: all due by then):\n";
    size_t most = 0;
    for (const DayCount& day : stats.duePerDay) most = std::max(most, day.cards);
    if (most == 0) text += "  none\n";
    for (size_t i = 0; i < stats.duePerDay.size() && most > 0; ++i) {
        const size_t count = stats.duePerDay[i].cards;
        if (count == 0) continue;
        char figure[24];
        std::snprintf(figure, sizeof figure, charts ? "%5zu " : "%zu", count);
        text += "  " + dateOfDay(stats.today + static_cast<std::int64_t>(i)) + "  " + figure +
                (charts ? bar(count, most, utf8) : "") + "\n";
    }
    char load[32];
    std::snprintf(load, sizeof load, "%.1f", stats.dailyLoad);
    return text + "Due tomorrow: " + dueTomorrowText(stats.duePerDay[1]) + "\nDaily load: " + load +
           " reviews a day (the sum of 1/interval over the cards in review)\n";
}

}  // namespace

std::string statsText(const ReviewStats& stats, bool charts, bool utf8) {
    return cardsText(stats) + "\n" + retentionText(stats) + "\n" +
           (charts ? calendarText(stats, utf8) : answerDaysText(stats)) + streakAndTimeText(stats) + "\n" +
           forecastText(stats, charts, utf8);
}

namespace {

// Every answered card, the two of a record side by side: by the record's
// hash, then by id. Cards and records are matched by id, records in the
// order of their ids.
std::vector<RecordCard> everyRecordCard(std::vector<StoredCard>& cards, const std::vector<CardRecord>& records) {
    std::sort(cards.begin(), cards.end(), [](const StoredCard& a, const StoredCard& b) { return a.id < b.id; });
    std::vector<std::pair<const CardRecord*, const StoredCard*>> matched;
    for (size_t c = 0, r = 0; c < cards.size() && r < records.size();) {
        if (cards[c].id == records[r].card) matched.emplace_back(&records[r++], &cards[c++]);
        else if (cards[c].id < records[r].card) ++c;
        else ++r;
    }
    std::stable_sort(matched.begin(), matched.end(),
                     [](const auto& a, const auto& b) { return a.first->recordHash < b.first->recordHash; });
    std::vector<RecordCard> listed;
    size_t record = 0;
    for (size_t k = 0; k < matched.size(); ++k) {
        if (k > 0 && matched[k].first->recordHash != matched[k - 1].first->recordHash) ++record;
        listed.push_back({record, matched[k].first->asked, matched[k].second});
    }
    return listed;
}

// The answers to the cards given.
void keepAnswersTo(std::vector<LoggedAnswer>& answers, const std::vector<RecordCard>& cards) {
    std::unordered_set<std::int64_t> ids;
    for (const RecordCard& card : cards) ids.insert(card.card->id);
    answers.erase(std::remove_if(answers.begin(), answers.end(),
                                 [&](const LoggedAnswer& answer) { return !ids.count(answer.card); }),
                  answers.end());
}

}  // namespace

bool showStats(ReviewStore& store, const Vocabulary* list, AskedSides sides, double desiredRetention, int leechAfter,
               const Moment& now, StoreFailure& failure) {
    // A list's cards are found by their words, which every card's figures need not.
    std::string words;
    std::vector<StoredCard> every = storedCards(store, failure, list ? &words : nullptr);
    StoredByHash stored;
    std::vector<std::pair<size_t, QuestionKind>> unanswered;
    std::vector<RecordCard> cards;
    if (list) {
        stored = storedByHash(std::move(every), std::move(words));
        // Leeches among them: their answers count, their due days do not.
        cards = recordCardsOf(*list, stored, sides, 0, &unanswered);
    } else {
        cards = everyRecordCard(every, cardRecords(store, failure));
    }
    std::vector<LoggedAnswer> answers = answersSince(store, std::numeric_limits<std::int64_t>::min(), failure);
    if (failure.problem != StoreProblem::None) return false;
    if (list) keepAnswersTo(answers, cards);
    const bool charts = outputAtConsole();  // what is read there, wherever the input comes from
    const bool utf8 = readsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    const ReviewStats stats = statsOf(cards, comingDays(cards, now.day, now.dayEnds), unanswered.size(), answers,
                                      now.day, desiredRetention, leechAfter);
    std::cout << statsText(stats, charts, utf8);
    return true;
}
