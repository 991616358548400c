// What parts words and what a line's ends may hold: a blank is a space or a tab.
#pragma once

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
