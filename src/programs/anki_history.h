// brevlin-review --import-anki: a learner's review history in Anki merged
// into the log, for the cards brevlin-import makes of the same notes.
#pragma once

#include <string>

// Declared only: this header is read where the review layer's are not.
class ReviewStore;
class Vocabulary;
struct SchedulerSettings;

// Reads the package at path and merges the reviews of its cards whose words
// a card of list has (the words brevlin-import makes of their notes), each
// once however often it is imported, as this machine's, the cards replayed. Manual
// reschedulings and filtered-deck reviews are left out, as FSRS's optimiser
// leaves them. Says what was merged and what was not; the exit status.
int importedAnkiHistory(ReviewStore& store, const std::string& path, const Vocabulary& list,
                        const SchedulerSettings& settings);
