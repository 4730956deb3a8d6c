/*
 * Writes and reads fixed-width text fields: an integer becomes a six-character right-aligned
 * field, and a real is padded or cut to kRealFieldWidth. Reading takes the index-th slice of a
 * line of the given width and passes it to ReadInt or ReadReal.
 */
#include "core/fixed_fields.h"

#include "core/number.h"

namespace vaultra {

std::string IntField(int value) {
  return Format("%6d", value);
}

std::string RealField(double value, const char* fmt) {
  std::string text = Format(fmt, value);
  // A short result gets leading blanks and a long one keeps only its first kRealFieldWidth
  // characters.
  if (text.size() < kRealFieldWidth) text.insert(0, kRealFieldWidth - text.size(), ' ');
  return text.substr(0, kRealFieldWidth);
}

namespace {

std::string_view Field(std::string_view line, std::size_t index, std::size_t width) {
  std::size_t begin = index * width;
  // A field that starts past the end of the line reads as empty text, and a short last field is
  // read as it is.
  if (begin >= line.size()) return {};
  return line.substr(begin, width);
}

}  // namespace

int ReadIntField(std::string_view line, std::size_t index) {
  return ReadInt(Field(line, index, kIntFieldWidth));
}

double ReadRealField(std::string_view line, std::size_t index) {
  return ReadReal(Field(line, index, kRealFieldWidth));
}

}  // namespace vaultra
