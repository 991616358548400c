// A count with its noun, as messages say it: "1 record", "3 records".
#pragma once

#include <cstdint>
#include <string>

// The noun as it is, or with an s when the count is not one.
std::string counted(std::uint64_t count, const std::string& noun);

// The one form or the other, for nouns whose plural is not noun + s.
std::string counted(std::uint64_t count, const std::string& one, const std::string& many);
