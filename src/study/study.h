// What every study mode shares: the waiting screen while a question order is
// drawn, and the exchange of one question.
#pragma once

#include "asked_words.h"
#include "study_state.h"

// How a study mode ended: finished, or at the end of input, after which
// nothing more can be asked.
enum class ModeEnd { Finished, InputEnded };

// The verdict on one answer, or none when no answer could be read.
enum class Verdict { Right, Wrong, InputEnded };

// Draws a new question order into questionOrder behind "Please wait, preparing
// list...", then clears the screen.
void prepareOrder(StudyState& state);

// Poses one question about entry, reads the answer line and shows the
// verdict. A practice drill passes over the lead of the pending line first
// (see discardAnswerLead).
Verdict askQuestion(StudyState& state, QuestionKind kind, int entry, bool passOverAnswerLead);
