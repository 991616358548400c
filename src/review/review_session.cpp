#include "review_session.h"

#include <iostream>
#include <random>
#include <unordered_set>

#include "input.h"
#include "judging.h"
#include "local_time.h"
#include "review_texts.h"
#include "screens.h"
#include "terminal.h"

namespace {

struct Session {
    ReviewStore& store;
    const Vocabulary& vocabulary;
    const SessionSettings& settings;
    Moment start;
    ReviewQueue queue{};
    std::mt19937_64 random{std::random_device{}()};
    std::unordered_set<size_t> askedBefore{};  // cards asked earlier in the session
    SessionTally tally{};
    size_t kept = 0;  // answers saved
};

void showQuestion(const QueueCounts& left, const CardWords& words) {
    showBanner();
    showCategoryBand(countsText(left));
    useColour(Colour::Input);
    std::cout << '\n'
              << (words.asked == QuestionKind::AskDefinition ? "What is the definition of "
                                                              : "What term can be described as ")
              << visibleText(words.shown) << ": ";
    expectReply(Reply::Answer);
}

// The right answer, its marked characters in brackets and in red.
void showMarked(const std::string& right, const std::vector<MarkedSpan>& marked) {
    size_t at = 0;
    for (const MarkedSpan& span : marked) {
        std::cout << visibleText(right.substr(at, span.start - at));
        useColour(Colour::Urgent);
        std::cout << '[' << visibleText(right.substr(span.start, span.end - span.start)) << ']';
        useColour(Colour::Message);
        at = span.end;
    }
    std::cout << visibleText(right.substr(at)) << '\n';
}

void showVerdict(const Judgement& judgement, const std::string& right) {
    if (judgement.rating == Rating::Good) {
        showMessageBand("That's correct!");
        return;
    }
    useColour(Colour::Message);
    std::cout << (judgement.rating == Rating::Hard ? "Almost! Counted as hard." : "Sorry, that's wrong!") << '\n';
    std::cout << "\nThe correct answer was ";
    showMarked(right, judgement.marked);
}

void showNext(std::int64_t intervalSeconds) {
    useColour(Colour::Notification);
    std::cout << '\n' << nextReviewText(intervalSeconds) << '\n';
}

// The key after the verdict: 1 to 4 rate the answer otherwise. Through a
// pipe the key is a line's first character, the rest of the line dropped.
std::optional<Rating> overridingRating(bool& ended) {
    useColour(Colour::System);
    std::cout << "Rate it yourself: 1 Again  2 Hard  3 Good  4 Easy\n";
    char key = '\n';
    ended = !waitForKey(&key);
    if (!ended && key != '\n' && !personAtConsole()) discardLine();
    if (key < '1' || key > '4') return std::nullopt;
    return static_cast<Rating>(key - '0');
}

bool storeFailed(const Session& session, const StoreFailure& failure) {
    useColour(Colour::Urgent);
    std::cout << "\nThe review database cannot be written: " << failure.detail << ".\n"
              << session.kept << (session.kept == 1 ? " answer was" : " answers were") << " kept.\n";
    useColour(Colour::Normal);
    return false;
}

Rescheduling rescheduled(Session& session, Rating rating, std::int64_t day) {
    const double draw = std::uniform_real_distribution<double>(0, 1)(session.random);
    return [&session, rating, day, draw](const CardMemory& memory) {
        return schedule(memory, {rating, day, draw}, session.settings.scheduler);
    };
}

// Asks one card and saves the answer. False when the session is to end.
bool askCard(Session& session, size_t index, const QueueCounts& left, bool& storeOk) {
    const QueueCard& card = session.queue.cards[index];
    const CardWords words = wordsOf(session.vocabulary, card.record, card.asked);
    showQuestion(left, words);
    const Moment asked = momentNow();
    std::string typed;
    if (!readLine(typed)) return false;
    const Moment answered = momentNow();
    const Judgement judgement = judgeAnswer(typed, words.answer);
    StoreFailure failure;
    const Answer answer{judgement.rating, answered.milliseconds, answered.day,
                        answered.milliseconds - asked.milliseconds};
    auto saved = saveAnswer(session.store, words, answer, rescheduled(session, judgement.rating, answered.day),
                            failure);
    if (!saved) return storeOk = storeFailed(session, failure);
    ++session.kept;
    showVerdict(judgement, words.answer);
    showNext(saved->after.intervalSeconds);
    bool ended = false;
    const auto rating = overridingRating(ended);
    Rating final = judgement.rating;
    if (rating && *rating != judgement.rating) {
        final = *rating;
        saved->after = rescheduled(session, final, answered.day)(saved->before);
        if (!changeRating(session.store, *saved, final, saved->after, answered.seconds, failure))
            return storeOk = storeFailed(session, failure);
    }
    if (session.askedBefore.insert(index).second) {
        ++session.tally.reviewed;
        if (saved->before.state == CardState::New) ++session.tally.learned;
        if (final >= Rating::Good) ++session.tally.rightFirstTime;
    }
    noteAnswer(session.queue, index, saved->after.memory, answered.seconds + saved->after.intervalSeconds,
               session.start.dayEnds);
    clearScreen();
    return !ended;
}

// Cards of the list due tomorrow and within a week, as the database has them now.
void tallyDue(Session& session) {
    StoreFailure failure;
    const StoredByHash stored = storedByHash(storedCards(session.store, failure));
    for (std::int64_t due : dueTimesOf(session.vocabulary, stored, session.settings.sides)) {
        if (due >= session.start.dayEnds + 8 * 86400) continue;
        const std::int64_t day = localDayOf(due);
        if (day == session.start.day + 1) ++session.tally.dueTomorrow;
        if (day > session.start.day && day <= session.start.day + 7) ++session.tally.dueWithinWeek;
    }
}

}  // namespace

int runReviewSession(ReviewStore& store, const Vocabulary& vocabulary, const SessionSettings& settings) {
    Session session{store, vocabulary, settings, momentNow()};
    StoreFailure failure;
    const StoredByHash stored = storedByHash(storedCards(store, failure));
    if (failure.problem != StoreProblem::None) {
        std::cerr << "brevlin-review: the review database cannot be read: " << failure.detail << '\n';
        return 1;
    }
    const QueueSettings queueSettings{settings.sides, settings.newPerDay, session.start.seconds, session.start.day,
                                      session.start.dayEnds};
    session.queue = planReview(vocabulary, stored, queueSettings);
    bool storeOk = true;
    for (;;) {
        // What is left counts the card about to be asked.
        const QueueCounts left = countsLeft(session.queue);
        const auto card = nextCard(session.queue, momentNow().seconds);
        if (!card || !askCard(session, *card, left, storeOk)) break;
    }
    if (!storeOk) return 1;
    tallyDue(session);
    useColour(Colour::Message);
    std::cout << '\n' << tallyText(session.tally);
    useColour(Colour::Normal);
    return 0;
}
