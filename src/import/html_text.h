// The text that HTML shows, as Anki keeps fields with HTML on. Pure.
#pragma once

#include <string>
#include <string_view>

// Tags removed; <br> and the ends of blocks (paragraphs, divisions, list
// items, table rows, headings) as line feeds; character references, named
// and numeric, decoded to UTF-8 (&nbsp; as a plain blank, which anyone can
// type in an answer). An unknown or malformed reference stays as written.
std::string htmlText(std::string_view html);
