/*
 * Runs a graded round of questions: a quiz of a chosen length, or a test over the whole term
 * count. Both entry points prepare the question order first, then ask for the settings the shared
 * StudyState still lacks, then ask and grade. The state carries length, kind and wrong count
 * between these steps, and showing the result resets them so that the next round asks anew.
 * runGraded checks for ended input before asking and again before grading.
 */
#include "quiz.h"

#include <iostream>

#include "case_folding.h"
#include "grade.h"
#include "input.h"
#include "study.h"
#include "terminal.h"
#include "screens.h"

namespace {

void showKindChoice() {
    std::cout << "a) definitions or b) terms ";
}

// A number past the term count still gets the kind question, then the loop asks for both again.
void setUpQuiz(StudyState& state) {
    while (state.quizLength <= 0 || state.quizLength > termCount(state)) {
        getHeader();
        console.setBlockInput();
        std::cout << "How many questions do you want your quiz to be? ";
        const NumberRead read = readWholeNumber(state.quizLength);
        // The length may be out of range here; runGraded tests inputEnded() before the length is
        // used.
        if (read == NumberRead::InputEnded) return;
        if (read == NumberRead::Number) {
            std::cout << "\n What type of quiz do you want to take?\n";
            showKindChoice();
            if (!readLetter(state.quizType)) return;
        } else {
            state.quizLength = 0;  // a line that is no number asks again
        }
        clearScreen();
        discardLine();
    }
}

bool isTestKind(char letter) { return upperCase(letter) == 'A' || upperCase(letter) == 'B'; }

void setUpTest(StudyState& state) {
    while (!isTestKind(state.quizType)) {
        getHeader();
        console.setBlockInput();
        std::cout << "What type of test do you want to take?\n";
        showKindChoice();
        if (!readLetter(state.quizType)) return;
        clearScreen();
        discardLine();
    }
}

void showCounter(StudyState& state, int position, int questions) {
    state.converter << " Question: " << position << "/" << questions;
    console.setLineCategory(state.converter.str());
    // The converter is shared: left filled, it would put this text before the next counter.
    state.converter.str("");
}

void askQuestions(StudyState& state, int questions) {
    // A quiz does not check its letter, so whatever is not A or a asks for terms.
    const QuestionKind kind = upperCase(state.quizType) == 'A' ? ASK_DEFINITION : ASK_TERM;
    for (int i = 0; i < questions; ++i) {
        getHeader();
        showCounter(state, i + 1, questions);
        if (!askQuestion(state, kind, state.rIndex[static_cast<size_t>(i)], false)) {
            // A false answer can also mean that input ended, which must not count as wrong.
            if (inputEnded()) return;
            ++state.numWrong;
        }
        console.setBlockSystem();
        std::cout << '\n';
        if (!waitForKey()) return;
        console.setBlockInput();
        clearScreen();
    }
}

void showResult(StudyState& state, int questions) {
    // The cast keeps the division from being whole: 3 wrong of 10 gives 0.7 * 100 = 70, not 0.
    state.testScore = static_cast<double>(questions - state.numWrong) / questions * 100;
    getHeader();
    console.setBlockMessage();
    std::cout << "\nTotal Wrong: " << state.numWrong;
    std::cout << "\nQuiz Grade: " << quizGrade(questions, state.numWrong) << "%";
    state.numWrong = 0;
    state.quizLength = 0;
    state.quizType = ' ';
    console.setBlockSystem();
    std::cout << '\n';
    if (waitForKey()) clearScreen();
}

void runGraded(StudyState& state, int questions) {
    if (inputEnded()) return;
    askQuestions(state, questions);
    if (inputEnded()) return;
    showResult(state, questions);
}

}  // namespace

void runQuiz(StudyState& state) {
    prepareOrder(state);
    setUpQuiz(state);
    runGraded(state, state.quizLength);
}

void runTest(StudyState& state) {
    prepareOrder(state);
    setUpTest(state);
    runGraded(state, termCount(state));
}
