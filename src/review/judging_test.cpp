#include "judging.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text with its marked bytes in brackets.
std::string bracketed(std::string_view text, const std::vector<MarkedSpan>& marked) {
    std::string shown;
    size_t at = 0;
    for (const MarkedSpan& span : marked) {
        shown.append(text.substr(at, span.start - at)).append("[");
        shown.append(text.substr(span.start, span.end - span.start)).append("]");
        at = span.end;
    }
    return shown.append(text.substr(at));
}

// What the verdict shows, in short: "right", "right; also: I, me", "hard:
// hal[l]o", "hard: Paris; typed Paris[s]", "wrong", "wrong: the answer of
// Haus", "the word asked".
std::string verdictShown(const Judgement& judgement, std::string_view right, std::string_view typed,
                         const Vocabulary& list) {
    switch (judgement.verdict) {
    case JudgedAs::Right: return "right";
    case JudgedAs::RightInPart: return "right; also: " + std::string(right);
    case JudgedAs::NearMiss:
        return "hard: " + bracketed(right, judgement.marked) +
               (judgement.typedMarked.empty() ? "" : "; typed " + bracketed(typed, judgement.typedMarked));
    case JudgedAs::Wrong: return "wrong";
    case JudgedAs::AnotherRecords:
        return "wrong: the answer of " + std::string(askedText(list, judgement.otherRecord, QuestionKind::AskTerm).answer);
    case JudgedAs::TheWordAsked: return "the word asked";
    }
    return "";
}

Rating ratingOf(JudgedAs verdict) {
    if (verdict == JudgedAs::Right || verdict == JudgedAs::RightInPart) return Rating::Good;
    return verdict == JudgedAs::NearMiss ? Rating::Hard : Rating::Again;
}

// The answer of the record asked, "Maus|answer", the records around it in
// its list, what is typed, and what the verdict shows; without utf8proc,
// what it shows then, where that differs.
struct JudgingCase {
    const char* answer;
    const char* others;
    const char* typed;
    const char* shown;
    const char* shownWithoutUnicode = nullptr;
    QuestionKind asked = QuestionKind::AskDefinition;
};

void expectJudged(const JudgingCase& c) {
    const bool unicode = BREVLIN_UTF8PROC;
    const std::string expected = !unicode && c.shownWithoutUnicode ? c.shownWithoutUnicode : c.shown;
    const std::string listText = std::string("Maus|") + c.answer + (*c.others ? "\n" : "") + c.others;
    const Vocabulary list = *vocabularyFrom(listText);
    const std::string right(askedText(list, 0, c.asked).answer);
    const Judgement judgement = judgeInList(c.typed, list, answerIndexOf(list, c.asked), 0);
    EXPECT_EQ(verdictShown(judgement, right, c.typed, list), expected) << c.typed << " for " << right;
    if (judgement.verdict != JudgedAs::TheWordAsked) {
        EXPECT_EQ(judgement.rating, ratingOf(judgement.verdict)) << c.typed << " for " << right;
    }
    // Alone, without its list, the answer is judged as it is in the list,
    // but for the two judgements only a list can give.
    if (judgement.verdict != JudgedAs::AnotherRecords && judgement.verdict != JudgedAs::TheWordAsked) {
        EXPECT_EQ(verdictShown(judgeAnswer(c.typed, right), right, c.typed, list), expected) << c.typed;
    }
}

}  // namespace

