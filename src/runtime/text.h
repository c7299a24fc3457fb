#pragma once
// Text and number services of the old PC run-time: the print format of
// numbers, number from text, rounding, fixed-width fields and friends.

#include <cstdint>
#include <string>
#include <string_view>

namespace poolsheets::runtime {

// The print format: a blank or "-", the digits, one trailing blank (" 5 ", "-5 ").
std::string printNumber(std::int64_t value);
// Number to text: the sign position (blank or "-") and the digits (" 5", "-5").
std::string numberText(std::int64_t value);
// The digits with a minus sign for negative values and nothing for others ("5", "-5").
std::string plainNumber(std::int64_t value);

// Number from text: leading blanks skipped, an optional sign, digits and one
// decimal point; reading stops at the first character that does not fit.
// 0 when the text holds no number.
double numberFromText(std::string_view text);
// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t roundHalfEven(double value);
// The two together, as the screens read a typed number.
std::int64_t wholeNumberFromText(std::string_view text);
// Saturating narrowing for 16- and 32-bit fields.
std::int16_t toInt16(std::int64_t value);
std::int32_t toInt32(std::int64_t value);

// Pads with blanks or cuts to the width.
std::string fixedField(std::string_view text, std::size_t width);
std::string trimRight(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trim(std::string_view text);
// a..z to A..Z, nothing else.
std::string upperCase(std::string_view text);
char upperCase(char c);
std::string repeated(char c, std::size_t count);
std::string blanks(std::size_t count);
std::string left(std::string_view text, std::size_t count);
std::string right(std::string_view text, std::size_t count);

// Start column of a text of this length centred on an 80-column line:
// (80 - length) / 2, halves to the even neighbour.
int centreColumn(int length);

struct Date {
  int year;
  int month;
  int day;
};
// "MM-DD-YYYY".
std::string dateText(const Date& date);

}  // namespace poolsheets::runtime
