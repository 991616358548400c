#include "html_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "blanks.h"
#include "case_folding.h"
#include "counted.h"
#include "unicode_text.h"

namespace {

struct NamedReference {
    const char* name;
    char32_t codePoint;
};

// The references that exports of word lists use: markup, blanks,
// punctuation, and the letters of Latin-1.
const NamedReference kNamedReferences[] = {
    {"amp", '&'},      {"lt", '<'},        {"gt", '>'},        {"quot", '"'},       {"apos", '\''},
    {"nbsp", ' '},     {"ensp", ' '},      {"emsp", ' '},      {"thinsp", ' '},     {"shy", 0xAD},
    {"ndash", 0x2013}, {"mdash", 0x2014},  {"hellip", 0x2026}, {"lsquo", 0x2018},   {"rsquo", 0x2019},
    {"sbquo", 0x201A}, {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},   {"laquo", 0xAB},
    {"raquo", 0xBB},   {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"bull", 0x2022},    {"middot", 0xB7},
    {"euro", 0x20AC},  {"pound", 0xA3},    {"yen", 0xA5},      {"cent", 0xA2},      {"copy", 0xA9},
    {"reg", 0xAE},     {"trade", 0x2122},  {"deg", 0xB0},      {"plusmn", 0xB1},    {"times", 0xD7},
    {"divide", 0xF7},  {"frac12", 0xBD},   {"frac14", 0xBC},   {"frac34", 0xBE},    {"sect", 0xA7},
    {"para", 0xB6},    {"iexcl", 0xA1},    {"iquest", 0xBF},   {"ordf", 0xAA},      {"ordm", 0xBA},
    {"sup2", 0xB2},    {"sup3", 0xB3},     {"micro", 0xB5},    {"larr", 0x2190},    {"rarr", 0x2192},
    {"Agrave", 0xC0},  {"Aacute", 0xC1},   {"Acirc", 0xC2},    {"Atilde", 0xC3},    {"Auml", 0xC4},
    {"Aring", 0xC5},   {"AElig", 0xC6},    {"Ccedil", 0xC7},   {"Egrave", 0xC8},    {"Eacute", 0xC9},
    {"Ecirc", 0xCA},   {"Euml", 0xCB},     {"Igrave", 0xCC},   {"Iacute", 0xCD},    {"Icirc", 0xCE},
    {"Iuml", 0xCF},    {"ETH", 0xD0},      {"Ntilde", 0xD1},   {"Ograve", 0xD2},    {"Oacute", 0xD3},
    {"Ocirc", 0xD4},   {"Otilde", 0xD5},   {"Ouml", 0xD6},     {"Oslash", 0xD8},    {"Ugrave", 0xD9},
    {"Uacute", 0xDA},  {"Ucirc", 0xDB},    {"Uuml", 0xDC},     {"Yacute", 0xDD},    {"THORN", 0xDE},
    {"szlig", 0xDF},   {"agrave", 0xE0},   {"aacute", 0xE1},   {"acirc", 0xE2},     {"atilde", 0xE3},
    {"auml", 0xE4},    {"aring", 0xE5},    {"aelig", 0xE6},    {"ccedil", 0xE7},    {"egrave", 0xE8},
    {"eacute", 0xE9},  {"ecirc", 0xEA},    {"euml", 0xEB},     {"igrave", 0xEC},    {"iacute", 0xED},
    {"icirc", 0xEE},   {"iuml", 0xEF},     {"eth", 0xF0},      {"ntilde", 0xF1},    {"ograve", 0xF2},
    {"oacute", 0xF3},  {"ocirc", 0xF4},    {"otilde", 0xF5},   {"ouml", 0xF6},      {"oslash", 0xF8},
    {"ugrave", 0xF9},  {"uacute", 0xFA},   {"ucirc", 0xFB},    {"uuml", 0xFC},      {"yacute", 0xFD},
    {"thorn", 0xFE},   {"yuml", 0xFF},     {"OElig", 0x152},   {"oelig", 0x153},    {"Scaron", 0x160},
    {"scaron", 0x161}, {"Yuml", 0x178},    {"Zcaron", 0x17D},  {"zcaron", 0x17E},   {"fnof", 0x192},
};

// The blocks whose start or end, and br, end a line of text.
const char* const kLineBreakingTags[] = {"br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                                         "blockquote", "pre", "ul", "ol", "table"};

// The tag's name, without the / of an end tag: "br", "div".
std::string tagName(std::string_view tag) {
    if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
    return lettersInLowerCase(std::string(tag.substr(0, tag.find_first_of(" \t\r\n/>"))));
}

bool breaksLine(std::string_view tag) {
    const std::string name = tagName(tag);
    return std::any_of(std::begin(kLineBreakingTags), std::end(kLineBreakingTags),
                       [&name](const char* breaking) { return name == breaking; });
}

bool numericReference(std::string_view body, char32_t& codePoint) {
    const bool hex = body.size() > 1 && (body[0] == 'x' || body[0] == 'X');
    const std::string digits(body.substr(hex ? 1 : 0));
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), [hex](char c) {
            return hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
        }))
        return false;
    codePoint = static_cast<char32_t>(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
    return codePoint != 0;
}

