// A review session at the console: each question a Brevlin screen, the
// verdict, when the card comes back, and a key to rate it otherwise; every
// answer saved before the next question shows.
#pragma once

#include <string>

#include "fsrs.h"
#include "review_queue.h"
#include "store.h"
#include "vocabulary.h"

struct SessionSettings {
    AskedSides sides = AskedSides::Both;
    int newPerDay = 20;
    SchedulerSettings scheduler;
};

// Runs the session until nothing more is due today or input ends. Returns
// the exit status: 0, or 1 when the database could not be read or written
// (said on the screen, with the number of answers kept).
int runReviewSession(ReviewStore& store, const Vocabulary& vocabulary, const SessionSettings& settings);
