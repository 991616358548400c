#include "judging.h"

#include <algorithm>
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == ';' || c == ',' || c == '/'; }
bool opensNote(char c) { return c == '(' || c == '['; }
bool closesNote(char c) { return c == ')' || c == ']'; }

// A comma or slash between two digits is part of a number: "1,000", "1/2".
bool separatesAt(std::string_view text, size_t at) {
    return isSeparator(text[at]) && !(at > 0 && at + 1 < text.size() && isDigit(text[at - 1]) && isDigit(text[at + 1]));
}

struct Span {
    size_t start, end;
};

// The meanings of a text as byte spans, none empty. Blanks next to a
// separator are left out; at the ends of the text only when trimEnds (the
// right answer's ends, not the typed one's, where a blank is a slip to show).
std::vector<Span> meaningsOf(std::string_view text, bool trimEnds) {
    std::vector<Span> meanings;
    size_t start = 0;
    const auto add = [&](size_t end, bool trimEnd) {
        size_t from = start, to = end;
        if (start > 0 || trimEnds)
            while (from < to && isBlank(text[from])) ++from;
        if (trimEnd)
            while (to > from && isBlank(text[to - 1])) --to;
        if (from < to) meanings.push_back({from, to});
    };
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (opensNote(text[at])) ++depth;
        else if (closesNote(text[at]) && depth > 0) --depth;
        else if (depth == 0 && separatesAt(text, at)) {
            add(at, true);
            start = at + 1;
        }
    }
    add(text.size(), trimEnds);
    return meanings;
}

// Calls meaning with the whole text and, when it has several, each meaning.
template <typename Use>
void forEachMeaning(std::string_view text, Use meaning) {
    meaning(text);
    const std::vector<Span> meanings = meaningsOf(text, true);
    if (meanings.size() > 1)
        for (const Span& span : meanings) meaning(text.substr(span.start, span.end - span.start));
}

// What a meaning is looked up by: its notes left out, its blanks made one,
// folded by fold.
std::string meaningKey(std::string_view text, std::string (*fold)(std::string_view)) {
    std::string kept;
    int depth = 0;
    for (char c : text) {
        if (opensNote(c)) ++depth;
        else if (closesNote(c) && depth > 0) --depth;
        else if (depth > 0) continue;
        else if (!isBlank(c)) kept += c;
        else if (!kept.empty() && kept.back() != ' ') kept += ' ';
    }
    if (!kept.empty() && kept.back() == ' ') kept.pop_back();
    // ASCII, as most lists' words are, folds alike either way, and with no look-up.
    const bool ascii = std::all_of(kept.begin(), kept.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? lettersInLowerCase(std::move(kept)) : fold(kept);
}

std::uint64_t hashOf(const std::string& key) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

struct Character {
    size_t start, end;        // bytes in the text
    std::string_view bytes;
    std::string caseFolded;   // without case
    std::string folded;       // without case or accents
};
using Characters = std::vector<Character>;

Characters charactersOf(std::string_view text, Span span) {
    Characters characters;
    for (size_t at = span.start; at < span.end;) {
        const std::string_view rest = text.substr(at, span.end - at);
        const std::string_view bytes = rest.substr(0, std::max<size_t>(1, characterLength(rest, true)));
        // Most characters are ASCII, whose folding needs no look-up.
        if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) {
            const std::string lower = lettersInLowerCase(std::string(bytes));
            characters.push_back({at, at + 1, bytes, lower, lower});
        } else {
            characters.push_back({at, at + bytes.size(), bytes, caseFolded(bytes), foldedCharacter(bytes)});
        }
        at += bytes.size();
    }
    return characters;
}

bool isOne(const Character& character, bool (*test)(char)) {
    return character.bytes.size() == 1 && test(character.bytes[0]);
}

bool hasNote(const Characters& characters) {
    return std::any_of(characters.begin(), characters.end(), [](const Character& c) { return isOne(c, opensNote); });
}

Characters slice(const Characters& characters, size_t from, size_t to) {
    return Characters(characters.begin() + static_cast<std::ptrdiff_t>(from),
                      characters.begin() + static_cast<std::ptrdiff_t>(to));
}

std::string joined(const Characters& characters, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) text += characters[i].caseFolded;
    return text;
}

