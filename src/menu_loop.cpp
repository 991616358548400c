#include "menu_loop.h"

#include <fstream>
#include <iostream>

#include "input.h"
#include "list_selection.h"
#include "practice.h"
#include "quiz.h"
#include "study_state.h"
#include "terminal.h"
#include "list_file.h"
#include "screens.h"

// The four program-wide objects, defined together in this one file because
// their order is behaviour: C++ creates them in the order written here, the
// console first, so that the window has its colours before anything is
// printed, and tears them down in the reverse order.
Whiteboard console;
std::ifstream vocabList;
std::ifstream iBinData;
std::ofstream oBinData;

namespace {

void runChoice(StudyState& state) {
    switch (state.menuChoice) {
    case 1: runPractice(state, ASK_DEFINITION); break;
    case 2: runPractice(state, ASK_TERM); break;
    case 3: runQuiz(state); break;
    case 4: runTest(state); break;
    default: break;
    }
}

// Choices 1 to 4 run a study mode and 0 shows the menu again; any other
// number, and the end of input, leaves the loop.
void runMenu(StudyState& state) {
    while (state.menuChoice >= 0 && state.menuChoice <= 4) {
        getHeader();
        getMenu();
        console.setBlockInput();
        std::cout << "\nPlease enter your choice in numeric value: ";
        const NumberRead read = readWholeNumber(state.menuChoice);
        if (read == NumberRead::NotANumber) {
            // Never a study mode, and never the previous choice again.
            state.menuChoice = 0;
            discardLine();
        }
        clearScreen();
        if (read == NumberRead::InputEnded) return;
        runChoice(state);
        if (inputEnded()) return;
    }
}

}  // namespace

int runBrevlin() {
    StudyState state;
    console.standardFormatting();
    selectList(state);
    state.rIndex.assign(state.terms.size(), 0);
    runMenu(state);
    saveListPath(state);
    return 0;
}
