// Which side of a record is asked: every program that asks questions turns
// a record into the text shown and the answer expected here, and nowhere else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vocabulary.h"

enum class QuestionKind {
    AskDefinition,  // the term is shown, its definition asked for
    AskTerm,        // the definition is shown, its term asked for
};

// A question's text shown and answer expected, as views into the vocabulary.
struct AskedText {
    std::string_view shown, answer;
};

AskedText askedText(const Vocabulary& vocabulary, size_t record, QuestionKind asked);

// The same, kept: a question's words outlive the vocabulary they came from.
struct AskedWords {
    QuestionKind asked;
    std::string shown, answer;
};

AskedWords askedWords(const Vocabulary& vocabulary, size_t record, QuestionKind asked);
