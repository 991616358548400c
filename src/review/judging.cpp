/*
 * Rates a typed answer by cutting it and the right one into characters and aligning them on their
 * folded forms. An answer that passes the answer rule returns at once; otherwise the alignment
 * gives, for each right character, the typed one it stands against. No alignment means Again. With
 * one the rating is Hard, and characters whose written bytes differ are reported as byte spans of
 * the right answer.
 */
#include "judging.h"

#include <optional>
#include <string>

#include "case_folding.h"
#include "characters.h"
#include "folding.h"

namespace {

// Counted in characters of the right answer, not the typed one: "Hund" for "Hunde" may be one edit
// away, "Hunde" for "Hund" may not.
constexpr size_t kLeastForOneEdit = 5;
constexpr size_t kNone = static_cast<size_t>(-1);

struct Character {
    // Byte offsets into the text, end exclusive; judgeAnswer hands them on as the marked span.
    size_t start, end;
    std::string bytes;   // as written, A to Z in capitals
    std::string folded;  // without case or accents
};

std::vector<Character> charactersOf(std::string_view text) {
    std::vector<Character> characters;
    for (size_t at = 0; at < text.size();) {
        const size_t length = characterLength(text.substr(at), true);
        const std::string_view character = text.substr(at, length);
        characters.push_back({at, at + length, lettersInCapitals(std::string(character)), foldedCharacter(character)});
        at += length;
    }
    return characters;
}

bool foldedEqual(const std::vector<Character>& a, size_t fromA, const std::vector<Character>& b, size_t fromB) {
    // Callers pass starts up to two past a difference, so a start may lie beyond the end; it is
    // refused before the unsigned subtraction could wrap. Two empty tails are equal.
    if (fromA > a.size() || fromB > b.size() || a.size() - fromA != b.size() - fromB) return false;
    for (size_t i = 0; i < a.size() - fromA; ++i)
        if (a[fromA + i].folded != b[fromB + i].folded) return false;
    return true;
}

std::string foldedText(const std::vector<Character>& characters) {
    std::string text;
    for (const Character& character : characters) text += character.folded;
    return text;
}

// Characters that fold into several (ß into ss): the first and last that
// differ, and those between, stand against nothing.
std::vector<size_t> aroundMiddle(const std::vector<Character>& right, const std::vector<Character>& typed) {
    size_t prefix = 0;
    while (prefix < right.size() && prefix < typed.size() && right[prefix].folded == typed[prefix].folded) ++prefix;
    size_t suffix = 0;
    // Bounded by what the prefix left over, so that no character is matched from both ends.
    while (suffix < right.size() - prefix && suffix < typed.size() - prefix &&
           right[right.size() - 1 - suffix].folded == typed[typed.size() - 1 - suffix].folded)
        ++suffix;
    std::vector<size_t> against(right.size(), kNone);
    for (size_t i = 0; i < prefix; ++i) against[i] = i;
    // For "Straße" typed as "STRASSE" the prefix is 4 and the suffix 1: ß stays kNone, and e at 5
    // stands against 5 + 7 - 6 = 6.
    for (size_t i = right.size() - suffix; i < right.size(); ++i) against[i] = i + typed.size() - right.size();
    return against;
}

// For each character of the right answer, the typed character it stands
// against (kNone: marked, as left out or swapped), when the two are equal
// but for case and accents or one edit; nothing otherwise.
std::optional<std::vector<size_t>> alignment(const std::vector<Character>& right, const std::vector<Character>& typed) {
    std::vector<size_t> against(right.size());
    for (size_t i = 0; i < right.size(); ++i) against[i] = i;
    if (foldedEqual(right, 0, typed, 0)) return against;
    // Comes before the length check, since a mere difference of folding is a near miss in short
    // answers too.
    if (foldedText(right) == foldedText(typed)) return aroundMiddle(right, typed);
    if (right.size() < kLeastForOneEdit) return std::nullopt;
    // The first difference is where a single edit must lie; each test below skips it in its own
    // way and needs the remaining tails to be equal.
    size_t same = 0;
    while (same < right.size() && same < typed.size() && right[same].folded == typed[same].folded) ++same;
    if (foldedEqual(right, same + 1, typed, same + 1)) return against;  // one changed
    const bool swapped = same + 1 < right.size() && same + 1 < typed.size() &&
                         right[same].folded == typed[same + 1].folded &&
                         right[same + 1].folded == typed[same].folded;
    if (swapped && foldedEqual(right, same + 2, typed, same + 2)) {
        // "Prais" for "Paris" differs at 1, and the tails from 3 are equal, so a and r get no
        // counterpart.
        against[same] = against[same + 1] = kNone;  // both marked
        return against;
    }
    if (foldedEqual(right, same + 1, typed, same)) {  // one left out
        // "aris" for "Paris" gives kNone, 0, 1, 2, 3.
        against[same] = kNone;
        for (size_t i = same + 1; i < right.size(); ++i) against[i] = i - 1;
        return against;
    }
    if (foldedEqual(right, same, typed, same + 1)) {  // one added
        // An added character has no place in the right answer, so "Pariss" for "Paris" is Hard
        // with nothing marked.
        for (size_t i = same; i < right.size(); ++i) against[i] = i + 1;
        return against;
    }
    return std::nullopt;
}

}  // namespace

Judgement judgeAnswer(std::string_view answer, std::string_view right) {
    if (answerIsRight(answer, right)) return {Rating::Good, {}};
    const std::vector<Character> rightCharacters = charactersOf(right);
    const std::vector<Character> typed = charactersOf(answer);
    const auto against = alignment(rightCharacters, typed);
    if (!against) return {Rating::Again, {}};
    Judgement judgement{Rating::Hard, {}};
    for (size_t i = 0; i < rightCharacters.size(); ++i) {
        const size_t other = (*against)[i];
        // Compares bytes, not folded forms, so a missing accent is marked while a to z in the
        // other case is not.
        if (other == kNone || other >= typed.size() || typed[other].bytes != rightCharacters[i].bytes)
            judgement.marked.push_back({rightCharacters[i].start, rightCharacters[i].end});
    }
    return judgement;
}
