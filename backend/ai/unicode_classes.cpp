/*
 * Decides by GLib's general category of the code point: five letter and three number categories
 * pass, while combining marks, punctuation and values past 0x10FFFF do not.
 */
#include "unicode_classes.hpp"

#include <glib.h>

namespace verdalin::ai {

bool isAlphanumeric(char32_t point) {
  if (point > 0x10FFFF) return false;
  switch (g_unichar_type(static_cast<gunichar>(point))) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace verdalin::ai
