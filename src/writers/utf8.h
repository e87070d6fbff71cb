// The texts of a drop file read as UTF-8: IBM437 turned into it, UTF-8 checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Every byte 128-255 as the character IBM437 gives it, in UTF-8; 0-127 as they are.
std::string ibm437_utf8(std::string_view s);

// Well-formed UTF-8: every sequence whole, none overlong, no surrogate,
// nothing past U+10FFFF.
bool valid_utf8(std::string_view s);

// A text that filled its member (`width` bytes with the NUL) lost what
// was past it: a character cut there is dropped whole, not left in part.
std::string_view uncut_utf8(std::string_view s, std::size_t width);

// Valid UTF-8 with every control character (C0, DEL, C1) as a blank, then
// without the blanks at either end.
std::string field_text(std::string_view s);
