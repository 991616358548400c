#include "menu_loop.h"

#include <iostream>
#include <utility>

#include "input.h"
#include "list_selection.h"
#include "practice.h"
#include "quiz.h"
#include "study_state.h"
#include "terminal.h"
#include "screens.h"

// The program-wide console, defined in this one file because its creation is
// behaviour: C++ creates it before main runs, so that the window has its
// colours before anything is printed, and tears it down after main returns.
Console console;

namespace {

void runChoice(StudyState& state, int choice) {
    switch (choice) {
    case 1: runPractice(state, QuestionKind::AskDefinition); break;
    case 2: runPractice(state, QuestionKind::AskTerm); break;
    case 3: runQuiz(state); break;
    case 4: runTest(state); break;
    default: break;
    }
}

// Choices 1 to 4 run a study mode and 0 shows the menu again; any other
// number, and the end of input, leaves the loop.
void runMenu(StudyState& state) {
    int choice = 0;
    while (choice >= 0 && choice <= 4) {
        showBanner();
        showMenu();
        console.useColour(Colour::Input);
        std::cout << "\nPlease enter your choice in numeric value: ";
        const NumberRead read = readWholeNumber(choice);
        if (read == NumberRead::NotANumber) {
            // Never a study mode, and never the previous choice again.
            choice = 0;
            discardLine();
        }
        clearScreen();
        if (read == NumberRead::InputEnded) return;
        runChoice(state, choice);
        if (inputEnded()) return;
    }
}

}  // namespace

int runBrevlin() {
    console.standardFormatting();
    ChosenList list = selectList();
    StudyState state;
    state.vocabulary = std::move(list.vocabulary);
    state.questionOrder.assign(state.vocabulary.size(), 0);
    runMenu(state);
    saveListPath(list.path);
    return 0;
}
