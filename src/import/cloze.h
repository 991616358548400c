// Anki's cloze deletions in one field's text: {{c1::answer}},
// {{c1::answer::hint}}, and {{c1,2::answer}} for a deletion that is part of
// cards 1 and 2. A note gives one card per cloze number. Pure.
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

struct ClozeRecord {
    std::string term;
    std::string definition;
};

// A cloze note read as a term's and a definition's field.
struct ClozeNote {
    // One a card: its question and answer, in the order of the fields they
    // stand for. The deletions are looked for in the term's field, then in
    // the definition's (the columns swapped), whose answer then comes first.
    // None where neither field holds a deletion, or for Image Occlusion.
    std::vector<ClozeRecord> records;
    std::string_view leftOut;     // the other field, which no record holds
    bool termLeftOut = false;     // the deletions stood in the definition's field
    bool imageOcclusion = false;  // every deletion a shape on an image: no text to learn
};

ClozeNote clozeNote(std::string_view term, std::string_view definition);

// What is said, once, of the Image Occlusion notes left out.
std::string imageOcclusionsLeftOut(size_t notes);
