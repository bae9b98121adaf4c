/*
 * Builds one question about a digit's place: a random number is drawn, one digit is marked, and
 * its place is to be named or rounded to. generateQuestion draws the full text, choosePlace picks
 * the exponent and its index, and trimDigitString cuts the ends while keeping the index on the
 * same digit. That order matters, because digitIndexOf fits only the uncut text. From then on
 * m_strDigits and m_nDigitIndex belong together, and the key and the rounded choices are computed
 * from them.
 */
#include "mroundinggenerator.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/text/mnumberdisplay.h"
#include "framework/helpers/mnumberwords.h"
#include "notation/mfancytext.h"
#include "notation/mmathobject.h"

#include <algorithm>
#include <memory>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MRoundingGenerator, CObject, 1)

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int readInt(const QByteArray& digits)
{
    // An empty run counts as 0, which duplicateKeyOf relies on when a number has fewer digits than
    // its four runs can hold.
    bool ok = false;
    const int n = digits.isEmpty() ? 0 : digits.toInt(&ok);
    return ok ? n : 0;
}

// cursor goes in as an index into digits and comes back as the index of the same digit in the
// grouped text; callers that mark nothing pass a dummy.
CString grouped(const CString& digits, bool commas, bool spaces, int& cursor)
{
    return groupDigits(digits, cursor, commas, spaces);
}

} // namespace

