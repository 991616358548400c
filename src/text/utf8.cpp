#include "utf8.h"

namespace {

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

}  // namespace

size_t utf8Length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const size_t length = sequenceLength(lead);
    if (length <= 1) return 1;
    for (size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return 0;
        const char byte = bytes[i];
        if (!isUtf8Continuation(byte) || (i == 1 && !mayFollowLead(lead, static_cast<unsigned char>(byte)))) return 1;
    }
    return length;
}
