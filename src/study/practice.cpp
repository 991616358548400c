/*
 * Repeats question, verdict and a yes-or-no reply until the reply is not yes, and stops at once
 * when either read meets the end of input.
 */
#include "practice.h"

#include <iostream>

#include "case_folding.h"
#include "input.h"
#include "screens.h"
#include "terminal.h"

ModeEnd runPractice(StudyState& state, QuestionKind kind) {
    char goOn = 'Y';    // the "Practice some more?" reply
    int position = 0;  // in the question order
    while (upperCase(goOn) == 'Y') {
        // True at the start and after each full cycle, so every cycle gets a fresh order.
        if (position == 0) prepareOrder(state);
        showBanner();
        const int entry = state.questionOrder[static_cast<size_t>(position)];
        if (askQuestion(state, kind, entry, true) == Verdict::InputEnded) return ModeEnd::InputEnded;
        useColour(Colour::Input);
        std::cout << "\nPractice some more? [Y]es or [N]o?";
        if (!readLetter(goOn)) return ModeEnd::InputEnded;
        clearScreen();
        // With 3 terms the positions run 0, 1, 2, 0.
        if (++position == termCount(state)) position = 0;
    }
    return ModeEnd::Finished;
}