MRoundingGenerator::MRoundingGenerator()
{
    // Placeholders: generateQuestion sets both texts according to m_nComplexity.
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

CString MRoundingGenerator::roundDigitString(const CString& text, int i, bool truncate)
{
    QByteArray s(text.constData());
    const int L = s.size();
    // The last character has nothing after it to decide the rounding, so the text comes back
    // unchanged, as it does when only separators follow.
    if (i < 0 || i > L - 2)
        return text;
    int decider = -1;
    for (int j = i + 1; j < L && decider < 0; ++j)
        if (s[j] != '.' && s[j] != ' ' && s[j] != ',')
            decider = j;
    if (decider < 0)
        return text;
    if (s[decider] >= '5') {
        int j = i;
        // Carries leftwards over nines, stepping across the point and separators. "99.7" at index
        // 1 becomes "00.7", then runs off the front and gains a 1: "100.7". The prepended digit
        // shifts everything, so i moves along to 2.
        for (;;) {
            while (j >= 0 && !isDigit(s[j]))
                --j;
            if (j < 0) {
                s.prepend('1');
                ++i;
                break;
            }
            if (s[j] == '9') {
                s[j] = '0';
                --j;
            } else {
                s[j] = char(s.at(j) + 1);
                break;
            }
        }
    }
    for (int j = i + 1; j < s.size(); ++j)
        if (isDigit(s[j]))
            s[j] = '0';
    const int point = s.indexOf('.');
    // "784.26" at index 2 has become "784.00" and is cut to "784"; at index 4 it has become
    // "784.30" and is cut to "784.3". A text without a point keeps its zeros: "1278" at index 1
    // gives "1300".
    if (truncate && point >= 0)
        s = point > i ? s.left(point) : s.left(i + 1);
    return CString(s.constData());
}

CString MRoundingGenerator::comparableNumberText(const CString& text)
{
    QByteArray s(text.constData());
    int start = 0;
    while (start < s.size() && (s[start] == '0' || s[start] == ','))
        ++start;
    s = s.mid(start);
    // Zeros are dropped from the end only when there is a point, since those of "1200" carry
    // value. "0.50" becomes ".5" and a plain "0" becomes empty. Commas inside the number stay, so
    // two texts compare properly only when grouped alike.
    if (s.contains('.'))
        while (!s.isEmpty() && (s.endsWith('0') || s.endsWith(' ')))
            s.chop(1);
    while (s.endsWith('.'))
        s.chop(1);
    return CString(s.constData());
}

MMathList MRoundingGenerator::underlinedDigitList(const CString& text, int index)
{
    const QByteArray s(text.constData());
    // Up to three pieces, with empty ones left out: "784.2" at index 2 gives "78", an underlined
    // "4" and ".2".
    MMathList list;
    if (index > 0)
        list.append(MMathObject(CString(s.left(index).constData())));
    if (index >= 0 && index < s.size())
        list.append(MMathObject(MFancyText(
            CString(s.mid(index, 1).constData()), MFancyText::Underline, 12, CString("Times New Roman"), 0)));
    if (index + 1 < s.size())
        list.append(MMathObject(CString(s.mid(index + 1).constData())));
    return list;
}

void MRoundingGenerator::choosePlace()
{
    bool any = false;
    for (int flag : m_nUsePlace)
        any = any || flag != 0;
    if (!any) {
        m_nPlaceExponent = 0;
    } else {
        // Draws exponents until one has its flag set; flag 9 - e belongs to exponent e. If the
        // draws run out, the ones are used, just as when no flag is set.
        int e = randomInt(-6, 9);
        for (int i = 0; i < topickit::kMaxDraws && !m_nUsePlace[size_t(9 - e)]; ++i)
            e = randomInt(-6, 9);
        m_nPlaceExponent = m_nUsePlace[size_t(9 - e)] ? e : 0;
    }
    // In the uncut text the point sits at index 10, so hundreds (2) are at index 7 and hundredths
    // (-2) at 12.
    m_nDigitIndex = digitIndexOf(m_nPlaceExponent);
}

void MRoundingGenerator::trimDigitString()
{
    bool anyWhole = false, anyDecimal = false;
    for (int i = 0; i < 16; ++i)
        (i <= kOnes ? anyWhole : anyDecimal) |= m_nUsePlace[size_t(i)] != 0;
    QByteArray s(m_strDigits.constData());
    int d = m_nDigitIndex;
    const bool roundingOnes = m_nComplexity == 1 && m_nPlaceExponent == 0;
    auto trailingCut = [&](bool rounding7To8) {
        // room is what can go from the end while one character still follows the marked digit.
        // There are seven decimals, so cutting exactly 7 would leave a bare point; 8 takes the
        // point too and never reaches the whole digits. Rounding to ones needs a tenths digit to
        // decide, hence 5 there, which leaves two decimals.
        const int room = s.size() - 2 - d;
        int n = randomInt(3 * room / 5, room);
        if (rounding7To8 ? n >= 7 : n > 7)
            n = 8;
        if (roundingOnes && n >= 7)
            n = 5;
        s.chop(std::max(0, std::min(n, int(s.size()) - d - 1)));
    };
    if (!anyDecimal) {
        // Whole places only: the decimals go, except that rounding to ones keeps the point and the
        // tenths.
        s = roundingOnes ? s.left(12) : s.left(10);
        // At most d digits leave the front, so the marked digit survives. With d = 7, between 2
        // and 7 go, and d drops by the same number.
        int c = randomInt(d / 3, d);
        if (c >= 10)
            c = 9;
        s.remove(0, c);
        d -= c;
    } else if (!anyWhole) {
        const int point = s.indexOf('.');
        if (point >= 0) {
            // Decimal places only: one fresh digit replaces the ten whole ones. The point moves
            // from index 10 to 1, so d falls by 9 and the tenths go from 11 to 2.
            s = QByteArray(1, char('0' + randomInt(0, 9))) + s.mid(point);
            d -= point - 1;
        }
        trailingCut(false);
    } else {
        // For a decimal place 8 or 9 digits go, leaving one or two before the point; for a whole
        // place at least half of those ahead of the marked digit go.
        int c = m_nPlaceExponent < 0 ? 10 - randomInt(0, 2) : randomInt(d / 2, d);
        if (c >= 10)
            c = 9;
        s.remove(0, c);
        d -= c;
        trailingCut(true);
    }
    m_strDigits = CString(s.constData());
    m_nDigitIndex = d;
}

std::array<int, 6> MRoundingGenerator::duplicateKeyOf(const CString& digits, int placeExponent)
{
    // The number as printed: the leading zeros the grouping drops do not count ("0784.2" is 784.2).
    QByteArray s(digits.constData());
    while (s.size() >= 2 && s[0] == '0' && s[1] != '.')
        s.remove(0, 1);
    const int point = s.indexOf('.');
    s.replace(".", "");
    // The length and the point's place, then every digit in runs of five (at most 17 digits).
    std::array<int, 6> key {placeExponent, s.size() * 100 + (point < 0 ? 99 : point), 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        key[size_t(i + 2)] = readInt(s.mid(i * 5, 5));
    return key;
}

MQuestion* MRoundingGenerator::generateQuestion()
{
    // Ten whole digits, the point, seven decimals; then the place and the cut to this question.
    QByteArray digits;
    for (int i = 0; i < 10; ++i)
        digits += char('0' + randomInt(0, 9));
    digits += '.';
    for (int i = 0; i < 7; ++i)
        digits += char('0' + randomInt(0, 9));
    m_strDigits = CString(digits.constData());
    choosePlace();
    // A quarter of the rounding questions get a 9 at the marked place, so that rounding up has to
    // carry. This must precede the trimming, though either way the index fits the text.
    if (m_nComplexity == 1 && percentChance(25)) {
        QByteArray s(m_strDigits.constData());
        s[m_nDigitIndex] = '9';
        m_strDigits = CString(s.constData());
    }
    trimDigitString();
    {
        QByteArray s(m_strDigits.constData());
        bool allZero = true;
        for (int i = 0; i <= m_nDigitIndex && i < s.size(); ++i)
            allZero = allZero && s[i] == '0';
        // The grouping drops leading zeros, so a marked digit with only zeros up to it would
        // vanish. One of them becomes 1 to 9. A point before the marked digit ends the run, so
        // "0.04" is left alone and the point is never overwritten.
        if (allZero) {
            s[randomInt(0, m_nDigitIndex)] = char('0' + randomInt(1, 9));
            m_strDigits = CString(s.constData());
        }
    }
    int cursor = m_nDigitIndex;
    const CString shown = grouped(m_strDigits, m_bUseCommas != 0, m_bUseSpaces != 0, cursor);
    MMathList problem;
    MMathList answer;
    if (m_nComplexity == 0) {
        problem = underlinedDigitList(shown, cursor);
        answer = MMathList(MMathObject(placeName(m_nPlaceExponent, true)));
    } else {
        if (m_nIndicateBy == 0) {
            problem.append(MMathObject(shown));
            problem.append(MMathObject(CString(";  ")));
            problem.append(MMathObject(placeName(m_nPlaceExponent, true)));
        } else {
            problem = underlinedDigitList(shown, cursor);
        }
        int unused = 0;
        m_strAnswer = grouped(
            roundDigitString(m_strDigits, m_nDigitIndex, true), m_bUseCommas != 0, m_bUseSpaces != 0, unused);
        answer = MMathList(MMathObject(m_strAnswer));
    }

    std::unique_ptr<MExpQuestion> q = newQuestion();
    const std::array<int, 6> key = duplicateKeyOf(m_strDigits, m_nPlaceExponent);
    q->setDuplicateKey(kKind, key[0], key[1], key[2], key[3], key[4], key[5]);
    if (m_nComplexity == 0) {
        q->setInstruction("Name the decimal place: ");
        setStandardDirections("Write the name of each decimal place indicated.");
        setDescription("Naming Decimal Places");
    } else {
        q->setInstruction("Round: ");
        setStandardDirections("Round each to the place indicated.");
        setDescription("Rounding");
    }
    q->setProblem(problem);
    q->setChoice(0, answer, true);

    // e and d carry over from one attempt to the next, so the wrong choices wander away from the
    // asked place. s, in contrast, is copied afresh each time.
    int e = m_nPlaceExponent;
    int d = m_nDigitIndex;
    // "6" and "6.0" are one value: a wrong choice differs in value from the key and every other.
    std::vector<CString> taken {comparableNumberText(m_strAnswer)};
    for (int index = 1, attempt = 0; index < 5; ++attempt) {
        // Refused candidates use up attempts too, so the loop ends even when four distinct wrong
        // choices cannot be found.
        if (attempt >= topickit::kMaxDraws) {
            return topickit::refuse(std::move(q));
        }
        CString candidate;
        if (m_nComplexity == 0) {
            if (percentChance(30)) {
                e = -e;
            } else {
                e += randomInt(-3, 3, true);
                if (e < -6 || e > 9)
                    e = randomInt(-6, 9);
            }
            candidate = placeName(e, true);
        } else {
            QByteArray s(m_strDigits.constData());
            const int L = s.size();
            if (percentChance(33)) {
                // Rounding to a neighbouring place.
                int moves = 0;
                do {
                    // If d lands on the last character, roundDigitString returns the number
                    // unrounded, which then serves as a wrong choice.
                    d += randomInt(-1, 1, true);
                    if (d < 0 || d >= L)
                        d = randomInt(1, L - 1);
                } while (s[d] == '.' && ++moves < topickit::kMaxDraws);
            } else if (percentChance(50) && d + 1 < L && s[d + 1] != '.') {
                // Rounding the wrong way.
                s[d + 1] = s[d + 1] <= '4' ? '5' : '4';
            } else {
                // An off-by-one digit at the place: "7842" at index 1 gives 7900 or 7700. Stepping
                // past 9 or below 0 draws a different digit instead.
                char c = char(s.at(d) + (percentChance(50) ? 1 : -1));
                if (c > '9')
                    c = char('0' + randomInt(0, 8));
                else if (c < '0')
                    c = char('0' + randomInt(1, 9));
                s[d] = c;
            }
            int unused = 0;
            candidate = grouped(roundDigitString(CString(s.constData()), d, true), m_bUseCommas != 0,
                m_bUseSpaces != 0, unused);
            const CString comparable = comparableNumberText(candidate);
            if (std::find(taken.begin(), taken.end(), comparable) != taken.end())
                continue;
        }
        if (q->setChoice(index, MMathObject(candidate), false)) {
            ++index;
            if (m_nComplexity != 0)
                taken.push_back(comparableNumberText(candidate));
        }
    }
    // The key sits at choice 0 until here, so shuffling has to wait until the wrong choices are
    // in.
    q->scrambleChoices(true);
    return q.release();
}
