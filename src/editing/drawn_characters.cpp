/*
 * Turns typed characters into what the editor shows for them, controls in visible notation and the
 * rest unchanged. drawnVisibly makes that choice for both appendDrawn and drawnWidth, so that the
 * bytes drawn and the columns counted agree.
 */
#include "drawn_characters.h"

#include "characters.h"

namespace {

constexpr char kTabShown[] = "^I";

// A control character always stands alone, so its first bytes tell.
bool drawnVisibly(std::string_view character, C1Controls c1) {
    return character == "\t" || controlLength(character, c1) > 0;
}

}  // namespace

void appendDrawn(std::string& out, std::string_view character, C1Controls c1) {
    if (!drawnVisibly(character, c1)) out += character;
    else if (character == "\t") out += kTabShown;
    else out += visibleControls(std::string(character), c1);
}

int drawnWidth(std::string_view character, bool utf8, C1Controls c1) {
    if (!drawnVisibly(character, c1)) return characterWidth(character, utf8);
    // Draws into a scratch string and counts it: U+009B becomes <U+009B>, 8 columns.
    std::string shown;
    appendDrawn(shown, character, c1);
    return static_cast<int>(shown.size());  // caret notation and <U+...> are ASCII
}

std::string drawnText(std::string_view text, bool utf8, C1Controls c1) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // The loop ends only because a character of non-empty text has a length above 0.
        const size_t length = characterLength(text.substr(at), utf8);
        appendDrawn(shown, text.substr(at, length), c1);
        at += length;
    }
    return shown;
}