bool namedReference(std::string_view name, char32_t& codePoint) {
    for (const NamedReference& reference : kNamedReferences)
        if (name == reference.name) {
            codePoint = reference.codePoint;
            return true;
        }
    return false;
}

// The most a reference takes from its & to its ;: "&#x0010FFFF".
constexpr size_t kLongestReference = 12;

// Decodes the reference at text[at] == '&', which the first ; after it
// would end, into decoded; returns the length it took, 0 when it is no
// reference this knows.
size_t decodeReference(std::string_view text, size_t at, size_t semicolon, std::string& decoded) {
    const std::string_view body = text.substr(at + 1, semicolon - at - 1);
    char32_t codePoint = 0;
    const bool known = !body.empty() && (body[0] == '#' ? numericReference(body.substr(1), codePoint)
                                                        : namedReference(body, codePoint));
    if (!known) return 0;
    appendUtf8(decoded, codePoint);
    return semicolon + 1 - at;
}

bool startsWith(std::string_view text, size_t at, std::string_view start) {
    return text.compare(at, start.size(), start) == 0;
}

// The first of a character at or after a place, found again only once
// passed: a field of references never closed is searched once, not once
// per reference.
class NextOf {
public:
    NextOf(std::string_view text, char c) : text_(text), c_(c), at_(text.find(c)) {}

    size_t from(size_t place) {
        if (at_ != std::string_view::npos && at_ < place) at_ = text_.find(c_, place);
        return at_;
    }

private:
    std::string_view text_;
    char c_;
    size_t at_;
};

// Where the media reference at at ends, after it; 0 where none starts there.
size_t mediaEnd(std::string_view field, size_t at, NextOf& bracket, NextOf& close) {
    if (field[at] == '[') {
        if (!startsWith(field, at, "[sound:")) return 0;
        const size_t end = bracket.from(at);
        return end == std::string_view::npos ? 0 : end + 1;
    }
    // Compared a character at a time: a field may hold millions of <.
    const auto letterAt = [&field, at](size_t offset, char lower) {
        return (field[at + offset] | 0x20) == lower;
    };
    const bool image = field.size() > at + 4 && letterAt(1, 'i') && letterAt(2, 'm') && letterAt(3, 'g') &&
                       std::string_view(" \t\r\n/>").find(field[at + 4]) != std::string_view::npos;
    const size_t end = image ? close.from(at) : std::string_view::npos;
    return end == std::string_view::npos ? 0 : end + 1;
}

// Where the next [ or < stands at or after from: a loop rather than
// find_first_of, which looks each byte up in the set with a call of its own.
size_t nextMediaStart(std::string_view field, size_t from) {
    for (size_t at = from; at < field.size(); ++at)
        if (field[at] == '[' || field[at] == '<') return at;
    return std::string_view::npos;
}

