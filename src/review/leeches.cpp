#include "leeches.h"

#include <algorithm>

#include "characters.h"
#include "counted.h"
#include "folding.h"
#include "asked_words.h"

namespace {

bool ofList(const AskedWords& words, const Vocabulary& list) {
    for (size_t record = 0; record < list.size(); ++record) {
        const AskedText text = askedText(list, record, words.asked);
        if (text.shown == words.shown && text.answer == words.answer) return true;
    }
    return false;
}

std::string question(const AskedWords& words) {
    return (words.asked == QuestionKind::AskDefinition ? "What is the definition of " : "What term can be described as ") +
           words.shown;
}

// The records of the list whose answer (on the leech's side) the wrong
// answer is, after folding, other than the leech's own.
std::string confusedWith(const AskedWords& leech, const std::string& typed, const Vocabulary& list) {
    const std::string folded = foldedAnswer(typed);
    std::string records;
    for (size_t record = 0; record < list.size(); ++record) {
        const AskedText other = askedText(list, record, leech.asked);
        if (other.shown == leech.shown || foldedAnswer(other.answer) != folded) continue;
        records += std::string(records.empty() ? ": " : "; ") +
                   (leech.asked == QuestionKind::AskDefinition ? "the definition of " : "the term described as ") +
                   std::string(other.shown);
    }
    return records;
}

}  // namespace

std::string foldedAnswer(std::string_view answer) {
    std::string folded;
    for (size_t at = 0; at < answer.size();) {
        const size_t length = std::max<size_t>(characterLength(answer.substr(at), true), 1);
        folded += foldedCharacter(answer.substr(at, length));
        at += length;
    }
    return folded;
}

std::string leechesText(const std::vector<Leech>& leeches, const Vocabulary* list, int leechAfter) {
    if (leechAfter <= 0) return "No card is set aside: --leech-after 0 keeps every card asked.\n";
    std::string text;
    size_t shown = 0;
    for (const Leech& leech : leeches) {
        const AskedWords& words = leech.words;
        if (list && !ofList(words, *list)) continue;
        ++shown;
        text += question(words) + ": " + words.answer + " (forgotten " +
                counted(static_cast<std::uint64_t>(leech.card.lapses), "time") + ")\n";
        for (const std::string& typed : leech.wrongTyped)
            text += "    typed " + typed + (list ? confusedWith(words, typed, *list) : "") + "\n";
        if (leech.wrongTyped.empty()) text += "    no wrong answer kept\n";
    }
    if (shown == 0) return "No leeches: no card has been forgotten " + counted(static_cast<std::uint64_t>(leechAfter), "time") + ".\n";
    return text + counted(shown, "leech", "leeches") + " set aside, forgotten " +
           counted(static_cast<std::uint64_t>(leechAfter), "time") +
           " or more: changing a record's words in the list takes its card back in.\n";
}

std::string setAsideLine(int lapses, bool keysToCome) {
    // Kept within a row of 80 columns for the counts a learner reaches.
    return "Forgotten " + counted(static_cast<std::uint64_t>(lapses), "time") + ": a leech, set aside" +
           (keysToCome ? " unless rated otherwise" : "") + "; see --leeches.";
}
