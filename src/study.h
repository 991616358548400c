// The study modes: question order, the question exchange, the practice
// drills, the quiz and the full test, and the keyboard reads they share.
#pragma once

#include <string>

#include "Brevlin.h"
#include "question_order.h"

enum QuestionKind {
    ASK_DEFINITION,  // the term is shown, its definition asked for
    ASK_TERM,        // the definition is shown, its term asked for
};

// Upper-cases the letters a to z and leaves every other byte as it is.
std::string sUpper(std::string uString);
char upperCase(char c);

// Poses one question about entry, reads the answer line into userAns and
// shows the verdict. Returns whether the answer was right; false also when
// no answer could be read (see inputEnded).
bool askQuestion(StudyState& state, QuestionKind kind, int entry, bool discardRestOfLine);

void runPractice(StudyState& state, QuestionKind kind);
void runQuiz(StudyState& state);
void runTest(StudyState& state);

// The grade in whole percent, rounded up, from the number of questions and
// the number of wrong answers.
int quizGrade(int questions, int wrong);

enum class NumberRead { Number, NotANumber, InputEnded };

// Reads one whole number; after NotANumber the rest of the line is pending.
NumberRead readWholeNumber(int& target);

// Drops the rest of the current input line.
void discardLine();

// Whether a read has met the end of input, so that nothing more can be asked.
bool inputEnded();
