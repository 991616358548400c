// Anki packages made for tests with the tools Anki's layout needs: sqlite3
// for the collection, zstd for the current layout's compression, zip for the
// package. Each layout as Anki writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackageNoteType {
    int64_t id = 0;
    std::string name;
    bool cloze = false;
    std::vector<std::string> fields;
    int templates = 1;
};

struct PackageNote {
    int64_t type = 0;
    std::vector<std::string> fields;
    int64_t deck = 1;
    int cards = 1;  // one card each, ord 0, 1, ...
};

// A line of the review log: its moment (Unix ms, its id), the card (cards
// are numbered from 1 in the order of the notes and their ords), the
// button (0 for a manual rescheduling), the time taken, and the kind (0
// learning, 1 review, 2 relearning, 3 filtered deck, 4 manual).
struct PackageReview {
    int64_t atMs = 0, card = 0;
    int ease = 3;
    int64_t durationMs = 0;
    int kind = 0;
};

struct PackageContents {
    std::vector<PackageNoteType> types;
    std::vector<std::pair<int64_t, std::string>> decks;  // names with ::
    std::vector<PackageNote> notes;
    std::vector<std::string> media;  // file names in the media list
    std::vector<PackageReview> reviews{};
};

enum class PackageLayout {
    Anki2,    // before Anki 2.1.50: collection.anki2 alone, JSON media
    Anki21,   // "support older Anki versions": meta 2, collection.anki21, the dummy collection.anki2
    Anki21b,  // current: meta 3, collection.anki21b (zstd, schema 18), the dummy collection.anki2
    Anki21bByHand,  // the same, its collection made by hand: no unicase, not in WAL mode
};

// How a collection's file is made: by hand with sqlite3, or as Anki keeps
// its current one, its names COLLATE unicase and the file in WAL mode
// (written by Python's sqlite3, which can register the collation).
enum class CollectionWriter { Sqlite3, AsAnki };

// The stock note types, at ids 1 to 4, and a deck "Default" at 1.
PackageNoteType basicType();
PackageNoteType reversedType();
PackageNoteType typeInType();
PackageNoteType clozeType();

// The collection's SQL: schema 11 (note types as JSON in col), or 15 to 18
// (note types and decks in tables of their own).
std::string collectionSql(const PackageContents& contents, int schema,
                          CollectionWriter writer = CollectionWriter::Sqlite3);

// Writes the SQLite collection folder/name.
void writeCollection(const std::string& folder, const std::string& name, const PackageContents& contents,
                     int schema, CollectionWriter writer = CollectionWriter::Sqlite3);

// Runs a shell command in folder; throws std::runtime_error when it fails.
void runInFolder(const std::string& folder, const std::string& command);

// Writes the package folder/name in this layout and returns its path.
std::string writeAnkiPackage(const std::string& folder, const std::string& name, const PackageContents& contents,
                             PackageLayout layout);
