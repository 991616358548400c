/*
 * Maps a record to its question and answer, as views or as copies.
 */
#include "asked_words.h"

// For "a|1", AskDefinition shows "a" and expects "1"; otherwise they swap.
AskedText askedText(const Vocabulary& vocabulary, size_t record, QuestionKind asked) {
    if (asked == QuestionKind::AskDefinition) return {vocabulary.term(record), vocabulary.definition(record)};
    return {vocabulary.definition(record), vocabulary.term(record)};
}

AskedWords askedWords(const Vocabulary& vocabulary, size_t record, QuestionKind asked) {
    const AskedText text = askedText(vocabulary, record, asked);
    return {asked, std::string(text.shown), std::string(text.answer)};
}
