// The grade of a quiz or a test.
#pragma once

// The grade in whole percent, rounded up, from the number of questions and
// the number of wrong answers.
int quizGrade(int questions, int wrong);
