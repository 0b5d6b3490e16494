#pragma once

#include <string>
#include <string_view>

#include "runtime/time/Clock.h"

namespace Vyr
{

/// Writes the calendar reading of `value` (its fields as they stand, no zone applied) with a
/// date-time pattern in the invariant culture.
///
/// A pattern of one letter is a standard one: d "MM/dd/yyyy", D "dddd, dd MMMM yyyy", f, F, g, G
/// (the short and long date with the time), M/m "MMMM dd", O/o round trip, R/r RFC 1123, s
/// sortable, t "HH:mm", T "HH:mm:ss", u universal sortable, U, Y/y "yyyy MMMM"; the empty pattern
/// is G. Any other pattern is custom: y.., M.., d.., h/H.., m.., s.., f.. and F.. (fractions of a
/// second, at most seven), t/tt (AM/PM), g (era), K and z.. (the value is UTC, so "Z" and
/// "+00:00"), ':' and '/' separators, '...' and "..." literals, \c escapes, %c for a lone
/// specifier; every other character stands for itself. A pattern it cannot read (an unknown
/// standard letter, an unclosed quote, eight fraction digits) throws FormatException.
[[nodiscard]] std::string FormatDateTime(DateTime value, std::string_view format);

}  // namespace Vyr
