// An Anki collection's notes made into entries: the note types' fields
// picked, media references removed, HTML made text, furigana read, the deck
// chosen. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "anki_collection.h"
#include "import.h"

// Anki's furigana, a base followed by its reading in brackets (漢字[かんじ];
// a blank before a base starts it and is dropped), as the base, the reading,
// or both as base(reading). A bracket after a base that ends in a plain
// ASCII character (array[i]) is no furigana and stays as written.
std::string furiganaText(std::string_view text, Furigana shown);

// The ids of the deck named name and its subdecks, names compared without
// regard to the case of a to z; empty where no deck has the name.
std::set<int64_t> decksUnder(const std::vector<Deck>& decks, const std::string& name);

// The term's and the definition's field of a note type, from 0: the field
// names chosen, or the numbers, or the first two; nullopt where the type
// lacks one of them.
std::optional<Columns> fieldColumns(const NoteType& type, const ImportOptions& options);

// The entries of the collection's notes, each numbered as its note in the
// collection (from 1), in the order the notes were made. notesLeftOut counts
// the chosen notes that give none, each kind named by a finding.
std::vector<Entry> collectionEntries(const Collection& collection, const ImportOptions& options,
                                     std::vector<Finding>& findings, LeftOut& notesLeftOut);

// Which entry of collectionEntries' each card of the collection asks, and
// which side: a standard note's first template shows the term and asks the
// definition, its second the other way round; a cloze note's cards ask its
// records in the order of their numbers. Cards whose note gave no entry, or
// not one for them, are not among these.
struct CardEntry {
    int64_t card = 0;
    size_t entry = 0;         // into the entries
    bool termAsked = false;   // the definition shown
};
std::vector<CardEntry> cardEntries(const Collection& collection, const std::vector<Entry>& entries);
