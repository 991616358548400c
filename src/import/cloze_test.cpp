#include "cloze.h"

#include <gtest/gtest.h>

namespace {

using Cards = std::vector<std::string>;

// "N question = answer", one a card.
Cards described(const std::vector<ClozeCard>& cards) {
    Cards lines;
    for (const ClozeCard& card : cards)
        lines.push_back(std::to_string(card.number) + " " + card.question + " = " + card.answer);
    return lines;
}

std::string repeated(const std::string& text, size_t times) {
    std::string all;
    for (size_t i = 0; i < times; ++i) all += text;
    return all;
}

TEST(ClozeCards, OnePerNumber) {
    const struct {
        const char* name;
        std::string text;
        Cards cards;
    } cases[] = {
        {"no deletion", "plain text {{not one}}", {}},
        {"one deletion", "Paris is the capital of {{c1::France}}.", {"1 Paris is the capital of [...]. = France"}},
        {"a hint", "{{c1::Berlin::city}} lies on the Spree", {"1 [city] lies on the Spree = Berlin"}},
        {"two numbers, the other shown as its answer",
         "\xE8\xAE\xA9{{c2::\xE7\x9D\xA1\xE5\x89\x8D}}{{c1::\xE5\x86\xA5\xE6\x83\xB3}}",
         {"1 \xE8\xAE\xA9\xE7\x9D\xA1\xE5\x89\x8D[...] = \xE5\x86\xA5\xE6\x83\xB3",
          "2 \xE8\xAE\xA9[...]\xE5\x86\xA5\xE6\x83\xB3 = \xE7\x9D\xA1\xE5\x89\x8D"}},
        {"one number twice: both hidden, both answers", "{{c1::a}} and {{c1::b::letter}}",
         {"1 [...] and [letter] = a, b"}},
        {"numbers in order, not as written", "{{c3::x}} {{c10::y}} {{c2::z}}",
         {"2 x y [...] = z", "3 [...] y z = x", "10 x [...] z = y"}},
        {"nested: the inner is part of the outer's answer", "{{c1::big {{c2::red}} dog}}!",
         {"1 [...]! = big red dog", "2 big [...] dog! = red"}},
        {"never closed stays as written", "{{c1::open and {{c2::shut}}", {"2 {{c1::open and [...] = shut"}},
        {"no number stays as written", "{{c::a}} {{c0::b}} {{c1a::c}} {{c1::d}}",
         {"1 {{c::a}} {{c0::b}} {{c1a::c}} [...] = d"}},
        {"capital C", "{{C1::x}}y", {"1 [...]y = x"}},
        {"one deletion in two cards", "{{c1,2::Rome}} and {{c2::Paris}}",
         {"1 [...] and Paris = Rome", "2 [...] and [...] = Rome, Paris"}},
        {"numbers that are no list stay as written", "{{c1,::a}} {{c,1::b}} {{c1,0::c}} {{c1;2::d}} {{c3::e}}",
         {"3 {{c1,::a}} {{c,1::b}} {{c1,0::c}} {{c1;2::d}} [...] = e"}},
        {"single braces inside the answer", "{{c1::{x} y}}.", {"1 [...]. = {x} y"}},
        {"odd braces around a deletion", "{{{c1::a}}}", {"1 {[...]} = a"}},
        {"many never closed before one closed", repeated("{{c1::", 1000) + "{{c2::x}}",
         {"2 " + repeated("{{c1::", 1000) + "[...] = x"}},
        {"nested deeper than read: the innermost stay as written",
         repeated("{{c1::", 12) + "a" + repeated("}}", 12), {"1 [...] = {{c1::{{c1::a}}}}"}},
    };
    for (const auto& c : cases) EXPECT_EQ(described(clozeCards(c.text)), c.cards) << c.name;
}

// "term|definition", one a record, then what is left out.
Cards described(const ClozeNote& note) {
    Cards lines;
    for (const ClozeRecord& record : note.records) lines.push_back(record.term + "|" + record.definition);
    lines.push_back("left out: " + std::string(note.leftOut) + (note.termLeftOut ? " (the term)" : ""));
    if (note.imageOcclusion) lines.push_back("image occlusion");
    return lines;
}

TEST(ClozeNote, TheAnswerTakesTheOtherFieldsPlace) {
    const std::string shapes = "{{c1::image-occlusion:rect:left=.1:top=.2:width=.3:height=.4:oi=1}}<br>"
                               "{{c2::image-occlusion:ellipse:left=.5:top=.5:rx=.1:ry=.1:oi=1}}";
    const struct {
        const char* name;
        std::string term, definition;
        Cards note;
    } cases[] = {
        {"in the term", "Canberra was founded in {{c1::1913}}.", "extra",
         {"Canberra was founded in [...].|1913", "left out: extra"}},
        {"in the definition (swapped)", "extra", "Canberra was founded in {{c1::1913}}.",
         {"1913|Canberra was founded in [...].", "left out: extra (the term)"}},
        {"in both: the term's read", "{{c1::a}}b", "{{c1::c}}d", {"[...]b|a", "left out: {{c1::c}}d"}},
        {"in neither", "a", "b", {"left out: "}},
        {"image occlusion", shapes, "", {"left out: ", "image occlusion"}},
        {"a shape beside text is text", "{{c1::image-occlusion:rect:left=.1}} {{c2::Rome}}", "",
         {"[...] Rome|image-occlusion:rect:left=.1", "image-occlusion:rect:left=.1 [...]|Rome", "left out: "}},
    };
    for (const auto& c : cases) EXPECT_EQ(described(clozeNote(c.term, c.definition)), c.note) << c.name;
}

}  // namespace
