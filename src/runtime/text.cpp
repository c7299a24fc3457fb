/*
 * Converts between numbers and text and formats text for fixed-width screens. Numbers are printed
 * with a sign column or read back from text, rounded half to even, and narrowed by clamping to 16
 * or 32 bits. The other helpers pad, trim, cut, upper-case, centre on 80 columns and format dates.
 * Only a few call each other: printNumber adds a blank to numberText, wholeNumberFromText feeds
 * numberFromText into roundHalfEven, and trim applies both one-sided trims.
 */
#include "runtime/text.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace poolsheets::runtime {

std::string numberText(std::int64_t value) {
  // Adding one before negating and one after in unsigned keeps the smallest int64 from
  // overflowing; for -5 this gives -(-4) + 1 = 5.
  if (value < 0) return "-" + std::to_string(-(value + 1) + 1ULL);
  return " " + std::to_string(value);
}

std::string printNumber(std::int64_t value) { return numberText(value) + " "; }

std::string plainNumber(std::int64_t value) { return std::to_string(value); }

double numberFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // The digits accumulate in a double, so a very long run of digits loses precision instead of
  // overflowing.
  double value = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    any = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any = true;
      ++i;
    }
  }
  // A lone sign or point counts as no number, so "-" and "." both give 0.
  if (!any) return 0;
  return negative ? -value : value;
}

std::int64_t roundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  // Values are clamped so that the cast of the floor stays within int64; NaN and infinities have
  // already become 0.
  constexpr double limit = 9.0e18;
  if (value > limit) value = limit;
  if (value < -limit) value = -limit;
  const double floor = std::floor(value);
  const double diff = value - floor;
  auto whole = static_cast<std::int64_t>(floor);
  if (diff > 0.5) return whole + 1;
  if (diff < 0.5) return whole;
  // Only an exact half gets here. For -2.5 the floor is -3, which is odd, so the result is -2.
  return (whole % 2 == 0) ? whole : whole + 1;
}

std::int64_t wholeNumberFromText(std::string_view text) { return roundHalfEven(numberFromText(text)); }

std::int16_t toInt16(std::int64_t value) {
  if (value > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (value < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(value);
}

std::int32_t toInt32(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string fixedField(std::string_view text, std::size_t width) {
  // The text is cut first, then padded: ("AB", 4) gives "AB  " and ("ABCDE", 4) gives "ABCD".
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string trimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string trimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::string trim(std::string_view text) { return trimLeft(trimRight(text)); }

char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperCase(c);
  return out;
}

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

std::string blanks(std::size_t count) { return std::string(count, ' '); }

std::string left(std::string_view text, std::size_t count) { return std::string(text.substr(0, count)); }

std::string right(std::string_view text, std::size_t count) {
  // Asking for more characters than the text has returns the whole text.
  if (count >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - count));
}

int centreColumn(int length) {
  // (80 - length) / 2 is either whole or ends in .5; a half goes to the even neighbour.
  const int twice = 80 - length;
  if (twice % 2 == 0) return twice / 2;
  // twice is odd here: integer division truncates, so step down first when negative.
  const int floorHalf = (twice < 0 ? twice - 1 : twice) / 2;
  // For length 73, twice is 7 and floorHalf is 3, which is odd, so 3.5 becomes 4.
  return (floorHalf % 2 == 0) ? floorHalf : floorHalf + 1;
}

std::string dateText(const Date& date) {
  char buffer[16];
  // Each field is reduced modulo its width, so a year of 12345 prints as 2345 and the text fits
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
  return buffer;
}

}  // namespace poolsheets::runtime
