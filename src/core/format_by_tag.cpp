/*
 * Formats text as a number by a tag: the tens and hundreds digits give the field width and the
 * units digit gives the decimals. Tags below 10, or tags whose width is zero, return the text
 * unchanged. Integer tags read the text the way atoi does, and real tags read it with ReadReal.
 */
#include "core/format_by_tag.h"

#include <climits>
#include <cmath>

#include "core/cp932.h"
#include "core/number.h"

namespace vaultra {

namespace {

// C integer conversion (atoi): blanks, an optional sign, then digits;
// anything else ends the number. Full-width digits count as digits.
int ReadCInteger(std::string_view text) {
  std::string s = TrimLeft(HalfWidthNumberText(text));
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Stopping at INT_MAX + 1 keeps further digits from overflowing, and after the sign this still
    // lets "-2147483648" reach INT_MIN.
    if (v > INT_MAX) {
      v = static_cast<long long>(INT_MAX) + 1;
      break;
    }
  }
  if (neg) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

std::string FormatByTag(std::string_view text, int tag) {
  if (tag < 10) return std::string(text);
  // For tag 1203, w is 120 % 100 = 20 and d is 3, so the format is "%20.3f". Tag 82 gives "%8.2f".
  int w = (tag / 10) % 100;
  int d = tag % 10;
  if (w == 0) return std::string(text);
  if (d == 0) return Format("%*d", w, ReadCInteger(text));
  double value = ReadReal(text);
  // An infinite or NaN reading prints as 0.
  if (!std::isfinite(value)) value = 0;
  return Format("%*.*f", w, d, value);
}

bool IsNumericTag(int tag) {
  return tag >= 10 && (tag / 10) % 100 != 0;
}

std::string NumberTextByTag(double value, int tag) {
  return FormatByTag(Format("%0.9f", value), tag);
}

}  // namespace vaultra
