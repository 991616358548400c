#include "judging.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The right answer with its marked characters in brackets.
std::string bracketed(std::string_view right, const std::vector<MarkedSpan>& marked) {
    std::string text;
    size_t at = 0;
    for (const MarkedSpan& span : marked) {
        text.append(right.substr(at, span.start - at)).append("[");
        text.append(right.substr(span.start, span.end - span.start)).append("]");
        at = span.end;
    }
    return text.append(right.substr(at));
}

// An answer, the right one, and how the answer is judged.
struct JudgingCase {
    const char* answer;
    const char* right;
    Rating rating;
    const char* marked;
};

void expectJudged(const JudgingCase& c) {
    const Judgement judgement = judgeAnswer(c.answer, c.right);
    EXPECT_EQ(judgement.rating, c.rating) << c.answer << " for " << c.right;
    EXPECT_EQ(bracketed(c.right, judgement.marked), c.marked) << c.answer << " for " << c.right;
}

}  // namespace

TEST(Judging, RatingsAndMarkedCharacters) {
    const JudgingCase cases[] = {
        // Right as Brevlin judges: every byte, a to z without case.
        {"Paris", "Paris", Rating::Good, "Paris"},
        {"pARIS", "Paris", Rating::Good, "Paris"},
        {"", "", Rating::Good, ""},
        // Case beyond a to z, accents: a near miss, the differing characters marked.
        {"ÉCOLE", "école", Rating::Hard, "[é]cole"},
        {"ecole", "école", Rating::Hard, "[é]cole"},
        // One edit in an answer of five characters or more.
        {"Pariss", "Paris", Rating::Hard, "Paris"},
        {"Pari", "Paris", Rating::Hard, "Pari[s]"},
        {"aris", "Paris", Rating::Hard, "[P]aris"},
        {"Paros", "Paris", Rating::Hard, "Par[i]s"},
        {"Prais", "Paris", Rating::Hard, "P[a][r]is"},
        {"Parsi", "Paris", Rating::Hard, "Par[i][s]"},
        {"apris", "Paris", Rating::Hard, "[P][a]ris"},
        {"Mücnhen", "München", Rating::Hard, "Mü[n][c]hen"},
        {"🇩🇪 Berln", "🇩🇪 Berlin", Rating::Hard, "🇩🇪 Berl[i]n"},
        // Two edits, or one in a short answer: wrong.
        {"Parsi ", "Paris", Rating::Again, "Paris"},
        {"Pros", "Paris", Rating::Again, "Paris"},
        {"Londres", "Paris", Rating::Again, "Paris"},
        {"cut", "cat", Rating::Again, "cat"},
        {"Hund", "Hunde", Rating::Hard, "Hund[e]"},
        {"Hun", "Hund", Rating::Again, "Hund"},
        {"tac", "act", Rating::Again, "act"},
        {"xacdef", "abcdef", Rating::Again, "abcdef"},  // two neighbours changed, not swapped
        {"bacdfe", "abcdef", Rating::Again, "abcdef"},  // two swaps
        {"", "Paris", Rating::Again, "Paris"},
        {"Paris", "", Rating::Again, ""},
        {"nuti", "Nuît", Rating::Again, "Nuît"},
        // Bytes that are no UTF-8, from a single-byte list, still compared byte by byte.
        {"caf\xE8", "caf\xE9", Rating::Again, "caf\xE9"},
        {"cafee\xE9", "cafe\xE9", Rating::Hard, "cafe\xE9"},
    };
    for (const JudgingCase& c : cases) expectJudged(c);
}

// Built with utf8proc, every letter's case and accents make a near miss;
// without it, only a to z lose their case, and a letter beyond them differs
// from its other case and its accented forms as any other letter does.
TEST(Judging, LettersBeyondAToZWithAndWithoutUnicodeFolding) {
    const struct {
        const char* answer;
        const char* right;
        Rating folded;
        const char* markedFolded;
        Rating plain;
        const char* markedPlain;
    } cases[] = {
        {"Straße", "STRASSE", Rating::Hard, "STRA[S][S]E", Rating::Again, "STRASSE"},  // ß for SS: two edits
        {"STRASSE", "Straße", Rating::Hard, "Stra[ß]e", Rating::Again, "Straße"},
        {"über", "Über", Rating::Hard, "[Ü]ber", Rating::Again, "Über"},  // one edit in a short answer
        {"Ou", "Où", Rating::Hard, "O[ù]", Rating::Again, "Où"},
        {"σοφία", "ΣΟΦΊΑ", Rating::Hard, "[Σ][Ο][Φ][Ί][Α]", Rating::Again, "ΣΟΦΊΑ"},
        {"Munchn", "München", Rating::Hard, "M[ü]nch[e]n", Rating::Again, "München"},
        {"nuit", "Nuît", Rating::Hard, "Nu[î]t", Rating::Again, "Nuît"},
        {"Munchen", "München", Rating::Hard, "M[ü]nchen", Rating::Hard, "M[ü]nchen"},  // one edit in a long one
        {"MÜNCHEN", "München", Rating::Hard, "M[ü]nchen", Rating::Hard, "M[ü]nchen"},
    };
    const bool folding = BREVLIN_UTF8PROC;
    for (const auto& c : cases)
        expectJudged({c.answer, c.right, folding ? c.folded : c.plain, folding ? c.markedFolded : c.markedPlain});
}