constexpr std::string_view kNoBreakSpace = "&nbsp;";

// Where the next &nbsp; starts at or after from, found by its ;, which is
// rarer in text than & is: a field of & never closed is passed over at once.
size_t nextNoBreakSpace(std::string_view text, size_t from) {
    const size_t length = kNoBreakSpace.size();
    for (size_t end = text.find(';', from + length - 1); end != std::string_view::npos; end = text.find(';', end + 1))
        if (text.compare(end + 1 - length, length, kNoBreakSpace) == 0) return end + 1 - length;
    return std::string_view::npos;
}

// Whether the field may hold a reference: most fields hold none of these.
bool mayHoldReferences(std::string_view field) {
    for (const char c : field)
        if (c == '[' || c == '<' || c == '&') return true;
    return false;
}

}  // namespace

std::string htmlText(std::string_view html) {
    std::string text;
    text.reserve(html.size());
    // The first > and the first ; at or after the text read so far, found
    // again only once passed: a text of < or & never closed is searched
    // once, not once per < or &.
    size_t close = html.find('>');
    size_t semicolon = html.find(';');
    // Whether a tag, or a reference short enough to be one, starts at html[at].
    const auto markupAt = [&](size_t at) {
        if (html[at] == '<') {
            if (close != std::string_view::npos && close < at) close = html.find('>', at);
            return close != std::string_view::npos;
        }
        if (html[at] != '&') return false;
        if (semicolon != std::string_view::npos && semicolon < at) semicolon = html.find(';', at);
        return semicolon != std::string_view::npos && semicolon - at <= kLongestReference;
    };
    for (size_t at = 0; at < html.size();) {
        size_t plain = at;
        while (plain < html.size() && !markupAt(plain)) ++plain;
        text.append(html.substr(at, plain - at));
        at = plain;
        if (at == html.size()) break;
        if (html[at] == '<') {
            if (breaksLine(html.substr(at + 1, close - at - 1))) text += '\n';
            at = close + 1;
        } else {
            const size_t length = decodeReference(html, at, semicolon, text);
            if (length == 0) text += '&';
            at += length == 0 ? 1 : length;
        }
    }
    return text;
}

std::string withoutMedia(std::string_view field, size_t& removed) {
    std::string kept;
    size_t copied = 0;
    NextOf bracket(field, ']');
    NextOf close(field, '>');
    for (size_t at = nextMediaStart(field, 0); at != std::string_view::npos; at = nextMediaStart(field, at + 1)) {
        const size_t end = mediaEnd(field, at, bracket, close);
        if (end == 0) continue;
        kept.append(field.substr(copied, at - copied));
        ++removed;
        copied = end;
        // The blanks that parted it from the words go with it.
        if (end == field.size() || isBlank(field[end]))
            while (!kept.empty() && isBlank(kept.back())) kept.pop_back();
        if (kept.empty())
            while (copied < field.size() && isBlank(field[copied])) ++copied;
        at = copied - 1;
    }
    kept.append(field.substr(copied));
    return kept;
}

bool withoutReferences(std::string_view field, std::string& plain, References& found) {
    if (!mayHoldReferences(field)) return false;
    const size_t mediaBefore = found.media;
    const std::string kept = withoutMedia(field, found.media);
    if (found.media == mediaBefore && nextNoBreakSpace(kept, 0) == std::string::npos) return false;
    std::string text;
    for (size_t at = 0; at < kept.size();) {
        const size_t reference = nextNoBreakSpace(kept, at);
        text.append(kept, at, reference == std::string::npos ? std::string::npos : reference - at);
        if (reference == std::string::npos) break;
        text += ' ';
        ++found.noBreakSpaces;
        at = reference + kNoBreakSpace.size();
    }
    plain = std::move(text);
    return true;
}

std::string mediaRemovedText(size_t removed) {
    return counted(removed, "sound or image reference", "sound and image references") +
           " removed: a list holds text only";
}
