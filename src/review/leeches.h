// What `brevlin-review --leeches` says: each leech, the wrong answers typed
// to it, and the records of the list they were confused with. Pure.
#pragma once

#include <string>
#include <vector>

#include "store.h"
#include "vocabulary.h"

// The text an answer is compared in when telling a confusion: each
// character case-folded and without accents.
std::string foldedAnswer(std::string_view answer);

// The leeches given (of the list only, when there is one), as lines of text.
std::string leechesText(const std::vector<Leech>& leeches, const Vocabulary* list, int leechAfter);

// Said when an answer makes a card a leech; before the rating keys, which
// may yet make it no lapse, it says so.
std::string setAsideLine(int lapses, bool keysToCome);
