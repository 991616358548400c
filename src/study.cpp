/*
 * Shuffles the question order and carries out one question: prompt, answer line, comparison,
 * verdict. kind decides which half of the entry is shown and which is expected; the rest of the
 * exchange is the same for both.
 */
#include "study.h"

#include <iostream>

#include "case_folding.h"
#include "input.h"
#include "question_order.h"
#include "terminal.h"
#include "screens.h"

void prepareOrder(StudyState& state) {
    getHeader();
    console.setBlockSystem();
    // Flushed because no line end follows, and the notice has to be visible while the shuffle
    // runs.
    std::cout << "Please wait, preparing list..." << std::flush;
    shuffleList(state.questionOrder.data(), termCount(state));
    clearScreen();
}

bool askQuestion(StudyState& state, QuestionKind kind, int entry, bool discardRestOfLine) {
    const auto index = static_cast<size_t>(entry);
    const bool askDefinition = kind == ASK_DEFINITION;
    const Vocabulary& vocabulary = state.vocabulary;
    const std::string shown(askDefinition ? vocabulary.term(index) : vocabulary.definition(index));
    const std::string expected(askDefinition ? vocabulary.definition(index) : vocabulary.term(index));

    console.setBlockInput();
    std::cout << (askDefinition ? "What is the definition of " : "What term can be described as ") << visibleText(shown)
              << ": ";
    if (discardRestOfLine) discardAnswerLead();
    std::string answer;
    // Leaves before any verdict is written, as there is no answer to judge.
    if (!readLine(answer)) return false;

    // Both sides are folded, so "heap" matches "Heap"; the correction below still shows the stored
    // spelling.
    const bool correct = sUpper(answer) == sUpper(expected);
    if (correct) {
        console.setLineMessage("That's correct!");
    } else {
        console.setBlockMessage();
        std::cout << "Sorry, that's wrong!" << std::endl;
        std::cout << "\nThe correct answer was " << visibleText(expected) << std::endl;
    }
    return correct;
}
