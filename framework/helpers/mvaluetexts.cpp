/*
 * Turns numbers, expression values and comma-separated lists into display text. Number routines
 * share one printf-style helper, while expression routines first evaluate to a double and return a
 * fixed text when that fails. The list routines look for bare commas, so they work on what
 * divisorListText writes, and an item that itself contains a comma would count as two.
 */
#include "framework/helpers/mvaluetexts.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

namespace {

CString formatted(const char* fmt, ...) KELBOR_PRINTF(1, 2);
CString formatted(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString text = formatC(fmt, args);
    va_end(args);
    return text;
}

} // namespace

CString intText(int n)
{
    return formatted("%i", n);
}

CString longText(long n)
{
    return formatted("%li", n);
}

CString doubleText(double x)
{
    return formatted("%g", x);
}

CString approximationText(MExpression e)
{
    double value = 0;
    if (!e.evaluate(value))
        return CString("Value could not be approximated [e16].");
    return doubleText(value);
}

CString currencySign()
{
    return CString("$");
}

CString moneyFormat(double x)
{
    // "%.0f", not "%g": a million dollars is "$1000000", never "$1e+06".
    if (x == roundToScale(x, 1))
        return formatted("%s%.0f", currencySign().constData(), x);
    return formatted("%s%.2f", currencySign().constData(), x);
}

CString moneyText(MExpression e)
{
    double value = 0;
    if (!e.evaluate(value))
        return CString();
    return moneyFormat(value);
}

CString divisorListText(int n)
{
    // Widened before the sign is dropped, because the magnitude of the smallest int does not fit
    // an int.
    const long long m = std::llabs(static_cast<long long>(n));
    if (m == 0)
        return CString();
    if (m == 1)
        return CString("1");
    CString text("1");
    std::vector<long long> large;
    // Stopping at the square root finds both halves of a pair: for 12, 2 and 3 are written at once
    // while 6 and 4 wait, to be read backwards as 4, 6.
    for (long long d = 2; d * d <= m; ++d) {
        if (m % d != 0)
            continue;
        text += formatted(", %lli", d);
        // A square's root is its own partner: 36 must list 6 once.
        if (d != m / d)
            large.push_back(m / d);
    }
    for (auto it = large.rbegin(); it != large.rend(); ++it)
        text += formatted(", %lli", *it);
    text += formatted(", %lli", m);
    return text;
}

CString removeRandomListItem(CString list)
{
    std::vector<int> commas;
    for (int i = 0; i < list.length(); ++i)
        if (list[i] == ',')
            commas.push_back(i);
    const int k = int(commas.size());
    if (k <= 1)
        return list;
    // Item a lies between commas a - 1 and a, counting items from 0. With four items k is 3, so a
    // is 1 or 2.
    const int a = k == 2 ? 1 : programRand() % (k - 1) + 1;
    // Up to and including the a-th comma, then what follows the (a + 1)-th.
    return list.substring(0, commas[size_t(a - 1)] + 1) + list.substringFrom(commas[size_t(a)] + 1);
}

void joinWithConjunction(CString& list, const CString& word)
{
    const int last = list.findLast(',');
    if (last <= 0)
        return;
    list.insert(last + 1, (" " + word).constData());
    // The insertion came after this comma, so its index still holds. Being also the first comma
    // means two items, which take no comma.
    if (list.find(',') == last)
        list.removeRange(last, 1);
}

void capitalizeWords(CString& text)
{
    for (int i = 0; i < text.length(); ++i) {
        const char ch = text[i];
        if (ch >= 'a' && ch <= 'z' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '-'))
            text.setCharAt(i, char(ch - 'a' + 'A'));
    }
}
