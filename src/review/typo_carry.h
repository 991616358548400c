// A typo fixed in a list keeps the card's progress: a card never answered
// whose words shown are a stored card's, and whose answer differs from that
// card's only a little, takes that card's memory. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "review_queue.h"

// The answer as the carry compares it: without parenthesised or bracketed
// notes, blanks or ASCII punctuation, each character case-folded and
// without accents.
std::vector<std::string> comparedCharacters(std::string_view answer);

// Whether the new answer is the old one with a typo fixed: the same but for
// case, blanks, punctuation and notes in parentheses, and at most two
// characters added, left out, changed or swapped, fewer than half of the
// longer.
bool isTypoFix(std::string_view oldAnswer, std::string_view newAnswer);

struct Carry {
    std::int64_t fromCard;
    AskedWords to;
};

// The list's cards never answered that carry a stored card's memory: one
// that no record of the list asks any more, each taken once, in list order.
// cards are the list's, as cardsOfList finds them.
std::vector<Carry> typoFixes(const Vocabulary& vocabulary, const StoredByHash& stored, const ListCards& cards,
                             AskedSides sides);
