/*
 * Turns printed stories back into exact values, so that a test can solve a problem itself and
 * compare without rounding error. A CString goes through text, then oneLine, and the pieces a test
 * picks out go to readNumber or readCount; these report failure differently, by a false result and
 * by -1. Arithmetic on the values is done in Q, whose constructor keeps each fraction in one
 * normal form that equality relies on. fillSet stands apart and drives a generator directly.
 */
#pragma once
// Helpers of the word-problem tests: exact fractions, the numbers of a printed story, English number
// words, and filling a set as the workers do.
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"

#include <cstdlib>
#include <numeric>
#include <regex>
#include <string>

namespace wordtest {

// An exact fraction with a positive denominator.
struct Q
{
    long long n = 0;
    long long d = 1;
    Q() = default;
    // Moves the sign to the numerator and divides by the common factor: Q(6, -8) becomes -3/4. It
    // is not explicit, so a plain integer can stand where a Q is expected.
    Q(long long num, long long den = 1)
        : n(num)
        , d(den)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        // For a zero numerator the gcd is the denominator itself, so 0/6 becomes 0/1.
        const long long g = std::gcd(n < 0 ? -n : n, d);
        if (g > 1) {
            n /= g;
            d /= g;
        }
    }
    // The products are formed before reducing, so they must fit in a long long even when the
    // reduced result is small.
    friend Q operator+(Q a, Q b) { return Q(a.n * b.d + b.n * a.d, a.d * b.d); }
    friend Q operator-(Q a, Q b) { return Q(a.n * b.d - b.n * a.d, a.d * b.d); }
    friend Q operator*(Q a, Q b) { return Q(a.n * b.n, a.d * b.d); }
    // The divisor must not be zero. A negative one is fine, as the constructor moves the sign back
    // to the numerator.
    friend Q operator/(Q a, Q b) { return Q(a.n * b.d, a.d * b.n); }
    // Comparing the two fields is enough because the constructor has reduced both sides.
    friend bool operator==(Q a, Q b) { return a.n == b.n && a.d == b.d; }
    friend bool operator!=(Q a, Q b) { return !(a == b); }
    std::string str() const
    {
        return d == 1 ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(d);
    }
};

// x rounded to the nearest 1 / scale, halves up (x >= 0).
inline Q rounded(Q x, long long scale)
{
    // Computes the floor of x * scale + 1/2 in integers. For 1/4 and scale 10: (20 + 4) / 8 = 3,
    // giving 3/10. Division truncates toward zero, hence the limit to x >= 0.
    const long long twice = 2 * x.n * scale + x.d;
    const long long den = 2 * x.d;
    return Q(twice / den, scale);
}

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// Line breaks and runs of spaces as one space, trimmed.
inline std::string oneLine(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space) {
            // Skips a blank at the start or after another blank, so at most one is left to trim at
            // the end.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// "12", "12.5", "$4.50", "[ 33 / 8 ]", "[ 5 ]" or "[ 4 1/8 ]" as a fraction; false for anything else.
inline bool readNumber(std::string s, Q& out)
{
    // The caller's out is written only on success. Signs and thousands commas are not accepted, so
    // "-3" and "1,200" give false.
    s = oneLine(s);
    static const std::regex plain(R"(^\$?(\d+)(?:\.(\d+))?$)");
    static const std::regex bracket(R"(^\[ ?(\d+) ?(?:(\d+) ?)?(?:/ ?(\d+) ?)?\]$)");
    std::smatch m;
    if (std::regex_match(s, m, plain)) {
        long long scale = 1;
        long long frac = 0;
        if (m[2].matched) {
            // The scale counts the decimal digits, so leading zeros keep their place: "12.05" has
            // scale 100 and becomes 1205/100, or 241/20.
            for (size_t i = 0; i < m[2].str().size(); ++i)
                scale *= 10;
            frac = std::atoll(m[2].str().c_str());
        }
        out = Q(std::atoll(m[1].str().c_str()) * scale + frac, scale);
        return true;
    }
    if (std::regex_match(s, m, bracket)) {
        const long long a = std::atoll(m[1].str().c_str());
        // "[ 4 1/8 ]" gives 4 + 1/8 = 33/8. Two numbers without a slash, as in "[ 4 1 ]", match
        // the pattern but are refused below.
        if (m[2].matched && m[3].matched)
            out = Q(a) + Q(std::atoll(m[2].str().c_str()), std::atoll(m[3].str().c_str()));
        else if (m[3].matched)
            out = Q(a, std::atoll(m[3].str().c_str()));
        else if (!m[2].matched)
            out = Q(a);
        else
            return false;
        return true;
    }
    return false;
}

// "seven", "Twenty", "twenty-one", "twenty one" or digits; -1 for anything else (below 100 only).
inline int readCount(std::string s)
{
    static const char* const kUnits[]
        = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
            "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[]
        = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // atoi stops at the first character that is not a digit, so "12 boys" reads as 12.
    if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0])))
        return std::atoi(s.c_str());
    for (int i = 0; i < 20; ++i)
        if (s == kUnits[i])
            return i;
    // Starts at 2 because the first two entries are empty and would match an empty string.
    for (int t = 2; t < 10; ++t) {
        const std::string tens = kTens[t];
        if (s == tens)
            return 10 * t;
        // Requires a separator and at least one character after it: "twenty-one" gives 20 + 1,
        // while "twentyone" falls through to -1.
        if (s.size() > tens.size() + 1 && s.compare(0, tens.size(), tens) == 0
            && (s[tens.size()] == '-' || s[tens.size()] == ' '))
            for (int u = 1; u < 10; ++u)
                if (s.substr(tens.size() + 1) == kUnits[u])
                    return 10 * t + u;
    }
    return -1;
}

// Up to count accepted questions, stopping after tries generated ones; returns the number accepted.
inline int fillSet(MGenerator& set, int count, int tries = 4000)
{
    // The limit applies to the set's total, so questions it already holds count toward it. A
    // refused question is still owned here and must be deleted.
    for (int i = 0; i < tries && set.questionCount() < count; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

} // namespace wordtest
