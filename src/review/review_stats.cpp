#include "review_stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unordered_set>

#include "local_time.h"
#include "locale_characters.h"
#include "terminal.h"

namespace {

constexpr std::int64_t kMatureDays = 21;
constexpr size_t kBarWidth = 50;

std::string bar(size_t count, size_t most, bool utf8) {
    const size_t length = most == 0 ? 0 : (count * kBarWidth + most - 1) / most;
    std::string text;
    for (size_t i = 0; i < length; ++i) text += utf8 ? "\xE2\x96\x88" : "#";
    return text;
}

// One line for each day with a count: a month of mostly empty days would
// hide the few that matter.
std::string perDay(const char* title, const std::vector<size_t>& counts, std::int64_t firstDay, bool charts,
                   bool utf8) {
    std::string text = std::string(title) + "\n";
    const size_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (most == 0) return text + "  none\n";
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        text += "  " + dateOfDay(firstDay + static_cast<std::int64_t>(i)) + "  ";
        char figure[24];
        std::snprintf(figure, sizeof figure, charts ? "%5zu " : "%zu", counts[i]);
        text += figure;
        if (charts) text += bar(counts[i], most, utf8);
        text += "\n";
    }
    return text;
}

}  // namespace

ReviewStats statsOf(const std::vector<StoredCard>& cards, size_t unanswered, const std::vector<LoggedAnswer>& answers,
                    const std::vector<std::int64_t>& answerDays, std::int64_t today,
                    const std::vector<std::int64_t>& dueDays) {
    ReviewStats stats;
    stats.today = today;
    stats.fresh = unanswered;
    // Young or mature by the card's interval, as every trainer tells them.
    for (size_t i = 0; i < cards.size(); ++i) {
        const StoredCard& card = cards[i];
        if (card.memory.state != CardState::Review) ++stats.learning;
        else if (i < dueDays.size() && dueDays[i] - card.memory.lastDay >= kMatureDays) ++stats.mature;
        else ++stats.young;
    }
    stats.answersPerDay.assign(kStatsDays, 0);
    for (const LoggedAnswer& answer : answers) {
        const std::int64_t ago = today - answer.day;
        if (ago < 0 || ago >= kStatsDays) continue;
        ++stats.answersPerDay[static_cast<size_t>(kStatsDays - 1 - ago)];
        if (answer.stateBefore == CardState::Review) {
            ++stats.reviewAnswers;
            if (answer.rating != Rating::Again) ++stats.recalled;
        }
        if (ago == 0) stats.msToday += answer.durationMs;
    }
    stats.duePerDay.assign(kStatsDays, 0);
    for (std::int64_t day : dueDays) {
        const std::int64_t ahead = std::max<std::int64_t>(day - today, 0);  // overdue counts today
        if (ahead < kStatsDays) ++stats.duePerDay[static_cast<size_t>(ahead)];
    }
    // Answers dated after today (given in another time zone) count on their
    // own day, not in the streak up to today.
    const auto upToToday = std::find_if(answerDays.begin(), answerDays.end(), [today](std::int64_t day) {
        return day <= today;
    });
    std::int64_t expected = upToToday != answerDays.end() && *upToToday == today ? today : today - 1;
    for (auto day = upToToday; day != answerDays.end(); ++day) {
        if (*day != expected) break;
        ++stats.streak;
        --expected;
    }
    return stats;
}

std::string statsText(const ReviewStats& stats, bool charts, bool utf8) {
    std::string text = "Cards: new " + std::to_string(stats.fresh) + ", learning " + std::to_string(stats.learning) +
                       ", young " + std::to_string(stats.young) + ", mature " + std::to_string(stats.mature) + "\n\n";
    text += perDay("Answers per day, the last 30 days:", stats.answersPerDay, stats.today - kStatsDays + 1, charts, utf8);
    text += "\n" + perDay("Cards due per day, the next 30 days (today: all due by then):", stats.duePerDay,
                          stats.today, charts, utf8);
    text += "\nRetention, the last 30 days: ";
    text += stats.reviewAnswers == 0 ? std::string("no reviews")
                                     : std::to_string(stats.recalled * 100 / stats.reviewAnswers) + "% of " +
                                           std::to_string(stats.reviewAnswers) + " reviews";
    text += "\nDays in a row with answers: " + std::to_string(stats.streak);
    const std::int64_t seconds = stats.msToday / 1000;
    text += "\nTime today: " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s\n";
    return text;
}

namespace {

// Keeps the cards the list's records make; returns how many of those the
// database has never seen.
size_t keepListCards(std::vector<StoredCard>& cards, const Vocabulary& list, AskedSides sides) {
    std::unordered_set<std::uint64_t> listHashes;
    for (size_t record = 0; record < list.size(); ++record)
        for (QuestionKind asked : sidesAsked(sides)) {
            const AskedText text = askedText(list, record, asked);
            listHashes.insert(wordsHash(asked, text.shown, text.answer));
        }
    cards.erase(std::remove_if(cards.begin(), cards.end(),
                               [&](const StoredCard& card) { return !listHashes.count(card.hash); }),
                cards.end());
    return listHashes.size() - std::min(listHashes.size(), cards.size());
}

// Keeps the answers to the cards given.
void keepAnswersTo(std::vector<LoggedAnswer>& answers, const std::vector<StoredCard>& cards) {
    std::unordered_set<std::int64_t> ids;
    for (const StoredCard& card : cards) ids.insert(card.id);
    answers.erase(std::remove_if(answers.begin(), answers.end(), [&](const LoggedAnswer& a) { return !ids.count(a.card); }),
                  answers.end());
}

}  // namespace

bool showStats(ReviewStore& store, const Vocabulary* list, AskedSides sides, const Moment& now,
               StoreFailure& failure) {
    std::vector<StoredCard> cards = storedCards(store, failure);
    const size_t unanswered = list ? keepListCards(cards, *list, sides) : 0;
    std::vector<LoggedAnswer> answers = answersSince(store, now.day - kStatsDays + 1, failure);
    if (list) keepAnswersTo(answers, cards);
    std::vector<std::int64_t> dueDays;
    for (const StoredCard& card : cards) dueDays.push_back(localDayOf(card.due));
    const std::vector<std::int64_t> days = answerDays(store, failure);
    if (failure.problem != StoreProblem::None) return false;
    const bool charts = outputAtConsole();  // what is read there, wherever the input comes from
    const bool utf8 = readsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    std::cout << statsText(statsOf(cards, unanswered, answers, days, now.day, dueDays), charts, utf8);
    return true;
}
