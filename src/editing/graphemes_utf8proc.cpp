// Grapheme clusters and their widths from utf8proc, which follows the
// Unicode version it names (README).
#include "graphemes.h"

#include <algorithm>

#include <utf8proc.h>

namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isRegionalIndicator(char32_t codePoint) { return codePoint >= 0x1F1E6 && codePoint <= 0x1F1FF; }

utf8proc_int32_t asUtf8proc(char32_t codePoint) { return static_cast<utf8proc_int32_t>(codePoint); }

}  // namespace

bool breaksBetween(char32_t before, char32_t after, std::int32_t& state) {
    return utf8proc_grapheme_break_stateful(asUtf8proc(before), asUtf8proc(after), &state);
}

// Two regional indicators never part when nothing came before; a ZWJ and an
// emoji part only where no emoji came before the ZWJ.
bool breaksRegardless(char32_t before, char32_t after) {
    if (before == kZeroWidthJoiner) return false;
    std::int32_t fresh = 0;
    return breaksBetween(before, after, fresh);
}

// As terminals draw a cluster: as wide as its widest code point, so that
// emoji joined by ZWJ or given a skin tone are one emoji; a flag (two
// regional indicators) and an emoji asked for by U+FE0F take two columns.
int characterWidthOf(const std::u32string& codePoints) {
    int width = 0;
    for (const char32_t codePoint : codePoints) width = std::max(width, utf8proc_charwidth(asUtf8proc(codePoint)));
    const bool flag =
        codePoints.size() == 2 && isRegionalIndicator(codePoints[0]) && isRegionalIndicator(codePoints[1]);
    const bool emoji = codePoints.size() > 1 && codePoints.find(kEmojiPresentation) != std::u32string::npos;
    return flag || emoji ? 2 : width;
}
