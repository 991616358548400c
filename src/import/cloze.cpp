#include "cloze.h"

#include <set>

namespace {

constexpr size_t kNone = std::string_view::npos;

struct Deletion {
    unsigned number = 0;
    std::string_view answer;
    std::string_view hint;
    size_t end = 0;  // just after its }}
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

// Whether a whole deletion starts at text[at].
bool deletionAt(std::string_view text, size_t at, Deletion& deletion) {
    if (text.compare(at, 2, "{{") != 0 || at + 2 >= text.size() || (text[at + 2] != 'c' && text[at + 2] != 'C'))
        return false;
    size_t digits = at + 3;
    unsigned number = 0;
    for (; digits < text.size() && digits < at + 12 && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        number = number * 10 + static_cast<unsigned>(text[digits] - '0');
    if (digits == at + 3 || number == 0 || text.compare(digits, 2, "::") != 0) return false;
    const size_t start = digits + 2;
    const size_t close = atDepthZero(text, start, "}}");
    if (close == kNone) return false;
    const std::string_view content = text.substr(start, close - start);
    const size_t hint = atDepthZero(content, 0, "::");
    deletion.number = number;
    deletion.answer = content.substr(0, hint);
    deletion.hint = hint == kNone ? std::string_view() : content.substr(hint + 2);
    deletion.end = close + 2;
    return true;
}

void collectNumbers(std::string_view text, std::set<unsigned>& numbers) {
    Deletion deletion;
    for (size_t at = 0; at < text.size();) {
        if (!deletionAt(text, at, deletion)) {
            ++at;
            continue;
        }
        numbers.insert(deletion.number);
        collectNumbers(deletion.answer, numbers);
        at = deletion.end;
    }
}

// The text with the deletions of number hidden (0: none) and every other
// shown as its answer; the hidden ones' answers added to answers.
std::string rendered(std::string_view text, unsigned hidden, std::vector<std::string>& answers) {
    std::string out;
    Deletion deletion;
    for (size_t at = 0; at < text.size();) {
        if (!deletionAt(text, at, deletion)) {
            out += text[at++];
            continue;
        }
        if (deletion.number == hidden) {
            out += deletion.hint.empty() ? std::string("[...]") : "[" + std::string(deletion.hint) + "]";
            answers.push_back(rendered(deletion.answer, 0, answers));
        } else {
            out += rendered(deletion.answer, hidden, answers);
        }
        at = deletion.end;
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

std::vector<ClozeCard> clozeCards(std::string_view text) {
    std::set<unsigned> numbers;
    collectNumbers(text, numbers);
    std::vector<ClozeCard> cards;
    for (const unsigned number : numbers) {
        std::vector<std::string> answers;
        ClozeCard card{number, rendered(text, number, answers), {}};
        card.answer = joined(answers);
        cards.push_back(std::move(card));
    }
    return cards;
}
