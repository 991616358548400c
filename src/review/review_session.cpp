#include "review_session.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <unordered_set>

#include "input.h"
#include "judging.h"
#include "leeches.h"
#include "question_exchange.h"
#include "review_texts.h"
#include "screens.h"
#include "terminal.h"
#include "typo_carry.h"

namespace {

struct Session {
    ReviewStore& store;
    const Vocabulary& vocabulary;
    const SessionSettings& settings;
    const Clock& clock;
    Moment start;
    ReviewQueue queue;
    std::mt19937_64 random{std::random_device{}()};
    std::unordered_set<size_t> askedBefore{};  // cards asked earlier in the session
    SessionTally tally{};
    size_t kept = 0;  // answers saved
    StoreFailure failure{};
};

enum class CardOutcome { Answered, InputEnded, NotSaved };

// The longest an answer is taken to have taken: a question left open for
// longer was not being thought about.
constexpr std::int64_t kMostAnswerMs = kSecondsPerHour * 1000;

void showQuestionScreen(const QueueCounts& left, const AskedWords& words) {
    showBanner();
    showCategoryBand(countsText(left));
    showQuestion(words, true);
    expectReply(Reply::Answer);
}

void showVerdict(const Judgement& judgement, const std::string& right) {
    if (judgement.rating == Rating::Good) showRightVerdict();
    else showCorrection(judgement.rating == Rating::Hard ? "Almost! Counted as hard." : kWrongVerdict, right,
                        judgement.marked);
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

// Said on the shell's own screen, where it stays after the program ends.
CardOutcome notSaved(const Session& session) {
    endScreens();
    std::cout << "\nThe review database cannot be written: " << session.failure.detail << ".\n"
              << session.kept << (session.kept == 1 ? " answer was" : " answers were") << " kept.\n";
    return CardOutcome::NotSaved;
}

Rescheduling rescheduled(Session& session, Rating rating, std::int64_t day) {
    const double draw = std::uniform_real_distribution<double>(0, 1)(session.random);
    return [&session, rating, day, draw](const CardMemory& memory) {
        return schedule(memory, {rating, day, draw}, session.settings.scheduler);
    };
}

void tallyAnswer(Session& session, size_t index, CardState before, Rating final) {
    if (!session.askedBefore.insert(index).second) return;
    ++session.tally.reviewed;
    if (before == CardState::New) ++session.tally.learned;
    if (final >= Rating::Good) ++session.tally.rightFirstTime;
}

// Gives a saved answer the rating the learner chose instead, if any, and
// its schedule; false when that cannot be saved.
bool ratedOtherwise(Session& session, SavedAnswer& saved, Rating judged, std::optional<Rating> chosen,
                    const Moment& answered) {
    if (!chosen || *chosen == judged) return true;
    saved.after = rescheduled(session, *chosen, answered.day)(saved.before);
    return changeRating(session.store, saved, *chosen, saved.after, answered.seconds, session.failure);
}

// Whether this rating makes the card a leech, said when it does.
bool becameLeech(const Session& session, const SavedAnswer& saved, Rating rating, bool keysToCome) {
    const int lapses = lapsesAfter(saved, rating), after = session.settings.leechAfter;
    if (!isLeech(lapses, after) || isLeech(saved.lapsesBefore, after)) return false;
    useColour(Colour::Notification);
    std::cout << setAsideLine(lapses, keysToCome) << '\n';
    return true;
}

// Asks one card and saves the answer, and the rating the learner gives
// instead, if any.
CardOutcome askCard(Session& session, size_t index, const QueueCounts& left) {
    const QueueCard& card = session.queue.cards[index];
    const AskedWords words = askedWords(session.vocabulary, card.record, card.asked);
    showQuestionScreen(left, words);
    const std::int64_t asked = session.clock.steadyMilliseconds();
    std::string typed;
    if (!readLine(typed)) return CardOutcome::InputEnded;
    const Moment answered = momentAt(session.clock.unixMilliseconds());
    const std::int64_t took = std::clamp<std::int64_t>(session.clock.steadyMilliseconds() - asked, 0, kMostAnswerMs);
    const Judgement judgement = judgeAnswer(typed, words.answer);
    const Answer answer{judgement.rating, answered.milliseconds, answered.day, took, typed};
    auto saved = saveAnswer(session.store, words, answer, rescheduled(session, judgement.rating, answered.day),
                            session.failure);
    if (!saved) return notSaved(session);
    ++session.kept;
    showVerdict(judgement, words.answer);
    showNext(saved->after.intervalSeconds);
    const bool leechJudged = becameLeech(session, *saved, judgement.rating, true);
    bool ended = false;
    const std::optional<Rating> chosen = overridingRating(ended);
    if (!ratedOtherwise(session, *saved, judgement.rating, chosen, answered)) return notSaved(session);
    const Rating final = chosen.value_or(judgement.rating);
    tallyAnswer(session, index, saved->before.state, final);
    if (leechJudged ? isLeech(lapsesAfter(*saved, final), session.settings.leechAfter)
                    : becameLeech(session, *saved, final, false))
        setAside(session.queue, index);
    else
        noteAnswer(session.queue, index, saved->after.memory, dueAfter(answered.seconds, saved->after),
                   session.start.dayEnds);
    clearScreen();
    return ended ? CardOutcome::InputEnded : CardOutcome::Answered;
}

StoredByHash storedCardsOf(ReviewStore& store, StoreFailure& failure) {
    std::string words;
    std::vector<StoredCard> cards = storedCards(store, failure, &words);
    return storedByHash(std::move(cards), std::move(words));
}

// Cards of the list due tomorrow and within a week, as the database has them now.
bool tallyDue(Session& session) {
    const StoredByHash stored = storedCardsOf(session.store, session.failure);
    if (session.failure.problem != StoreProblem::None) return false;
    const std::int64_t today = session.start.day;
    for (std::int64_t due : dueTimesOf(session.vocabulary, stored, session.settings.sides)) {
        if (due >= session.start.dayEnds + 8 * kSecondsPerDay) continue;
        const std::int64_t day = localDayOf(due);
        if (day == today + 1) ++session.tally.dueTomorrow;
        if (day > today && day <= today + 7) ++session.tally.dueWithinWeek;
    }
    return true;
}

// Gives the list's typo fixes their old cards' memory; true when any was.
bool carriedTypoFixes(ReviewStore& store, const Vocabulary& vocabulary, const StoredByHash& stored,
                      const ListCards& cards, AskedSides sides, StoreFailure& failure) {
    const std::vector<Carry> carries = typoFixes(vocabulary, stored, cards, sides);
    for (const Carry& carry : carries)
        if (!carryMemory(store, carry.fromCard, carry.to, failure)) return false;
    return !carries.empty();
}

}  // namespace

SessionOutcome runReviewSession(ReviewStore& store, const Vocabulary& vocabulary, const SessionSettings& settings,
                                const Clock& clock) {
    const Moment start = momentAt(clock.unixMilliseconds());
    StoreFailure failure;
    // Every card's values checked as read, then every page, before the day
    // of the check is written.
    StoredByHash stored = storedCardsOf(store, failure);
    if (failure.problem != StoreProblem::None || !checkedToday(store, start.day, failure))
        return {SessionEnd::CannotRead, failure};
    // Told as a database that cannot be read: nothing was asked yet.
    ListCards cards = cardsOfList(vocabulary, stored, settings.sides);
    if (carriedTypoFixes(store, vocabulary, stored, cards, settings.sides, failure)) {
        stored = storedCardsOf(store, failure);
        cards = cardsOfList(vocabulary, stored, settings.sides);
    }
    if (failure.problem != StoreProblem::None) return {SessionEnd::CannotRead, failure};
    const QueueSettings queueSettings{settings.sides, settings.newPerDay, start.seconds, start.day, start.dayEnds,
                                      settings.scheduler.w, settings.leechAfter};
    Session session{store, vocabulary, settings, clock, start, planReview(vocabulary, cards, queueSettings)};
    for (;;) {
        // What is left counts the card about to be asked.
        const QueueCounts left = countsLeft(session.queue);
        const auto card = nextCard(session.queue, momentAt(clock.unixMilliseconds()).seconds);
        if (!card) break;
        const CardOutcome outcome = askCard(session, *card, left);
        if (outcome == CardOutcome::NotSaved) return {SessionEnd::CannotWrite, session.failure};
        if (outcome == CardOutcome::InputEnded) break;
    }
    if (!tallyDue(session)) return {SessionEnd::CannotRead, session.failure};
    // The summary stays on the shell's own screen, to be read after the end.
    endScreens();
    std::cout << '\n' << tallyText(session.tally);
    return {};
}