// Blanks made one and trimmed, as a note left out leaves them.
Characters tidied(const Characters& characters) {
    Characters kept;
    for (const Character& c : characters)
        if (!isOne(c, isBlank) || (!kept.empty() && !isOne(kept.back(), isBlank))) kept.push_back(c);
    if (!kept.empty() && isOne(kept.back(), isBlank)) kept.pop_back();
    return kept;
}

Characters withoutNotes(const Characters& characters) {
    Characters kept;
    int depth = 0;
    for (const Character& c : characters) {
        if (isOne(c, opensNote)) ++depth;
        else if (isOne(c, closesNote) && depth > 0) --depth;
        else if (depth == 0) kept.push_back(c);
    }
    return kept;
}

Characters unbracketed(const Characters& characters) {
    Characters kept;
    for (const Character& c : characters)
        if (!isOne(c, opensNote) && !isOne(c, closesNote)) kept.push_back(c);
    return kept;
}

// A right meaning as it may be typed: its notes left out, or typed without
// their brackets. None when it is only a note.
std::vector<Characters> rightForms(const Characters& meaning) {
    if (!hasNote(meaning)) return {tidied(meaning)};
    std::vector<Characters> forms;
    for (const Characters& form : {tidied(withoutNotes(meaning)), tidied(unbracketed(meaning))})
        if (!form.empty()) forms.push_back(form);
    return forms;
}

std::vector<Characters> typedForms(const Characters& typed) {
    if (!hasNote(typed)) return {typed};
    return {typed, unbracketed(typed)};
}

bool foldedEqual(const Characters& a, size_t fromA, const Characters& b, size_t fromB) {
    if (fromA > a.size() || fromB > b.size() || a.size() - fromA != b.size() - fromB) return false;
    for (size_t i = 0; i < a.size() - fromA; ++i)
        if (a[fromA + i].folded != b[fromB + i].folded) return false;
    return true;
}

// Whether two texts, each of its characters' caseFolded or folded run
// together, are alike: told by their lengths first, without copying, as
// most are not.
bool alikeRunTogether(const Characters& a, const Characters& b, std::string Character::*text) {
    size_t lengthA = 0, lengthB = 0;
    for (const Character& c : a) lengthA += (c.*text).size();
    for (const Character& c : b) lengthB += (c.*text).size();
    if (lengthA != lengthB) return false;
    std::string runA, runB;
    for (const Character& c : a) runA += c.*text;
    for (const Character& c : b) runB += c.*text;
    return runA == runB;
}

// Characters that fold into several (ß into ss): the first and last that
// differ, and those between, stand against nothing.
std::vector<size_t> aroundMiddle(const Characters& right, const Characters& typed) {
    size_t prefix = 0;
    while (prefix < right.size() && prefix < typed.size() && right[prefix].folded == typed[prefix].folded) ++prefix;
    size_t suffix = 0;
    while (suffix < right.size() - prefix && suffix < typed.size() - prefix &&
           right[right.size() - 1 - suffix].folded == typed[typed.size() - 1 - suffix].folded)
        ++suffix;
    std::vector<size_t> against(right.size(), kNone);
    for (size_t i = 0; i < prefix; ++i) against[i] = i;
    for (size_t i = right.size() - suffix; i < right.size(); ++i) against[i] = i + typed.size() - right.size();
    return against;
}

// For each character of the right text, the typed character it stands
// against (kNone: marked, as left out or swapped), when the two are equal
// but for case and accents (edited false) or one edit; nothing otherwise.
std::optional<std::vector<size_t>> alignment(const Characters& right, const Characters& typed, bool& edited) {
    std::vector<size_t> against(right.size());
    for (size_t i = 0; i < right.size(); ++i) against[i] = i;
    edited = false;
    if (foldedEqual(right, 0, typed, 0)) return against;
    if (alikeRunTogether(right, typed, &Character::folded)) return aroundMiddle(right, typed);
    if (right.size() < kLeastForOneEdit || right.size() > typed.size() + 1 || typed.size() > right.size() + 1)
        return std::nullopt;
    edited = true;
    size_t same = 0;
    while (same < right.size() && same < typed.size() && right[same].folded == typed[same].folded) ++same;
    if (foldedEqual(right, same + 1, typed, same + 1)) return against;  // one changed
    const bool swapped = same + 1 < right.size() && same + 1 < typed.size() &&
                         right[same].folded == typed[same + 1].folded &&
                         right[same + 1].folded == typed[same].folded;
    if (swapped && foldedEqual(right, same + 2, typed, same + 2)) {
        against[same] = against[same + 1] = kNone;  // both marked
        return against;
    }
    if (foldedEqual(right, same + 1, typed, same)) {  // one left out
        against[same] = kNone;
        for (size_t i = same + 1; i < right.size(); ++i) against[i] = i - 1;
        return against;
    }
    if (foldedEqual(right, same, typed, same + 1)) {  // one added
        for (size_t i = same; i < right.size(); ++i) against[i] = i + 1;
        return against;
    }
    return std::nullopt;
}

