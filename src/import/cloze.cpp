#include "cloze.h"

#include <algorithm>
#include <set>

namespace {

constexpr size_t kNone = std::string_view::npos;

// Deletions nested deeper than this are read as their text, each level
// being read once more: as deep as Anki ever read them (ten levels; three
// since its version 24.11).
constexpr size_t kDeepest = 10;

struct Deletion {
    size_t at = 0;       // its {{
    size_t content = 0;  // where its answer starts, after the ::
    size_t close = 0;    // its }}
    unsigned number = 0;
};

// Where text, from at, reaches depth 0's separator ("}}" or "::"), braces
// opened inside counted; npos when it never does.
size_t atDepthZero(std::string_view text, size_t at, std::string_view separator) {
    for (size_t depth = 0; at + 1 < text.size();) {
        if (depth == 0 && text.compare(at, 2, separator) == 0) return at;
        if (text.compare(at, 2, "{{") == 0) {
            ++depth;
            at += 2;
        } else if (text.compare(at, 2, "}}") == 0) {
            if (depth == 0) return kNone;  // closed before the separator
            --depth;
            at += 2;
        } else {
            ++at;
        }
    }
    return kNone;
}

// Where the answer of a deletion whose {{ stands at text[at] starts, after
// "c", a number from 1 and "::"; kNone where none stands there.
size_t answerStart(std::string_view text, size_t at, unsigned& number) {
    if (at + 2 >= text.size() || (text[at + 2] != 'c' && text[at + 2] != 'C')) return kNone;
    size_t digits = at + 3;
    number = 0;
    for (; digits < text.size() && digits < at + 12 && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        number = number * 10 + static_cast<unsigned>(text[digits] - '0');
    if (digits == at + 3 || number == 0 || text.compare(digits, 2, "::") != 0) return kNone;
    return digits + 2;
}

size_t endOfRun(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && text[end] == text[at]) ++end;
    return end;
}

// A deletion not closed yet, with the other {{ opened inside it and not
// closed: a }} closes the innermost of all.
struct Open {
    Deletion deletion;
    size_t othersInside = 0;
};

void opened(std::string_view text, size_t pair, bool lastOfRun, std::vector<Open>& open, size_t& othersOutside) {
    Deletion deletion{pair, kNone, kNone, 0};
    if (lastOfRun) deletion.content = answerStart(text, pair, deletion.number);
    if (deletion.content != kNone) open.push_back({deletion, 0});
    else ++(open.empty() ? othersOutside : open.back().othersInside);
}

void closed(size_t pair, std::vector<Open>& open, size_t& othersOutside, std::vector<Deletion>& deletions) {
    if (!open.empty() && open.back().othersInside > 0) {
        --open.back().othersInside;
    } else if (!open.empty()) {
        deletions.push_back(open.back().deletion);
        deletions.back().close = pair;
        open.pop_back();
    } else if (othersOutside > 0) {
        --othersOutside;
    }
}

// The text's whole deletions, in one reading: each {{ matched with its }}.
// Braces are read in pairs, an odd { standing first in its run and an odd }
// last, so that the {{ just before "c1::" opens a deletion however many
// braces stand before it. By where they start.
std::vector<Deletion> deletionsIn(std::string_view text) {
    std::vector<Deletion> deletions;
    std::vector<Open> open;
    size_t othersOutside = 0;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '{' && text[at] != '}') {
            ++at;
            continue;
        }
        const size_t end = endOfRun(text, at);
        if (text[at] == '{') {
            for (size_t pair = at + (end - at) % 2; pair + 1 < end; pair += 2)
                opened(text, pair, pair + 2 == end, open, othersOutside);
        } else {
            for (size_t pair = at; pair + 1 < end; pair += 2) closed(pair, open, othersOutside, deletions);
        }
        at = end;
    }
    std::sort(deletions.begin(), deletions.end(), [](const Deletion& a, const Deletion& b) { return a.at < b.at; });
    return deletions;
}

// The deletions that stand inside no other, in order; none at depth
// kDeepest.
std::vector<Deletion> outermost(std::string_view text, size_t depth) {
    std::vector<Deletion> outer;
    if (depth == kDeepest) return outer;
    size_t end = 0;
    for (const Deletion& deletion : deletionsIn(text))
        if (deletion.at >= end) {
            outer.push_back(deletion);
            end = deletion.close + 2;
        }
    return outer;
}

std::string_view answerOf(std::string_view text, const Deletion& deletion) {
    const std::string_view content = text.substr(deletion.content, deletion.close - deletion.content);
    return content.substr(0, atDepthZero(content, 0, "::"));
}

std::string_view hintOf(std::string_view text, const Deletion& deletion) {
    const std::string_view content = text.substr(deletion.content, deletion.close - deletion.content);
    const size_t hint = atDepthZero(content, 0, "::");
    return hint == kNone ? std::string_view() : content.substr(hint + 2);
}

void collectNumbers(std::string_view text, size_t depth, std::set<unsigned>& numbers) {
    for (const Deletion& deletion : outermost(text, depth)) {
        numbers.insert(deletion.number);
        collectNumbers(answerOf(text, deletion), depth + 1, numbers);
    }
}

// The text with the deletions of number hidden (0: none) and every other
// shown as its answer; the hidden ones' answers added to answers.
std::string rendered(std::string_view text, size_t depth, unsigned hidden, std::vector<std::string>& answers) {
    std::string out;
    size_t at = 0;
    for (const Deletion& deletion : outermost(text, depth)) {
        out.append(text.substr(at, deletion.at - at));
        const std::string_view answer = answerOf(text, deletion);
        if (deletion.number == hidden) {
            const std::string_view hint = hintOf(text, deletion);
            out += hint.empty() ? std::string("[...]") : "[" + std::string(hint) + "]";
            answers.push_back(rendered(answer, depth + 1, 0, answers));
        } else {
            out += rendered(answer, depth + 1, hidden, answers);
        }
        at = deletion.close + 2;
    }
    return out.append(text.substr(at));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

std::vector<ClozeCard> clozeCards(std::string_view text) {
    std::set<unsigned> numbers;
    collectNumbers(text, 0, numbers);
    std::vector<ClozeCard> cards;
    for (const unsigned number : numbers) {
        std::vector<std::string> answers;
        ClozeCard card{number, rendered(text, 0, number, answers), {}};
        card.answer = joined(answers);
        cards.push_back(std::move(card));
    }
    return cards;
}
