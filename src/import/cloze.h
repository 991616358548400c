// Anki's cloze deletions in one field's text: {{c1::answer}} and
// {{c1::answer::hint}}. A note gives one card per cloze number. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ClozeCard {
    unsigned number = 0;   // the N of cN, from 1
    std::string question;  // the text, this number's deletions as [...] or [hint], the others as their answers
    std::string answer;    // this number's answers, joined by ", " where it has several
};

// One card per cloze number in the text, by number; none when the text holds
// no deletion. A {{c that is never closed, or has no number from 1, stays as
// written. Deletions may nest, ten deep: an inner one is part of the
// outer's answer.
std::vector<ClozeCard> clozeCards(std::string_view text);