struct Match {
    Closeness closeness = Closeness::Far;
    std::vector<MarkedSpan> marked, typedMarked;
};

const Match& nearer(const Match& a, const Match& b) { return b.closeness < a.closeness ? b : a; }

void mark(std::vector<MarkedSpan>& marks, const Characters& characters, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) marks.push_back({characters[i].start, characters[i].end});
}

// The right characters that differ from those typed, and the typed ones
// that stand against none (added, or swapped).
Match compared(const Characters& typed, const Characters& right) {
    Match match;
    if (alikeRunTogether(typed, right, &Character::caseFolded)) {
        match.closeness = Closeness::Same;
        return match;
    }
    bool edited = false;
    const auto against = alignment(right, typed, edited);
    if (!against) return match;
    match.closeness = edited ? Closeness::Slip : Closeness::Accents;
    std::vector<bool> used(typed.size());
    for (size_t i = 0; i < right.size(); ++i) {
        const size_t other = (*against)[i];
        if (other < typed.size()) used[other] = true;
        if (other >= typed.size() || typed[other].caseFolded != right[i].caseFolded) mark(match.marked, right, i, i + 1);
    }
    for (size_t i = 0; i < typed.size(); ++i)
        if (!used[i]) mark(match.typedMarked, typed, i, i + 1);
    return match;
}

// The leading articles of the languages Brevlin's learners list, and the
// infinitive's "to", each with the blank or apostrophe that ends it; one
// written once where languages share it.
const char* const kArticles[] = {
    "the ", "a ", "an ", "to ",                                              // English (a: Portuguese too)
    "der ", "die ", "das ", "den ", "dem ", "des ", "ein ", "eine ",          // German (des: French too)
    "einen ", "einem ", "einer ", "eines ",
    "le ", "la ", "les ", "l'", "l\u2019", "un ", "une ",                    // French (le, la, un: Italian too)
    "el ", "los ", "las ", "una ", "unos ", "unas ",                         // Spanish (una: Italian too)
    "il ", "lo ", "i ", "gli ", "uno ", "un'", "un\u2019",                   // Italian
    "o ", "os ", "as ", "um ", "uma ", "uns ", "umas ",                      // Portuguese
    "de ", "het ", "een ", "'t ",                                            // Dutch
    "en ", "ett ",                                                           // Swedish
};
constexpr size_t kLongestArticle = 6;

// Characters of the article a text begins with, 0 for none; an article
// alone is no article but the word.
size_t articleLength(const Characters& text) {
    std::string start;
    for (size_t length = 1; length < text.size() && length <= kLongestArticle; ++length) {
        start += text[length - 1].caseFolded;
        for (const char* article : kArticles)
            if (start == article) return length;
    }
    return 0;
}

// Characters of the final punctuation a text ends with, and the blanks after
// it: a slip, however short the answer.
size_t finalPunctuation(const Characters& text) {
    static const char* const kFinal[] = {".", "!", "?", "\u2026", "\u3002", "\uFF01", "\uFF1F", " ", "\t"};
    size_t length = 0;
    while (length < text.size() &&
           std::find(std::begin(kFinal), std::end(kFinal), text[text.size() - 1 - length].bytes) != std::end(kFinal))
        ++length;
    return length;
}

// Left out of the right text, its first `article` characters are marked.
Match withoutArticle(const Characters& typed, const Characters& right, size_t article) {
    Match rest = compared(typed, slice(right, article, right.size()));
    if (rest.closeness > Closeness::Slip) return {};
    rest.closeness = Closeness::Slip;
    mark(rest.marked, right, 0, article);
    return rest;
}

