// One question and its verdict as every program that asks words them: the
// prompt, the answer rule and the verdict texts. Brevlin's drills and the
// review ask through here, so that both judge and speak alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "asked_words.h"
#include "screens.h"

// Whether a typed answer is right: every byte as in the right answer, the
// letters a to z without regard to their case. Pure.
bool answerIsRight(std::string_view typed, std::string_view right);

// The question, in the input colour, the cursor left after it for the
// answer; below a blank line where one sets it apart from a band above.
void showQuestion(const AskedWords& words, bool blankLineFirst = false);

constexpr const char* kRightVerdict = "That's correct!";

// kRightVerdict, in its band.
void showRightVerdict();

// Bytes [start, end) of a right answer that a near miss got wrong.
struct MarkedSpan {
    size_t start, end;
    bool operator==(const MarkedSpan& other) const { return start == other.start && end == other.end; }
};

// The text in text's colour, which is in force, its marked bytes in
// brackets and in marks' colour, and a line end.
void showMarkedText(const std::string& text, const std::vector<MarkedSpan>& marked, Colour textColour,
                    Colour marks);

constexpr const char* kWrongVerdict = "Sorry, that's wrong!";

// A verdict on an answer that was not right, then the right answer, as
// Brevlin shows them.
void showCorrection(const std::string& verdict, const std::string& right);

// "The correct answer was " and the right answer below a blank line, in
// text's colour, which is in force, its marked characters in brackets and
// in marks' colour.
void showRightAnswer(const std::string& right, const std::vector<MarkedSpan>& marked, Colour text, Colour marks);
