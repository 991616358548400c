// How an answer is rated: right by Brevlin's own answer rule is Good; a near
// miss is Hard; anything else is Again. Pure.
#pragma once

#include <string_view>
#include <vector>

#include "fsrs.h"
#include "question_exchange.h"

struct Judgement {
    Rating rating;
    // The characters of the right answer that differ from a near miss:
    // their case or accents, or the one changed, left out or swapped.
    std::vector<MarkedSpan> marked;
};

// A near miss is the right answer but for the case and accents of its
// characters, or (in an answer of five characters or more) one character
// away: one added, left out, changed, or two side by side swapped.
// Characters are what a user sees as one (a letter with its marks).
Judgement judgeAnswer(std::string_view answer, std::string_view right);
