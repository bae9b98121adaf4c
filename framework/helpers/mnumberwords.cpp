/*
 * Writes numerals as English words, and names decimal places and ordinal endings. numberWords is
 * the centre: it strips a minus sign, splits at the decimal point and sends whole digits to
 * wholeNumberWords, which works in groups of three. The helpers call numberWords again for their
 * parts, relying on it to drop leading zeros. The digits-or-words functions format a value as text
 * first and then let one draw decide whether that text is put into words.
 */
#include "framework/helpers/mnumberwords.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"

#include <cstdarg>
#include <cstdlib>

namespace {

// The index is the power of ten, so 3 is "thousand"; placeName uses the same entries for decimal
// places by negating the index.
const char* const kPlaces[15] = {"one", "ten", "hundred", "thousand", "ten thousand", "hundred thousand",
    "million", "ten million", "hundred million", "billion", "ten billion", "hundred billion", "trillion",
    "ten trillion", "hundred trillion"};

const char* const kOnes[10] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
const char* const kTeens[10] = {"ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
    "seventeen", "eighteen", "nineteen"};
const char* const kTens[10]
    = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// From the second group of three on; a 64-bit long reaches the seventh.
const char* const kGroups[] = {"thousand", "million", "billion", "trillion", "quadrillion", "quintillion"};
constexpr int kGroupNameCount = int(sizeof(kGroups) / sizeof(kGroups[0]));

// Digits, separators and at most one point, with at least one digit.
bool isPlainNumeral(const CString& text)
{
    // A minus sign is not accepted here. numberWords removes one beforehand, so "--5" fails this
    // test and comes back unchanged.
    int points = 0;
    int digits = 0;
    for (int i = 0; i < text.length(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9')
            ++digits;
        else if (ch == '.')
            ++points;
        else if (ch != ',' && ch != ' ')
            return false;
    }
    return points <= 1 && digits > 0;
}

// Words of one to three digits without leading zeros.
CString smallNumberWords(const CString& digits)
{
    // Needs one to three digits with a nonzero first digit: "05" would come out as "-five" because
    // the tens word is empty.
    const int length = digits.length();
    if (length == 1)
        return CString(kOnes[digits[0] - '0']);
    if (length == 2) {
        const int tens = digits[0] - '0';
        const int ones = digits[1] - '0';
        if (tens == 1)
            return CString(kTeens[ones]);
        if (ones == 0)
            return CString(kTens[tens]);
        return CString(kTens[tens]) + "-" + kOnes[ones];
    }
    CString words = CString(kOnes[digits[0] - '0']) + " hundred";
    const CString rest = digits.substringFrom(1);
    // The last two digits go back through numberWords to lose a leading zero: "305" leaves "05",
    // read as "five", giving "three hundred five".
    if (rest != "00")
        words += " " + numberWords(rest);
    return words;
}

CString wholeNumberWords(CString digits)
{
    digits.removeChar(',');
    digits.removeChar(' ');
    digits.trimLeading('0');
    const int length = digits.length();
    if (length == 0)
        return CString("zero");
    if (length <= 3)
        return smallNumberWords(digits);
    // Padding lets the digits be cut into whole groups: "1234567" becomes "001234567", three
    // groups.
    while (digits.length() % 3 != 0)
        digits.insert(0, '0');
    const int groups = digits.length() / 3;
    CString words;
    for (int g = 0; g < groups; ++g) {
        // g counts from the right.
        const CString group = digits.substring(digits.length() - 3 * (g + 1), 3);
        // A group of zeros must be skipped, or 1,000,005 would be read with "zero thousand" in the
        // middle.
        if (group == "000")
            continue;
        CString part = numberWords(group);
        // Group 1 takes the first name, "thousand", and group 6 the last, "quintillion"; a nonzero
        // group beyond that, from 22 digits on, is marked "TOO BIG".
        if (g > 0)
            part += CString(" ") + (g <= kGroupNameCount ? kGroups[g - 1] : "TOO BIG");
        // Groups are read from the right, so each new part goes in front: 1,002,003 grows from
        // "three" to "two thousand, three" to "one million, two thousand, three".
        words = words.isEmpty() ? part : part + ", " + words;
    }
    return words;
}

CString formatted(const char* fmt, ...) KELBOR_PRINTF(1, 2);
CString formatted(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString text = formatC(fmt, args);
    va_end(args);
    return text;
}

CString digitsOrWords(const CString& text, int percentWords)
{
    return programRand() % 100 < percentWords ? numberWords(text) : text;
}

} // namespace

// Places count from the units at 0, negative ones to the right of the point: -1 gives "tenth" and
// -5 "hundred-thousandth". Outside -14 to 14 the result is an error text, not an empty string.
CString placeName(int place, bool plural)
{
    if (place > 14 || place < -14)
        return CString("Error 644p");
    CString name;
    if (place >= 0) {
        name = kPlaces[place];
    } else {
        name = kPlaces[-place];
        name.replace(' ', '-');
        name += "th";
    }
    if (plural)
        name += "s";
    return name;
}

CString numberWords(const CString& numeral)
{
    if (numeral.startsWith("-")) {
        const CString rest = numeral.substringFrom(1);
        // The sign is spoken only when the rest is a numeral; otherwise the original text is
        // returned with its sign.
        return isPlainNumeral(rest) ? "negative " + numberWords(rest) : numeral;
    }
    if (!isPlainNumeral(numeral))
        return numeral;
    const int g = numeral.find('.');
    if (g < 0)
        return wholeNumberWords(numeral);
    const CString fraction = numeral.substringFrom(g + 1);
    // "12." has no fraction to name.
    if (fraction.isEmpty())
        return numberWords(numeral.substring(0, g));
    const CString f = numberWords(fraction);
    // The last decimal digit names the place. In "12.34" the point is at 2 and the length is 5, so
    // the place is 2 - 5 + 1 = -2: "twelve and thirty-four hundredths".
    const CString p = placeName(g - numeral.length() + 1, true);
    CString words;
    if (g > 0 && numeral[0] != '0')
        words = numberWords(numeral.substring(0, g)) + " and " + f + " " + p;
    else
        words = f + " " + p;
    // The place name was made plural, so its final "s" is cut for a single unit: "0.01" is "one
    // hundredth".
    if (f == "one")
        words.chopEnd(1);
    return words;
}

CString ordinalSuffix(int n)
{
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int.
    const long long m = std::llabs(static_cast<long long>(n));
    // Numbers ending in 11 to 13 must be caught before the last digit is looked at: 112 takes
    // "th", while 22 takes "nd".
    const int lastTwo = int(m % 100);
    if (lastTwo >= 11 && lastTwo <= 13)
        return CString("th");
    switch (m % 10) {
    case 1:
        return CString("st");
    case 2:
        return CString("nd");
    case 3:
        return CString("rd");
    default:
        return CString("th");
    }
}

CString intAsDigitsOrWords(int n, int percentWords)
{
    return digitsOrWords(formatted("%i", n), percentWords);
}

CString longAsDigitsOrWords(long n, int percentWords)
{
    return digitsOrWords(formatted("%li", n), percentWords);
}

CString doubleAsDigitsOrWords(double x, int percentWords)
{
    // %g keeps six significant digits and turns to an exponent for large values: 1000000 becomes
    // "1e+06", which is not a plain numeral and so stays as it is even when words are drawn.
    return digitsOrWords(formatted("%g", x), percentWords);
}

CString approximationAsDigitsOrWords(MExpression e, int percentWords)
{
    double value = 0;
    // A failed evaluation returns this message as the text and makes no draw.
    if (!e.evaluate(value))
        return CString("Can't approximate value [e2].");
    return doubleAsDigitsOrWords(value, percentWords);
}
