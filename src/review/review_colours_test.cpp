#include "review_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "terminal_common.h"

namespace {

// xterm's sixteen colours as it ships them, by ANSI number.
constexpr unsigned kXtermPalette[16] = {
    0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
    0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff,
};

// The ANSI numbers of the foreground and background that the SGR sequence
// sent to a terminal for this colour sets.
struct AnsiPair {
    int foreground, background;
};

int ansiNumber(int sgr) { return sgr >= 90 ? sgr % 10 + 8 : sgr % 10; }

AnsiPair sentColours(Colour colour) {
    const std::string sequence = sgrSequence(static_cast<int>(colour));  // ESC [ fg ; bg m
    const size_t semicolon = sequence.find(';');
    return {ansiNumber(std::stoi(sequence.substr(2, semicolon - 2))), ansiNumber(std::stoi(sequence.substr(semicolon + 1)))};
}

// WCAG's relative luminance of an sRGB colour.
double luminance(unsigned rgb) {
    const auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 0xff) + 0.7152 * linear(rgb >> 8 & 0xff) + 0.0722 * linear(rgb & 0xff);
}

double contrast(int ansiA, int ansiB) {
    const double a = luminance(kXtermPalette[ansiA]), b = luminance(kXtermPalette[ansiB]);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

// Every colour brevlin-review writes in, its text read on its background in
// xterm's palette: 4.5:1 at least, the accessible minimum. The window's
// background is bright white, so every colour that is no band has that
// background too.
TEST(ReviewColours, EveryTextReadsOnItsBackgroundInXtermsPalette) {
    const struct {
        const char* what;
        Colour colour;
        bool band;     // a band of its own colour, else on the window's background
        double ratio;  // as measured, to two places
    } cases[] = {
        {"right verdict band", kRightBand, true, 9.73},
        {"near miss band", kNearMissBand, true, 12.33},
        {"wrong verdict band", kWrongBand, true, 5.84},
        {"right answer", kAnswerText, false, 21.00},
        {"marked characters", kMarkedText, false, 5.84},
        {"key line", kKeyLine, false, 9.40},
        {"warning band", kReviewWarningBand, true, 19.56},
        {"question", Colour::Input, false, 4.74},
        {"next review", Colour::Notification, false, 4.69},
        {"counts band", Colour::Category, true, 4.74},
        {"banner", Colour::Header, true, 9.40},
    };
    for (const auto& c : cases) {
        const AnsiPair sent = sentColours(c.colour);
        const double ratio = contrast(sent.foreground, sent.background);
        EXPECT_GE(ratio, 4.5) << c.what;
        EXPECT_NEAR(ratio, c.ratio, 0.005) << c.what;
        if (!c.band) {
            EXPECT_EQ(sent.background, 15) << c.what << ": not on the window's bright white";
        }
    }
}

// The verdicts' bands are green, yellow and red, each told from the others
// and from the window.
TEST(ReviewColours, VerdictBandsAreGreenYellowAndRed) {
    EXPECT_EQ(sentColours(kRightBand).background, 2);
    EXPECT_EQ(sentColours(kNearMissBand).background, 3);
    EXPECT_EQ(sentColours(kWrongBand).background, 1);
}
