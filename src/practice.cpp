/*
 * Asks one question a pass until the answer is not Y or input ends.
 */
#include "practice.h"

#include <iostream>

#include "case_folding.h"
#include "input.h"
#include "terminal.h"
#include "screens.h"

void runPractice(StudyState& state, QuestionKind kind) {
    while (upperCase(state.userChoice) == 'Y') {
        if (state.rCounter == 0) prepareOrder(state);
        getHeader();
        askQuestion(state, kind, state.rIndex[static_cast<size_t>(state.rCounter)], true);
        if (inputEnded()) break;
        console.setBlockInput();
        std::cout << "\nPractice some more? [Y]es or [N]o?";
        if (!readLetter(state.userChoice)) break;
        clearScreen();
        // With 3 terms rCounter runs 0, 1, 2, 0; that 0 brings a new prepareOrder.
        if (++state.rCounter == termCount(state)) state.rCounter = 0;
    }
    // After an N, the next call would skip its loop without this reset.
    state.userChoice = 'Y';
    state.rCounter = 0;
}
