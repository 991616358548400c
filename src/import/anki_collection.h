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
};

struct Collection {
    std::vector<NoteType> noteTypes;
    std::vector<Deck> decks;
    std::vector<Note> notes;  // in the order they were made
};

// Largest field read: no word or meaning is near it, and a field larger
// than this is refused rather than held.
constexpr int kLargestField = 16 << 20;

// Reads the SQLite collection held in these bytes (read in place; a WAL
// header is changed to a rollback journal's), opened in memory, read-only
// and defensive, with Anki's unicase collation, after SQLite's quick check. False, with an error
// naming entry (the package's entry name) and what is wrong, where it
// cannot be read.
bool readCollection(std::string& bytes, const std::string& entry, Collection& collection,
                    std::vector<Finding>& findings);
