#include "cloze.h"

#include <algorithm>
#include <set>

#include "counted.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// How an Image Occlusion note's deletion starts: a shape on the image.
constexpr std::string_view kShapePrefix = "image-occlusion:";

// Deletions nested deeper than this are read as their text, each level
// being read once more: as deep as Anki ever read them (ten levels; three
// since its version 24.11).
constexpr size_t kDeepest = 10;

struct Deletion {
    size_t at = 0;       // its {{
    size_t content = 0;  // where its answer starts, after the ::
    size_t close = 0;    // its }}
    std::vector<unsigned> numbers;  // the cards it belongs to: c1,2 is part of cards 1 and 2
};

// The number from 1 whose digits start at text[at], and where they end;
// kNone where no such number stands there.
size_t numberEnd(std::string_view text, size_t at, unsigned& number) {
    constexpr size_t kMostDigits = 9;
    size_t end = at;
    number = 0;
    for (; end < text.size() && end < at + kMostDigits && text[end] >= '0' && text[end] <= '9'; ++end)
        number = number * 10 + static_cast<unsigned>(text[end] - '0');
    return end == at || number == 0 ? kNone : end;
}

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
// "c", numbers from 1 parted by commas, and "::"; kNone where none stands
// there.
size_t answerStart(std::string_view text, size_t at, std::vector<unsigned>& numbers) {
    if (at + 2 >= text.size() || (text[at + 2] != 'c' && text[at + 2] != 'C')) return kNone;
    numbers.clear();
    for (size_t digits = at + 3;;) {
        unsigned number = 0;
        const size_t end = numberEnd(text, digits, number);
        if (end == kNone) return kNone;
        numbers.push_back(number);
        if (text.compare(end, 2, "::") == 0) return end + 2;
        if (end >= text.size() || text[end] != ',') return kNone;
        digits = end + 1;
    }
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
    Deletion deletion{pair, kNone, kNone, {}};
    if (lastOfRun) deletion.content = answerStart(text, pair, deletion.numbers);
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
        numbers.insert(deletion.numbers.begin(), deletion.numbers.end());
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
        if (std::count(deletion.numbers.begin(), deletion.numbers.end(), hidden) > 0) {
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

ClozeNote clozeNote(std::string_view term, std::string_view definition) {
    ClozeNote note;
    std::vector<ClozeCard> cards = clozeCards(term);
    const bool inTerm = !cards.empty();
    if (!inTerm) cards = clozeCards(definition);
    if (cards.empty()) return note;
    const std::string_view cloze = inTerm ? term : definition;
    note.leftOut = inTerm ? definition : term;
    note.termLeftOut = !inTerm;
    const std::vector<Deletion> deletions = outermost(cloze, 0);
    note.imageOcclusion = std::all_of(deletions.begin(), deletions.end(), [cloze](const Deletion& deletion) {
        return answerOf(cloze, deletion).compare(0, kShapePrefix.size(), kShapePrefix) == 0;
    });
    if (note.imageOcclusion) return note;
    for (ClozeCard& card : cards)
        if (inTerm) note.records.push_back({std::move(card.question), std::move(card.answer)});
        else note.records.push_back({std::move(card.answer), std::move(card.question)});
    return note;
}

std::string imageOcclusionsLeftOut(size_t notes) {
    return counted(notes, "Image Occlusion note", "Image Occlusion notes") +
           ": left out, shapes on an image are no text to learn";
}
