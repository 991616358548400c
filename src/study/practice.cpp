#include "practice.h"

#include <iostream>

#include "case_folding.h"
#include "input.h"
#include "screens.h"
#include "terminal.h"

void runPractice(StudyState& state, QuestionKind kind) {
    char goOn = 'Y';    // the "Practice some more?" reply
    int position = 0;  // in the question order
    while (upperCase(goOn) == 'Y') {
        if (position == 0) prepareOrder(state);
        showBanner();
        askQuestion(state, kind, state.questionOrder[static_cast<size_t>(position)], true);
        if (inputEnded()) break;
        console.useColour(Colour::Input);
        std::cout << "\nPractice some more? [Y]es or [N]o?";
        if (!readLetter(goOn)) break;
        clearScreen();
        if (++position == termCount(state)) position = 0;
    }
}