Match withoutPunctuation(const Characters& typed, const Characters& right) {
    const size_t fromTyped = finalPunctuation(typed), fromRight = finalPunctuation(right);
    if ((fromTyped == 0 && fromRight == 0) || fromTyped == typed.size() || fromRight == right.size()) return {};
    Match rest = compared(slice(typed, 0, typed.size() - fromTyped), slice(right, 0, right.size() - fromRight));
    if (rest.closeness > Closeness::Accents) return {};
    rest.closeness = Closeness::Slip;
    // Of the two ends, what they begin with alike is not marked.
    size_t alike = 0;
    while (alike < fromRight && alike < fromTyped &&
           right[right.size() - fromRight + alike].bytes == typed[typed.size() - fromTyped + alike].bytes)
        ++alike;
    mark(rest.marked, right, right.size() - fromRight + alike, right.size());
    mark(rest.typedMarked, typed, typed.size() - fromTyped + alike, typed.size());
    return rest;
}

// One typed form against one right form.
Match formCompared(const Characters& typed, const Characters& right) {
    const Match plain = compared(typed, right);
    if (plain.closeness <= Closeness::Accents) return plain;
    const size_t article = articleLength(right), typedArticle = articleLength(typed);
    if (article && typedArticle) {
        // Another article is another gender, though the words are near.
        const bool other = joined(right, 0, article) != joined(typed, 0, typedArticle);
        if (other && compared(slice(typed, typedArticle, typed.size()), slice(right, article, right.size())).closeness <=
                         Closeness::Slip)
            return {Closeness::OtherArticle, {}, {}};
    }
    Match best = plain;
    if (article && !typedArticle) best = nearer(best, withoutArticle(typed, right, article));
    return nearer(best, withoutPunctuation(typed, right));
}

Match meaningCompared(const std::vector<Characters>& typedForms, const Characters& right) {
    Match best;
    for (const Characters& typedForm : typedForms)
        for (const Characters& rightForm : rightForms(right)) best = nearer(best, formCompared(typedForm, rightForm));
    return best;
}

Span trimmed(std::string_view text) {
    Span span{0, text.size()};
    while (span.start < span.end && isBlank(text[span.start])) ++span.start;
    while (span.end > span.start && isBlank(text[span.end - 1])) --span.end;
    return span;
}

struct MeaningsMatch {
    Match match;
    bool every = false;  // every meaning that is more than a note
};

// Each typed meaning against a right one of its own, the nearest first.
MeaningsMatch meaningsCompared(std::string_view typed, std::string_view right) {
    const std::vector<Span> typedMeanings = meaningsOf(typed, false), rightMeanings = meaningsOf(right, true);
    if (typedMeanings.empty() || typedMeanings.size() > rightMeanings.size() ||
        (typedMeanings.size() == 1 && rightMeanings.size() == 1))
        return {};
    std::vector<Characters> rights;
    for (const Span& span : rightMeanings) rights.push_back(charactersOf(right, span));
    std::vector<bool> used(rights.size());
    MeaningsMatch result;
    result.match.closeness = Closeness::Same;
    for (const Span& span : typedMeanings) {
        const std::vector<Characters> typedMeaning = typedForms(charactersOf(typed, span));
        Match best;
        size_t taken = kNone;
        for (size_t i = 0; i < rights.size(); ++i) {
            if (used[i]) continue;
            const Match match = meaningCompared(typedMeaning, rights[i]);
            if (match.closeness < best.closeness) best = match, taken = i;
        }
        if (best.closeness > Closeness::Slip) return {};
        used[taken] = true;
        result.match.closeness = std::max(result.match.closeness, best.closeness);
        result.match.marked.insert(result.match.marked.end(), best.marked.begin(), best.marked.end());
        result.match.typedMarked.insert(result.match.typedMarked.end(), best.typedMarked.begin(), best.typedMarked.end());
    }
    result.every = true;
    for (size_t i = 0; i < rights.size(); ++i)
        if (!used[i] && !tidied(withoutNotes(rights[i])).empty()) result.every = false;
    return result;
}

bool byStart(const MarkedSpan& a, const MarkedSpan& b) { return a.start < b.start; }

Judgement judgementOf(Match match, JudgedAs verdict) {
    Judgement judgement;
    judgement.verdict = verdict;
    judgement.closeness = match.closeness;
    if (verdict == JudgedAs::NearMiss) {
        judgement.rating = Rating::Hard;
        judgement.marked = std::move(match.marked);
        judgement.typedMarked = std::move(match.typedMarked);
        std::sort(judgement.marked.begin(), judgement.marked.end(), byStart);
        std::sort(judgement.typedMarked.begin(), judgement.typedMarked.end(), byStart);
    } else if (verdict == JudgedAs::Right || verdict == JudgedAs::RightInPart) {
        judgement.rating = Rating::Good;
    }
    return judgement;
}

