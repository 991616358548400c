// The study modes: question order, the question exchange, the practice
// drills, the quiz and the full test, and the keyboard reads they share.
#pragma once

#include <string>

#include "Brevlin.h"

enum QuestionKind {
    ASK_DEFINITION,  // the term is shown, its definition asked for
    ASK_TERM,        // the definition is shown, its term asked for
};

// A source of random values from 0 to range - 1.
struct RandomSource {
    int (*next)();
    long long range;
};

// Fills list[0] to list[lSize - 1] with a random order of 0 to lSize - 1,
// from the runtime's generator seeded with the time in whole seconds.
void shuffleList(int list[], int lSize);

// The same order from a given source: each slot is drawn in turn, and a slot
// drawn earlier that clashes is drawn again, as a scan over triples of slots
// finds the clashes, until all drawn slots differ.
void fillOrder(int list[], int lSize, const RandomSource& random);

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
