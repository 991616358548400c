#include "review_session.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <unordered_set>

#include "due_days.h"
#include "input.h"
#include "judging.h"
#include "leeches.h"
#include "question_exchange.h"
#include "review_colours.h"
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
    std::unordered_set<size_t> askedBefore{};  // cards asked earlier in the session
    // The list's answers of each side, made at the first answer that is not
    // right, so that a session starts no slower for them.
    std::optional<AnswerIndex> definitions{}, terms{};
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

const AnswerIndex& answerIndex(Session& session, QuestionKind asked) {
    std::optional<AnswerIndex>& index = asked == QuestionKind::AskDefinition ? session.definitions : session.terms;
    if (!index) index = answerIndexOf(session.vocabulary, asked);
    return *index;
}

Judgement judged(Session& session, const QueueCard& card, const std::string& typed, const std::string& answer) {
    const Judgement alone = judgeAnswer(typed, answer);
    if (alone.rating == Rating::Good) return alone;
    return judgeInList(typed, session.vocabulary, answerIndex(session, card.asked), card.record);
}

// The record whose answer was typed, as its question shows it.
std::string confusedWith(const Session& session, const QueueCard& card, size_t other) {
    const AskedText words = askedText(session.vocabulary, other, card.asked);
    return (card.asked == QuestionKind::AskDefinition ? "That is the definition of " : "That is the term for ") +
           visibleText(std::string(words.shown)) + ".";
}

// Each verdict in a band of its own colour, told apart by its words too; a
// band puts Normal back, the answer's colour.
void showVerdict(const Session& session, const QueueCard& card, const Judgement& judgement, const std::string& typed,
                 const std::string& right) {
    switch (judgement.verdict) {
    case JudgedAs::Right: showBand(kRightBand, kRightVerdict); return;
    case JudgedAs::RightInPart:
        showBand(kRightBand, kRightVerdict);
        std::cout << "Also: " << visibleText(right) << '\n';
        return;
    case JudgedAs::NearMiss:
        showBand(kNearMissBand, "Almost! Counted as hard.");
        showRightAnswer(right, judgement.marked, kAnswerText, kMarkedText);
        // What was typed too, where it holds more than the right answer.
        if (judgement.typedMarked.empty()) return;
        std::cout << "You typed ";
        showMarkedText(typed, judgement.typedMarked, kAnswerText, kMarkedText);
        return;
    case JudgedAs::AnotherRecords:
        showBand(kWrongBand, kWrongVerdict);
        showRightAnswer(right, {}, kAnswerText, kMarkedText);
        std::cout << confusedWith(session, card, judgement.otherRecord) << '\n';
        return;
    case JudgedAs::Wrong:
    case JudgedAs::TheWordAsked:
        showBand(kWrongBand, kWrongVerdict);
        showRightAnswer(right, {}, kAnswerText, kMarkedText);
        return;
    }
}

// Said when the text shown is typed back, and the question asked again.
void showTheWordAsked(const AskedWords& words) {
    useColour(Colour::Message);
    std::cout << (words.asked == QuestionKind::AskDefinition ? "That is the word asked: type its definition."
                                                             : "That is the definition shown: type its term.")
              << '\n';
    showQuestion(words);
}

void showNext(std::int64_t intervalSeconds) {
    useColour(Colour::Notification);
    std::cout << '\n' << nextReviewText(intervalSeconds) << '\n';
}

