#include "typo_carry.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "characters.h"
#include "folding.h"

namespace {

constexpr size_t kMostEdits = 2;

bool isNoteOpening(char c) { return c == '(' || c == '['; }
bool isNoteClosing(char c) { return c == ')' || c == ']'; }
bool isSpaceOrPunctuation(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && (std::isspace(byte) || std::ispunct(byte));
}

// The fewest characters added, left out, changed or swapped side by side
// that make a into b, when within kMostEdits; more than that otherwise.
// Only the diagonal band is worked out: an answer may be long.
size_t editsWithin(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    constexpr size_t kBeyond = kMostEdits + 1;
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > kMostEdits) return kBeyond;
    std::vector<std::vector<size_t>> rows(3, std::vector<size_t>(b.size() + 1, kBeyond));
    for (size_t j = 0; j <= std::min(b.size(), kMostEdits); ++j) rows[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        std::vector<size_t>& row = rows[i % 3];
        const std::vector<size_t>& above = rows[(i + 2) % 3];
        const std::vector<size_t>& twoAbove = rows[(i + 1) % 3];
        const size_t first = i > kMostEdits ? i - kMostEdits : 1;
        // Only the cells beside the band, which the next rows read, are reset.
        row[first - 1] = i <= kMostEdits ? i : kBeyond;
        if (i + kMostEdits + 1 <= b.size()) row[i + kMostEdits + 1] = kBeyond;
        for (size_t j = first; j <= std::min(b.size(), i + kMostEdits); ++j) {
            size_t best = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) best = std::min(best, twoAbove[j - 2] + 1);
            row[j] = std::min(best, kBeyond);
        }
    }
    return rows[a.size() % 3][b.size()];
}

}  // namespace

std::vector<std::string> comparedCharacters(std::string_view answer) {
    std::vector<std::string> characters;
    int depth = 0;
    for (size_t at = 0; at < answer.size();) {
        const size_t length = characterLength(answer.substr(at), true);
        const char first = answer[at];
        if (isNoteOpening(first)) ++depth;
        else if (isNoteClosing(first) && depth > 0) --depth;
        else if (depth == 0 && !isSpaceOrPunctuation(first) && length > 0)
            characters.push_back(foldedCharacter(answer.substr(at, length)));
        at += std::max<size_t>(length, 1);
    }
    return characters;
}

bool isTypoFix(std::string_view oldAnswer, std::string_view newAnswer) {
    const std::vector<std::string> before = comparedCharacters(oldAnswer), after = comparedCharacters(newAnswer);
    const size_t edits = editsWithin(before, after);
    // "ox" for "ax" is another word, not a typo fixed.
    return edits == 0 || (edits <= kMostEdits && 2 * edits < std::max(before.size(), after.size()));
}

std::vector<Carry> typoFixes(const Vocabulary& vocabulary, const StoredByHash& stored, const ListCards& cards,
                             AskedSides sides) {
    std::vector<bool> inList(stored.cards.size());
    std::vector<AskedWords> unanswered;
    const std::vector<QuestionKind> asked = sidesAsked(sides);
    for (size_t at = 0; at < cards.size(); ++at) {
        if (cards[at]) inList[static_cast<size_t>(cards[at] - stored.cards.data())] = true;
        else unanswered.push_back(askedWords(vocabulary, at / asked.size(), asked[at % asked.size()]));
    }
    std::vector<Carry> carries;
    if (unanswered.empty()) return carries;
    std::unordered_multimap<std::string_view, size_t> gone;  // by the words shown
    for (size_t i = 0; i < stored.cards.size(); ++i)
        if (!inList[i]) gone.emplace(wordsOf(stored.cards[i], stored.words).shown, i);
    for (AskedWords& words : unanswered) {
        const auto [from, to] = gone.equal_range(words.shown);
        const auto fixed = std::find_if(from, to, [&](const auto& entry) {
            // The same words unmatched are a hash written wrong, not a fix.
            const StoredCard& old = stored.cards[entry.second];
            const std::string_view oldAnswer = wordsOf(old, stored.words).answer;
            return old.asked == words.asked && oldAnswer != words.answer && isTypoFix(oldAnswer, words.answer);
        });
        if (fixed == to) continue;
        carries.push_back({stored.cards[fixed->second].id, std::move(words)});
        gone.erase(fixed);
    }
    return carries;
}
