#include "study.h"

#include <iostream>

#include "case_folding.h"
#include "input.h"
#include "question_order.h"
#include "terminal.h"
#include "screens.h"

void prepareOrder(StudyState& state) {
    showBanner();
    useColour(Colour::System);
    std::cout << "Please wait, preparing list..." << std::flush;
    shuffleList(state.questionOrder.data(), termCount(state));
    clearScreen();
}

Verdict askQuestion(StudyState& state, QuestionKind kind, int entry, bool passOverAnswerLead) {
    const auto index = static_cast<size_t>(entry);
    const bool askDefinition = kind == QuestionKind::AskDefinition;
    const Vocabulary& vocabulary = state.vocabulary;
    const std::string shown(askDefinition ? vocabulary.term(index) : vocabulary.definition(index));
    const std::string expected(askDefinition ? vocabulary.definition(index) : vocabulary.term(index));

    useColour(Colour::Input);
    std::cout << (askDefinition ? "What is the definition of " : "What term can be described as ") << visibleText(shown)
              << ": ";
    if (passOverAnswerLead) discardAnswerLead();
    std::string answer;
    if (!readLine(answer)) return Verdict::InputEnded;

    const bool correct = lettersInCapitals(answer) == lettersInCapitals(expected);
    if (correct) {
        showMessageBand("That's correct!");
        return Verdict::Right;
    }
    useColour(Colour::Message);
    std::cout << "Sorry, that's wrong!" << std::endl;
    std::cout << "\nThe correct answer was " << visibleText(expected) << std::endl;
    return Verdict::Wrong;
}
