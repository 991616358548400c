#include "characters.h"

#include <iterator>

namespace {

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Bytes in a sequence that starts with lead; 0 when lead starts none.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The second byte rules out overlong forms, surrogates and code points past
// U+10FFFF.
bool mayFollowLead(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    default: return true;
    }
}

char32_t decode(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    char32_t codePoint = lead & (0x7F >> character.size());
    for (size_t i = 1; i < character.size(); ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return codePoint;
}

struct Range {
    char32_t first;
    char32_t last;
};

bool inRanges(char32_t codePoint, const Range* begin, const Range* end) {
    for (const Range* range = begin; range != end; ++range)
        if (codePoint >= range->first && codePoint <= range->last) return true;
    return false;
}

// East Asian Wide and Fullwidth blocks, and the emoji shown two columns wide.
const Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

// Marks drawn on the character before them, and the invisible joiners and
// variation selectors.
const Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

int codePointWidth(char32_t codePoint) {
    if (inRanges(codePoint, std::begin(kZeroWidth), std::end(kZeroWidth))) return 0;
    if (inRanges(codePoint, std::begin(kWide), std::end(kWide))) return 2;
    return 1;
}

}  // namespace

size_t utf8Length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const size_t length = sequenceLength(lead);
    if (length <= 1) return 1;
    for (size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return 0;
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte) || (i == 1 && !mayFollowLead(lead, byte))) return 1;
    }
    return length;
}

size_t characterLength(std::string_view text, bool utf8) {
    if (!utf8) return 1;
    const size_t length = utf8Length(text);
    return length == 0 ? 1 : length;
}

size_t previousCharacterStart(std::string_view text, size_t end, bool utf8) {
    if (!utf8) return end - 1;
    // The longest character that ends here: its lead byte is at most three
    // continuation bytes back.
    for (size_t back = end < 4 ? end : 4; back > 1; --back)
        if (characterLength(text.substr(end - back), true) == back) return end - back;
    return end - 1;
}

size_t characterStartAtOrBefore(std::string_view text, size_t at, bool utf8) {
    if (!utf8) return at;
    // Any byte that is no continuation byte starts a character; from the
    // nearest one, characters lead to the last start at or before `at`.
    size_t start = at;
    while (start > 0 && start < text.size() && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    for (size_t next = start; next <= at && next < text.size(); next += characterLength(text.substr(next), true))
        start = next;
    return start;
}

int characterWidth(std::string_view character, bool utf8) {
    if (!utf8 || character.size() == 1) return 1;
    return codePointWidth(decode(character));
}
