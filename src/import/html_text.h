// The text that HTML shows, as Anki keeps fields with HTML on, and the
// references to sound and images that no list can hold. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Tags removed; <br> and the ends of blocks (paragraphs, divisions, list
// items, table rows, headings) as line feeds; character references, named
// and numeric, decoded to UTF-8 (&nbsp; as a plain blank, which anyone can
// type in an answer). An unknown or malformed reference stays as written.
std::string htmlText(std::string_view html);

// The field without its [sound:...] references and <img> tags; removed
// counts them.
std::string withoutMedia(std::string_view field, size_t& removed);

// What withoutReferences took out of fields, for one finding each.
struct References {
    size_t media = 0;          // sound and image references removed
    size_t noBreakSpaces = 0;  // &nbsp; written as a blank
};

// The field of any format without its sound and image references and with
// &nbsp; as a blank, into plain, each counted in found; false, and plain
// untouched, where it holds neither. Told without a copy for most fields.
bool withoutReferences(std::string_view field, std::string& plain, References& found);

// What an import says of them: "3 sound and image references removed: a
// list holds text only".
std::string mediaRemovedText(size_t removed);
