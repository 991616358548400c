// A review session at the console: each question a Brevlin screen, the
// verdict, when the card comes back, and a key to rate it otherwise; every
// answer saved before the next question shows.
#pragma once

#include <functional>

#include "fsrs.h"
#include "local_time.h"
#include "review_queue.h"
#include "store.h"
#include "vocabulary.h"

struct SessionSettings {
    AskedSides sides = AskedSides::Both;
    int newPerDay = 20;
    int leechAfter = kDefaultLeechAfter;
    SchedulerSettings scheduler;
    std::function<void()> answerLogged;  // after each answer is saved, its rating final: writes the shared log
};

enum class SessionEnd {
    Done,         // nothing more is due today, or input ended
    CannotRead,   // the database could not be read
    CannotWrite,  // an answer could not be saved: said on the screen, with the answers kept
};

struct SessionOutcome {
    SessionEnd end = SessionEnd::Done;
    StoreFailure failure;
};

// Runs the session until nothing more is due today or input ends, reading
// the time of each question and answer from clock.
SessionOutcome runReviewSession(ReviewStore& store, const Vocabulary& vocabulary, const SessionSettings& settings,
                                const Clock& clock);
