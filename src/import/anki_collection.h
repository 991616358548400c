// What Brevlin takes from an Anki collection, whichever schema held it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list_check.h"

struct NoteType {
    int64_t id = 0;
    std::string name;
    bool cloze = false;               // a card per cloze number instead of per template
    std::vector<std::string> fields;  // names, in their order
};

struct Deck {
    int64_t id = 0;
    std::string name;  // parts joined by :: as Anki shows them
};

struct Note {
    int64_t type = 0;
    std::string fields;          // separated by the byte 0x1f
    std::vector<int64_t> decks;  // of its cards, their home decks for cards in a filtered deck
    int64_t id = 0;
};

// A card of a note: its template's number (a cloze card's, its number less 1).
struct AnkiCard {
    int64_t id = 0, note = 0, ord = 0;
};

// One line of the review log (revlog), kept for brevlin-review to bring
// a learner's history along.
struct AnkiReview {
    int64_t atMs = 0;  // the review's id: the moment, in Unix ms
    int64_t card = 0;
    int64_t ease = 0;  // 1 to 4; 0 for a manual rescheduling
    int64_t durationMs = 0;
    int64_t kind = 0;  // 0 learning, 1 review, 2 relearning, 3 filtered deck, 4 manual, 5 rescheduled
};

struct Collection {
    std::vector<NoteType> noteTypes;
    std::vector<Deck> decks;
    std::vector<Note> notes;  // in the order they were made
    std::vector<AnkiCard> cards{};
    std::vector<AnkiReview> reviews{};  // in time order
};

// Largest field read: no word or meaning is near it, and a field larger
// than this is refused rather than held.
constexpr int kLargestField = 16 << 20;

// Reads the SQLite collection held in these bytes (read in place; a WAL
// header is changed to a rollback journal's), opened in memory, read-only
// and defensive, with Anki's unicase collation, after SQLite's quick check. False, with an error
// naming entry (the package's entry name) and what is wrong, where it
// cannot be read.
// With history, its cards and its review log are read too.
bool readCollection(std::string& bytes, const std::string& entry, Collection& collection,
                    std::vector<Finding>& findings, bool history = false);
