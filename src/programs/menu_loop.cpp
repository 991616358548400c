#include "menu_loop.h"

#include <iostream>
#include <optional>
#include <utility>

#include "input.h"
#include "list_selection.h"
#include "practice.h"
#include "quiz.h"
#include "screens.h"
#include "study_state.h"
#include "terminal.h"

namespace {

ModeEnd runChoice(StudyState& state, int choice) {
    switch (choice) {
    case 1: return runPractice(state, QuestionKind::AskDefinition);
    case 2: return runPractice(state, QuestionKind::AskTerm);
    case 3: return runQuiz(state);
    case 4: return runTest(state);
    default: return ModeEnd::Finished;
    }
}

// Choices 1 to 4 run a study mode and 0 shows the menu again; any other
// number, and the end of input, leaves the loop.
void runMenu(StudyState& state) {
    int choice = 0;
    while (choice >= 0 && choice <= 4) {
        showBanner();
        showMenu();
        useColour(Colour::Input);
        std::cout << "\nPlease enter your choice in numeric value: ";
        const NumberRead read = readWholeNumber(choice);
        if (read == NumberRead::NotANumber) {
            // Never a study mode, and never the previous choice again.
            choice = 0;
            discardLine();
        }
        clearScreen();
        if (read == NumberRead::InputEnded) return;
        if (runChoice(state, choice) == ModeEnd::InputEnded) return;
    }
}

}  // namespace

int runBrevlin() {
    std::optional<ChosenList> list = selectList();
    if (!list) return 0;
    StudyState state;
    state.vocabulary = std::move(list->vocabulary);
    state.questionOrder.assign(state.vocabulary.size(), 0);
    runMenu(state);
    saveListPath(list->path);
    return 0;
}