JudgedAs verdictOf(Closeness closeness) {
    if (closeness == Closeness::Same) return JudgedAs::Right;
    return closeness <= Closeness::Slip ? JudgedAs::NearMiss : JudgedAs::Wrong;
}

}  // namespace

Judgement judgeAnswer(std::string_view typed, std::string_view right) {
    if (answerIsRight(typed, right)) return judgementOf({Closeness::Same, {}, {}}, JudgedAs::Right);
    const Match whole =
        meaningCompared(typedForms(charactersOf(typed, {0, typed.size()})), charactersOf(right, trimmed(right)));
    if (whole.closeness == Closeness::Same) return judgementOf(whole, JudgedAs::Right);
    const MeaningsMatch meanings = meaningsCompared(typed, right);
    if (meanings.match.closeness >= whole.closeness) return judgementOf(whole, verdictOf(whole.closeness));
    if (meanings.match.closeness == Closeness::Same)
        return judgementOf(meanings.match, meanings.every ? JudgedAs::Right : JudgedAs::RightInPart);
    return judgementOf(meanings.match, JudgedAs::NearMiss);
}

AnswerIndex answerIndexOf(const Vocabulary& vocabulary, QuestionKind asked) {
    AnswerIndex index;
    index.asked = asked;
    index.meanings.reserve(vocabulary.size());
    for (size_t record = 0; record < vocabulary.size(); ++record)
        forEachMeaning(askedText(vocabulary, record, asked).answer, [&](std::string_view meaning) {
            const std::string key = meaningKey(meaning, foldedCharacter);
            if (!key.empty()) index.meanings.emplace_back(hashOf(key), static_cast<std::uint32_t>(record));
        });
    std::sort(index.meanings.begin(), index.meanings.end());
    index.meanings.erase(std::unique(index.meanings.begin(), index.meanings.end()), index.meanings.end());
    return index;
}

namespace {

bool isTheWordAsked(std::string_view typed, std::string_view shown) {
    const std::string key = meaningKey(typed, foldedCharacter);
    bool found = false;
    if (!key.empty())
        forEachMeaning(shown, [&](std::string_view meaning) { found = found || meaningKey(meaning, foldedCharacter) == key; });
    return found;
}

// Another record with a meaning nearer the typed text than the asked one's.
std::optional<size_t> nearerRecord(std::string_view typed, Closeness toAsked, const Vocabulary& vocabulary,
                                   const AnswerIndex& index, size_t asked) {
    const std::string key = meaningKey(typed, foldedCharacter);
    if (key.empty()) return std::nullopt;
    const std::string sameCase = meaningKey(typed, caseFolded);
    const auto hash = hashOf(key);
    auto at = std::lower_bound(index.meanings.begin(), index.meanings.end(), std::make_pair(hash, std::uint32_t{0}));
    for (; at != index.meanings.end() && at->first == hash; ++at) {
        if (at->second == asked) continue;
        Closeness closeness = Closeness::Far;
        forEachMeaning(askedText(vocabulary, at->second, index.asked).answer, [&](std::string_view meaning) {
            if (meaningKey(meaning, foldedCharacter) != key) return;
            closeness = std::min(closeness, meaningKey(meaning, caseFolded) == sameCase ? Closeness::Same
                                                                                        : Closeness::Accents);
        });
        if (closeness < toAsked) return at->second;
    }
    return std::nullopt;
}

}  // namespace

Judgement judgeInList(std::string_view typed, const Vocabulary& vocabulary, const AnswerIndex& index, size_t record) {
    const AskedText words = askedText(vocabulary, record, index.asked);
    Judgement judgement = judgeAnswer(typed, words.answer);
    if (judgement.rating == Rating::Good) return judgement;
    if (isTheWordAsked(typed, words.shown)) {
        Judgement notJudged;
        notJudged.verdict = JudgedAs::TheWordAsked;
        return notJudged;
    }
    if (const auto other = nearerRecord(typed, judgement.closeness, vocabulary, index, record)) {
        Judgement confused;
        confused.verdict = JudgedAs::AnotherRecords;
        confused.otherRecord = *other;
        return confused;
    }
    return judgement;
}
