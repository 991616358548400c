#include "typo_carry.h"

#include <gtest/gtest.h>

namespace {

Vocabulary vocabularyOf(const std::string& text) { return *vocabularyFrom(text); }

CardWithWords stored(std::int64_t id, QuestionKind asked, const std::string& shown, const std::string& answer) {
    StoredCard card;
    card.id = id;
    card.hash = wordsHash(asked, shown, answer);
    card.asked = asked;
    return {card, {asked, shown, answer}};
}

}  // namespace

TEST(TypoCarry, WhichChangesOfAnAnswerAreATypoFixed) {
    const struct {
        const char* before;
        const char* after;
        bool carried;
    } cases[] = {
        {"guten Morgen", "guten Morgen", true},
        {"guten Morgn", "guten Morgen", true},        // one added
        {"gutten Morgen", "guten Morgen", true},      // one left out
        {"guten Mrogen", "guten Morgen", true},       // two swapped: one edit
        {"gutn Morgn", "guten Morgen", true},         // two added
        {"gutn Mrgn", "guten Morgen", false},         // three
        {"Guten morgen", "guten Morgen", true},       // case
        {"guten  Morgen!", "guten Morgen", true},     // blanks and punctuation
        {"guten-Morgen", "guten Morgen", true},
        {"Morgen (greeting)", "Morgen", true},        // a note
        {"Morgen", "Morgen [formal, (old)]", true},   // a note, nested
        {"(to) run", "to run", true},
        {"élève", "eleve", true},                     // accents
        {"Straße", "Strasse", true},                  // ß folds into ss
        {"Katze", "Hund", false},                     // another word
        {"Hund", "Hand", true},                       // one in four
        {"ox", "ax", false},                          // one in two: half of it
        {"cat", "act", true},                         // a swap in three
        {"an", "on", false},
        {"a", "", false},
        {"", "", true},
        {"日本語", "日本", true},                       // characters, not bytes
        {"日本語", "中国", false},
        {"the house by the river", "the house by a river", false},  // "the" into "a": three
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTypoFix(c.before, c.after), c.carried) << c.before << " -> " << c.after;
        EXPECT_EQ(isTypoFix(c.after, c.before), c.carried) << c.after << " -> " << c.before;
    }
    // A long answer is compared in a band, not a square: a megabyte takes no time.
    const std::string longAnswer(1 << 20, 'a');
    EXPECT_TRUE(isTypoFix(longAnswer, longAnswer + "b"));
    EXPECT_FALSE(isTypoFix(longAnswer, longAnswer + "bcd"));
    EXPECT_FALSE(isTypoFix(longAnswer, "b" + longAnswer.substr(3) + "cd"));
}

TEST(TypoCarry, OnlyFromACardTheListNoLongerAsksAndOnlyOnce) {
    // "hello|hallo" fixed to "hello|hallo!"; "cat|Katze" is still in the list
    // beside "cat|Katzen"; "dog|Hund" fixed twice over into two records.
    const Vocabulary list = vocabularyOf("hello|Hallo\ncat|Katze\ncat|Katzen\ndog|Hunde\ndog|Hunds\nsun|Mond");
    CardWithWords hashWrittenWrong = stored(6, QuestionKind::AskDefinition, "sun", "Mond");
    hashWrittenWrong.first.hash = 1;  // its own words unmatched: no fix of itself
    const StoredByHash byHash = storedByHash({
        hashWrittenWrong,
        stored(1, QuestionKind::AskDefinition, "hello", "hallo"),
        stored(2, QuestionKind::AskDefinition, "cat", "Katze"),
        stored(3, QuestionKind::AskDefinition, "dog", "Hund"),
        stored(4, QuestionKind::AskTerm, "Hallo", "hello"),    // the other side: not this card's
        stored(5, QuestionKind::AskDefinition, "sun", "Sonne"),  // too far
    });
    const std::vector<Carry> carries =
        typoFixes(list, byHash, cardsOfList(list, byHash, AskedSides::Both), AskedSides::Both);
    std::vector<std::pair<std::int64_t, std::string>> found;
    for (const Carry& carry : carries)
        found.emplace_back(carry.fromCard, (carry.to.asked == QuestionKind::AskDefinition ? "d " : "t ") +
                                               carry.to.shown + "|" + carry.to.answer);
    const std::vector<std::pair<std::int64_t, std::string>> expected{{1, "d hello|Hallo"}, {3, "d dog|Hunde"}};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(typoFixes(list, byHash, cardsOfList(list, byHash, AskedSides::Terms), AskedSides::Terms).empty());
}
