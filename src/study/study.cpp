/*
 * Holds the two steps the study modes share. prepareOrder refills questionOrder in place; a mode
 * then hands entries from it to askQuestion, which shows the verdict and returns it, leaving any
 * counting to the caller.
 */
#include "study.h"

#include <iostream>

#include "input.h"
#include "question_exchange.h"
#include "question_order.h"
#include "screens.h"
#include "terminal.h"

void prepareOrder(StudyState& state) {
    showBanner();
    useColour(Colour::System);
    // Flushed because no line end follows and the text should be seen while the list is shuffled.
    std::cout << "Please wait, preparing list..." << std::flush;
    // Works through a bare pointer and a count, so questionOrder must already have a slot for each
    // term.
    shuffleList(state.questionOrder.data(), termCount(state));
    clearScreen();
}

Verdict askQuestion(StudyState& state, QuestionKind kind, int entry, bool passOverAnswerLead) {
    const AskedWords words = askedWords(state.vocabulary, static_cast<size_t>(entry), kind);
    showQuestion(words);
    if (passOverAnswerLead) discardAnswerLead();
    std::string answer;
    if (!readLine(answer)) return Verdict::InputEnded;
    if (answerIsRight(answer, words.answer)) {
        showRightVerdict();
        return Verdict::Right;
    }
    showCorrection(kWrongVerdict, words.answer);
    return Verdict::Wrong;
}