TEST(Judging, EveryRuleAndItsLimits) {
    const JudgingCase cases[] = {
        // Right as Brevlin judges, and case never the knowledge, in any script.
        {"Paris", "", "Paris", "right"},
        {"Paris", "", "pARIS", "right"},
        {"élève", "", "Élève", "right", "hard: [é]lève"},
        {"ΣΟΦΊΑ", "", "σοφία", "right", "wrong"},
        {"STRASSE", "", "Straße", "right", "wrong"},
        {"Straße", "", "STRASSE", "right", "wrong"},
        {"Über", "", "über", "right", "wrong"},
        {"München", "", "MÜNCHEN", "right", "hard: M[ü]nchen"},
        {"Paris", "", "", "wrong"},
        // Several meanings: any one, or several in any order.
        {"I, me", "", "I", "right; also: I, me"},
        {"I, me", "", "me", "right; also: I, me"},
        {"I, me", "", "me, I", "right"},
        {"I, me", "", "me;I", "right"},
        {"foot; paw; arm (of an octopus, squid, etc.)", "", "paw", "right; also: foot; paw; arm (of an octopus, squid, etc.)"},
        {"foot; paw; arm (of an octopus, squid, etc.)", "", "arm", "right; also: foot; paw; arm (of an octopus, squid, etc.)"},
        {"foot; paw; arm (of an octopus, squid, etc.)", "", "ARM, foot / paw", "right"},
        {"run / race", "", "race", "right; also: run / race"},
        {"run / race", "", "run/race", "right"},
        {"I, me", "", "I, you", "wrong"},
        {"I, me", "", "me, me", "wrong"},
        {"I, me", "", "I, me, my", "wrong"},
        {"I, me", "", ", ;", "wrong"},
        {"house; home", "", "hause", "hard: h[o]use; home"},
        {"house; home", "", "home, hose", "hard: ho[u]se; home"},
        // A separator between two digits is part of a number.
        {"1,000", "", "1", "wrong"},
        {"1,000", "", "000", "wrong"},
        {"1,000", "", "1000", "hard: 1[,]000"},
        // Notes in parentheses or brackets, typed or left out, nested too.
        {"(to) run", "", "run", "right"},
        {"(to) run", "", "to run", "right"},
        {"(to) run", "", "(to) run", "right"},
        {"(to) run", "", "to", "wrong"},
        {"arm (of an octopus, squid, etc.)", "", "arm", "right"},
        {"arm (of an octopus, squid, etc.)", "", "arm of an octopus, squid, etc.", "right"},
        {"Haus [n]", "", "haus", "right"},
        {"bank (of a river (or lake))", "", "bank", "right"},
        {"bank (of a river (or lake))", "", "bank of a river or lake", "right"},
        {"bank (of a river (or lake))", "", "bank (of a river)", "wrong"},
        // A meaning that is only a note is none to type.
        {"mate, (informal)", "", "mate", "right"},
        {"(informal)", "", "informal", "right"},
        {"(informal)", "", "", "wrong"},
        // One edit or swap in five characters or more, the added marked too.
        {"Paris", "", "Pariss", "hard: Paris; typed Paris[s]"},
        {"Paris", "", "Paris ", "hard: Paris; typed Paris[ ]"},
        {"Paris", "", "Pari", "hard: Pari[s]"},
        {"Paris", "", "Paros", "hard: Par[i]s"},
        {"Paris", "", "Prais", "hard: P[a][r]is; typed P[r][a]is"},
        {"école", "", "ecole", "hard: [é]cole"},
        {"München", "", "Munchen", "hard: M[ü]nchen"},
        {"Où", "", "Ou", "hard: O[ù]", "wrong"},  // accents in a short answer too
        {"Nuît", "", "nuit", "hard: Nu[î]t", "wrong"},
        {"Nuît", "", "nuti", "wrong"},
        {"München", "", "Munchn", "hard: M[ü]nch[e]n", "wrong"},
        {"München", "", "Mücnhen", "hard: Mü[n][c]hen; typed Mü[c][n]hen"},
        {"🇩🇪 Berlin", "", "🇩🇪 Berln", "hard: 🇩🇪 Berl[i]n"},
        {"Hunde", "", "Hund", "hard: Hund[e]"},
        {"Paris", "", "Parsi ", "wrong"},
        {"Paris", "", "Londres", "wrong"},
        {"cat", "", "cut", "wrong"},
        {"Hund", "", "Hun", "wrong"},
        {"act", "", "tac", "wrong"},
        {"abcdef", "", "xacdef", "wrong"},  // two neighbours changed, not swapped
        {"abcdef", "", "bacdfe", "wrong"},  // two swaps
        {"caf\xE9", "", "caf\xE8", "wrong"},  // bytes of a single-byte list
        {"cafe\xE9", "", "cafee\xE9", "hard: cafe\xE9; typed cafe[e]\xE9"},
        // A leading article or "to" left out, in each language; another article is wrong.
        {"der Hund", "", "Hund", "hard: [d][e][r][ ]Hund"},
        {"der Hund", "", "DER HUND", "right"},
        {"der Hund", "", "die Hund", "wrong"},
        {"der Hund", "", "der Hnud", "hard: der H[u][n]d; typed der H[n][u]d"},
        {"to run", "", "run", "hard: [t][o][ ]run"},
        {"the house", "", "a house", "wrong"},
        {"la maison", "", "maison", "hard: [l][a][ ]maison"},
        {"la maison", "", "le maison", "wrong"},  // one letter, but another gender
        {"l'homme", "", "homme", "hard: [l][']homme"},
        {"el perro", "", "perro", "hard: [e][l][ ]perro"},
        {"il cane", "", "cane", "hard: [i][l][ ]cane"},
        {"o livro", "", "livro", "hard: [o][ ]livro"},
        {"o livro", "", "a livro", "wrong"},
        {"het huis", "", "huis", "hard: [h][e][t][ ]huis"},
        {"het huis", "", "de huis", "wrong"},
        {"ett hus", "", "hus", "hard: [e][t][t][ ]hus"},
        {"ett hus", "", "en hus", "wrong"},
        {"die", "", "", "wrong"},  // an article alone is the word
        // Final punctuation added or left out.
        {"Wie geht's?", "", "Wie geht's", "hard: Wie geht's[?]"},
        {"Ja!", "", "ja", "hard: Ja[!]"},
        {"Ja", "", "Ja..", "hard: Ja; typed Ja[.][.]"},
        {"Ja!", "", "Ja?", "hard: Ja[!]; typed Ja[?]"},
        {"Ja", "", ".", "wrong"},
        {"cat", "", "cat ", "hard: cat; typed cat[ ]"},  // a trailing blank, in a short answer too
        {"I, me", "", "I ", "hard: I, me; typed I[ ]"},
        {"Ja!", "", "Ja! ", "hard: Ja!; typed Ja![ ]"},
        // Another record's answer, or a near miss nearer another's: wrong, named.
        {"mouse", "Haus|house", "house", "wrong: the answer of Haus"},
        {"mouse", "Haus|house", "HOUSE", "wrong: the answer of Haus"},
        {"mouse", "Haus|house (building)", "house", "wrong: the answer of Haus"},
        {"hand", "Pfote|foot; paw", "paw", "wrong: the answer of Pfote"},
        {"élève", "Eleve|eleve", "eleve", "wrong: the answer of Eleve"},
        {"mouse", "Haus|house", "mouse", "right"},
        {"mouse", "Haus|house", "mousr", "hard: mous[e]"},
        {"mouse", "Haus|house", "", "wrong"},
        // The same answer in two records: neither is nearer.
        {"house", "Heim|house", "house", "right"},
        {"house", "Heim|house", "hause", "hard: h[o]use"},
        {"élève", "Schüler|élève", "eleve", "hard: [é]l[è]ve", "wrong"},
        // The word asked, typed back, is not judged.
        {"mouse", "", "Maus", "the word asked"},
        {"mouse", "", "MAUS", "the word asked"},
        {"maus", "", "Maus", "right"},
        {"Maus!", "", "Maus", "the word asked"},  // though a near miss too: no pass for the question typed back
        {"mouse", "Haus|house", "mouse", "the word asked", nullptr, QuestionKind::AskTerm},
        {"mouse", "Haus|house", "Haus", "wrong: the answer of Haus", nullptr, QuestionKind::AskTerm},
        {"mouse", "Haus|house", "Maus", "right", nullptr, QuestionKind::AskTerm},
    };
    for (const JudgingCase& c : cases) expectJudged(c);
}
