/*
 * Turns numbers and packed colours into display text; formatDecimal prints a double and hands it
 * to groupDigits, which inserts separators while shifting the caller's cursor index along with the
 * characters.
 */
#include "foundation/text/mnumberdisplay.h"

CString groupDigits(CString text, int& cursor, bool thousands, bool decimalSpacing)
{
    // "007.5" becomes "7.5", but "0.5" and a lone "0" keep their zero.
    while (text.length() >= 2 && text.charAt(0) == '0' && text.charAt(1) != '.') {
        text.removeRange(0, 1);
        --cursor;
    }

    if (thousands) {
        int end = text.find('.');
        if (end < 0)
            end = text.length();
        // Stopping above the sign keeps "-123" from becoming "-,123".
        const int first = text.charAt(0) == '-' ? 1 : 0;
        // Right to left, so an insertion never moves the places still to come.
        for (int k = end - 3; k > first; k -= 3) {
            text.insert(k, ',');
            if (cursor >= k)
                ++cursor;
        }
    }

    // The point is searched again because commas may have moved it; "0.1234567" becomes "0.123 456
    // 7".
    if (decimalSpacing) {
        const int point = text.find('.');
        if (point >= 0) {
            // Each step of 4 covers three digits and the space just inserted.
            for (int k = point + 4; k < text.length(); k += 4) {
                text.insert(k, ' ');
                if (cursor >= k)
                    ++cursor;
            }
        }
    }
    return text;
}

CString formatDecimal(double value, bool decimalSpacing)
{
    CString text;
    text.format("%.12g", value);
    // Grouping would split an exponent: "1e+15" would turn into "1e,+15".
    if (text.find('e') >= 0)
        return text;
    int cursor = 0;
    return groupDigits(text, cursor, true, decimalSpacing);
}

CString colorCode(int colour)
{
    if (colour == 255)
        return CString("red");
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    CString code;
    // Multiples of 17 have two equal hex digits, so 0x3366FF, red in the low byte, shortens to
    // "#F63".
    if (red % 17 == 0 && green % 17 == 0 && blue % 17 == 0)
        code.format("#%X%X%X", unsigned(red / 17), unsigned(green / 17), unsigned(blue / 17));
    else
        code.format("#%02X%02X%02X", unsigned(red), unsigned(green), unsigned(blue));
    return code;
}
