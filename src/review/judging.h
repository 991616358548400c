// How brevlin-review judges a typed answer, pure: right when it is the
// answer or any of its meanings, without regard to case in any script; a near
// miss (Hard) when it is the answer but for a slip; wrong otherwise, and
// wrong too when it is another record's answer. The text shown, typed back,
// is not judged at all. Brevlin's own drills keep their own rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "asked_words.h"
#include "fsrs.h"
#include "question_exchange.h"
#include "vocabulary.h"

enum class JudgedAs {
    Right,           // the answer, or every one of its meanings
    RightInPart,     // some of its meanings: the whole answer is shown beside
    NearMiss,        // a slip: rated Hard, the differing characters marked
    Wrong,
    AnotherRecords,  // the answer of another record of the list: wrong, and named
    TheWordAsked,    // the text shown, typed back: not judged, asked again
};

// How near a typed text is to a right one, the nearest first.
enum class Closeness {
    Same,          // but for case
    Accents,       // but for case and accents
    Slip,          // one character edited or two swapped, an article or final punctuation
    OtherArticle,  // the same words after another article: another gender
    Far,
};

struct Judgement {
    JudgedAs verdict = JudgedAs::Wrong;
    Rating rating = Rating::Again;
    Closeness closeness = Closeness::Far;
    std::vector<MarkedSpan> marked;       // bytes of the right answer that differ from what was typed
    std::vector<MarkedSpan> typedMarked;  // bytes typed that the right answer lacks
    size_t otherRecord = 0;               // the record named, for JudgedAs::AnotherRecords
};

// Meanings are the parts of an answer separated by ';', ',' or '/' (not
// inside parentheses or brackets, nor between two digits, as in "1,000"):
// any one of them is right, and several in any order. A note in parentheses
// or brackets may be typed or left out. A near miss is the answer but for
// accents, one character (a letter with its marks) added, left out, changed
// or two swapped in a meaning of five characters or more, a leading article
// or the infinitive's "to" left out, or final punctuation added or left out.
Judgement judgeAnswer(std::string_view typed, std::string_view right);

// Every record's meanings of one side of a list, folded (case, accents and
// notes dropped) and hashed, sorted: made once for a session, so that an
// answer is looked up, not compared with every record.
struct AnswerIndex {
    QuestionKind asked = QuestionKind::AskDefinition;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> meanings;  // hash of a folded meaning, record
};

AnswerIndex answerIndexOf(const Vocabulary& vocabulary, QuestionKind asked);

// The judgement of an answer to a record's question in its list: the text
// shown typed back, unless right, is TheWordAsked (a near miss too: a
// cognate one letter off is no pass for the question typed back); a wrong
// answer or a near miss nearer another record's meaning than this one's is
// AnotherRecords.
Judgement judgeInList(std::string_view typed, const Vocabulary& vocabulary, const AnswerIndex& index, size_t record);