// The key after the verdict, each key's wait shown: 1 to 4 rate the answer
// otherwise. Through a pipe the key is a line's first character, the rest of
// the line dropped.
std::optional<Rating> overridingRating(const std::array<Scheduled, 4>& choices, Rating judged, bool& ended) {
    std::array<std::int64_t, 4> waits{};
    for (size_t i = 0; i < waits.size(); ++i) waits[i] = choices[i].intervalSeconds;
    useColour(kKeyLine);
    std::cout << ratingKeysText(waits, judged) << '\n';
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

// Every rating's schedule with the answer's fuzz draw, so that the wait a
// key shows is the one it gives.
std::array<Scheduled, 4> choicesAfter(const Session& session, const CardMemory& before, std::int64_t day, double draw) {
    std::array<Scheduled, 4> choices{};
    for (int rating = 1; rating <= 4; ++rating)
        choices[static_cast<size_t>(rating - 1)] =
            schedule(before, {static_cast<Rating>(rating), day, draw}, session.settings.scheduler);
    return choices;
}

void tallyAnswer(Session& session, size_t index, CardState before, Rating final) {
    if (!session.askedBefore.insert(index).second) return;
    ++session.tally.reviewed;
    if (before == CardState::New) ++session.tally.learned;
    if (final >= Rating::Good) ++session.tally.rightFirstTime;
}

// Gives a saved answer the rating the learner chose instead, if any, and
// the schedule its reviews then make; false when that cannot be saved.
bool ratedOtherwise(Session& session, SavedAnswer& saved, Rating judged, std::optional<Rating> chosen) {
    if (!chosen || *chosen == judged) return true;
    return changeRating(session.store, saved, *chosen, session.settings.scheduler, session.failure);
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
    // The typed answer: judged in its list, and asked again while it is the
    // text shown typed back.
    std::string typed;
    Judgement judgement;
    for (;;) {
        if (!readLine(typed)) return CardOutcome::InputEnded;
        judgement = judged(session, card, typed, words.answer);
        if (judgement.verdict != JudgedAs::TheWordAsked) break;
        showTheWordAsked(words);
    }
    const Moment answered = momentAt(session.clock.unixMilliseconds());
    const std::int64_t took = std::clamp<std::int64_t>(session.clock.steadyMilliseconds() - asked, 0, kMostAnswerMs);
    const Answer answer{judgement.rating, answered.milliseconds, answered.day, took, typed};
    auto saved = saveAnswer(session.store, words, answer, session.settings.scheduler, session.failure);
    if (!saved) return notSaved(session);
    ++session.kept;
    showVerdict(session, card, judgement, typed, words.answer);
    showNext(saved->after.intervalSeconds);
    const std::array<Scheduled, 4> choices = choicesAfter(session, saved->before, answered.day, saved->fuzzDraw);
    const bool leechJudged = becameLeech(session, *saved, judgement.rating, true);
    bool ended = false;
    const std::optional<Rating> chosen = overridingRating(choices, judgement.rating, ended);
    if (!ratedOtherwise(session, *saved, judgement.rating, chosen)) return notSaved(session);
    if (chosen && *chosen != judgement.rating) showNext(saved->after.intervalSeconds);
    if (session.settings.answerLogged) session.settings.answerLogged();
    const Rating final = chosen.value_or(judgement.rating);
    tallyAnswer(session, index, saved->before.state, final);
    if (leechJudged ? isLeech(lapsesAfter(*saved, final), session.settings.leechAfter)
                    : becameLeech(session, *saved, final, false))
        setAside(session.queue, index);
    else
        noteAnswer(session.queue, index, saved->after.memory, saved->due, session.start.dayEnds);
    clearScreen();
    return ended ? CardOutcome::InputEnded : CardOutcome::Answered;
}

// Only learning cards are left, the first not yet due: at a person's
// console the time left counts down, and the card is asked once due. False
// where the session ends instead: a key pressed, a step beyond the
// look-ahead, or no one at the console to wait.
bool waitedForStep(const Session& session, const QueueCounts& left) {
    const auto due = firstLearningDue(session.queue);
    const auto millisecondsLeft = [&] { return *due * 1000 - session.clock.unixMilliseconds(); };
    if (!due || !personAtConsole() || millisecondsLeft() > kLearningWaitSeconds * 1000) return false;
    showBanner();
    showCategoryBand(countsText(left));
    useColour(kKeyLine);
    std::cout << '\n';
    std::string shown;
    for (std::int64_t leftMs = millisecondsLeft(); leftMs > 0; leftMs = millisecondsLeft()) {
        const std::string text = stepWaitText(leftMs);
        // Written over the last, a shorter text blanking what is left of it.
        const size_t blanks = shown.size() - std::min(shown.size(), text.size());
        if (text != shown) std::cout << '\r' << text << std::string(blanks, ' ');
        shown = text;
        if (waitForKeyWithin(static_cast<int>(std::min<std::int64_t>(leftMs, 1000))) != KeyWait::TimeUp) return false;
    }
    clearScreen();
    return true;
}

// The learning cards that come again after the session, and when.
std::string learningLeft(const Session& session) {
    const std::int64_t now = momentAt(session.clock.unixMilliseconds()).seconds;
    return learningLeftText(countsLeft(session.queue).learning, firstLearningDue(session.queue).value_or(now) - now);
}

// Cards of the list due tomorrow and within a week, as the database has
// them now and as the band and the statistics count them.
bool tallyDue(Session& session) {
    const StoredByHash stored = storedCardsByWords(session.store, session.failure);
    if (session.failure.problem != StoreProblem::None) return false;
    const std::vector<ComingDay> days = comingDays(recordCardsOf(session.vocabulary, stored, session.settings.sides,
                                                                 session.settings.leechAfter),
                                                   session.start.day, session.start.dayEnds);
    const std::vector<DayCount> counts = dueCountsFrom(days, session.start.day, 8);
    session.tally.dueTomorrow = counts[1];
    for (size_t ahead = 1; ahead < counts.size(); ++ahead) session.tally.dueWithinWeek += counts[ahead].cards;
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
    StoredByHash stored = storedCardsByWords(store, failure);
    if (failure.problem != StoreProblem::None || !checkedToday(store, start.day, failure))
        return {SessionEnd::CannotRead, failure};
    // Told as a database that cannot be read: nothing was asked yet.
    ListCards cards = cardsOfList(vocabulary, stored, settings.sides);
    if (carriedTypoFixes(store, vocabulary, stored, cards, settings.sides, failure)) {
        stored = storedCardsByWords(store, failure);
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
        if (!card && waitedForStep(session, left)) continue;
        if (!card) break;
        const CardOutcome outcome = askCard(session, *card, left);
        if (outcome == CardOutcome::NotSaved) return {SessionEnd::CannotWrite, session.failure};
        if (outcome == CardOutcome::InputEnded) break;
    }
    if (!tallyDue(session)) return {SessionEnd::CannotRead, session.failure};
    // The summary stays on the shell's own screen, to be read after the end.
    endScreens();
    std::cout << '\n' << tallyText(session.tally) << learningLeft(session);
    return {};
}
