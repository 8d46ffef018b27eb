/*
 * Refuses to write a drawing that holds a non-finite number: IsFinite reports where, a negative
 * index standing for the page size, and Fail receives a message naming the page size or the shape
 * index.
 */
#include "interchange/finite_check.h"

#include <string>

namespace zel {

bool CheckFiniteForWriting(Drawing& drawing) {
  int where = 0;
  if (drawing.IsFinite(&where)) return true;
  if (where < 0) return drawing.Fail(u"The page size is not a finite number; nothing was written.");
  std::u16string message = u"Shape ";
  // The decimal digits are ASCII, so each widens directly to char16_t.
  for (char c : std::to_string(where)) message += char16_t(c);
  message += u" holds a coordinate, size or angle that is not a finite number; nothing was written.";
  return drawing.Fail(message);
}

}  // namespace zel
