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
        {"single braces inside the answer", "{{c1::{x} y}}.", {"1 [...]. = {x} y"}},
        {"odd braces around a deletion", "{{{c1::a}}}", {"1 {[...]} = a"}},
        {"many never closed before one closed", repeated("{{c1::", 1000) + "{{c2::x}}",
         {"2 " + repeated("{{c1::", 1000) + "[...] = x"}},
        {"nested deeper than read: the innermost stay as written",
         repeated("{{c1::", 12) + "a" + repeated("}}", 12), {"1 [...] = {{c1::{{c1::a}}}}"}},
    };
    for (const auto& c : cases) EXPECT_EQ(described(clozeCards(c.text)), c.cards) << c.name;
}

}  // namespace
