/*
 * Builds multiple-choice questions that show a number in one form and ask for it in another:
 * percent, decimal or fraction. The number travels as an exact reduced Value. generateQuestion
 * draws it, rounds it first where a percent or decimal source needs that, checks its size with
 * admitted, and only then turns it into text through writeSource and writeTarget. Wrong choices
 * are altered Values that go through the same admitted and writeTarget, so they look like the key.
 * Draws are bounded by kMaxDraws, and a question that cannot be completed is refused.
 */
#include "mfractionsdecimalspercentsgenerator.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "topics/proportions/mproportiontexts.h"
#include "values/mnumber.h"

#include <memory>
#include <numeric>

KELBOR_IMPLEMENT_SERIAL(MFractionsDecimalsPercentsGenerator, CObject, 1)

using Value = MFractionsDecimalsPercentsGenerator::Value;
using S = MFractionsDecimalsPercentsSettings;

namespace {

Value times(const Value& v, qint64 n, qint64 d)
{
    return MFractionsDecimalsPercentsGenerator::reduced(v.n * n, v.d * d);
}

Value plus(const Value& a, const Value& b)
{
    return MFractionsDecimalsPercentsGenerator::reduced(a.n * b.d + b.n * a.d, a.d * b.d);
}

qint64 power(qint64 base, int e)
{
    qint64 r = 1;
    for (int i = 0; i < e; ++i)
        r *= base;
    return r;
}

// Factors 2 and 5 of d: the number of places before a repeating block, and what is left.
int terminatingDigits(qint64 d, qint64* rest = nullptr)
{
    // d must be above 0, since 0 divides by 2 without end; the denominators from reduced meet
    // this. For 12 = 2 * 2 * 3 the result is 2 places with 3 left over.
    int twos = 0;
    int fives = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++twos;
    }
    while (d % 5 == 0) {
        d /= 5;
        ++fives;
    }
    if (rest)
        *rest = d;
    // One decimal place supplies one factor 2 and one factor 5, so the larger count decides: 40 =
    // 2 * 2 * 2 * 5 needs 3 places.
    return twos > fives ? twos : fives;
}

bool coprime(qint64 a, qint64 b)
{
    return std::gcd(a, b) == 1;
}

// Values too large to be believable are kept apart from the writers.
constexpr qint64 kLargest = qint64(1) << 40;

} // namespace

Value MFractionsDecimalsPercentsGenerator::reduced(qint64 n, qint64 d)
{
    // The sign is kept in the numerator, so 3 / -6 becomes -1 / 2 and comparisons may multiply by
    // d without turning round.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Zero comes out as 0 / 1, because gcd(0, d) is d. Whole numbers are therefore recognised
    // elsewhere by d == 1 alone.
    const qint64 g = std::gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    // A zero denominator is replaced by 1, so a Value built here can be divided by its d.
    return Value {n, d == 0 ? 1 : d};
}

MFractionsDecimalsPercentsGenerator::MFractionsDecimalsPercentsGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

bool MFractionsDecimalsPercentsGenerator::repeatingDigits(qint64 r, qint64 d, CString& out)
{
    if (d <= 0)
        return false;
    qint64 nines = 9;
    // Tries 9, 99, 999 and so on. If d divides k nines, then r / d equals r * (nines / d) over
    // those nines, and that numerator is the block.
    for (int k = 1; k <= 9; ++k, nines = nines * 10 + 9) {
        if (nines % d != 0)
            continue;
        CString digits;
        // The zero padding carries meaning: 1 / 11 gives 99 / 11 = 9, which must print as "09".
        // For 1 / 7 the first fit is k = 6 with 142857.
        digits.format("%0*lld", k, static_cast<long long>(r * (nines / d)));
        out = digits;
        return true;
    }
    return false;
}

bool MFractionsDecimalsPercentsGenerator::writeNumber(const Value& value, MMathList& out, bool asFraction)
{
    out.clear();
    const Value v = reduced(value.n, value.d);
    // Whole numbers look the same in both forms, so they are finished here, and the code below can
    // count on a fractional part.
    if (v.d == 1) {
        out.append(MMathObject(MExpression(MNumber(double(v.n)))));
        return true;
    }
    if (asFraction) {
        out.append(MMathObject(MExpression(MNumber(int(v.n), int(v.d), true, false))));
        return true;
    }
    out.append(MMathObject(MExpression(MNumber(double(v.n / v.d)))));
    out.append(MMathObject(CString(".")));
    qint64 r = v.n % v.d;
    qint64 rest = 1;
    const int places = terminatingDigits(v.d, &rest);
    if (rest == 1) {
        // r / d ends after places digits.
        CString digits;
        // Scales the remainder to the full number of places: 3 / 40 has 3 places, 3 * (1000 / 40)
        // = 75, padded to "075".
        digits.format("%0*lld", places, static_cast<long long>(r * (power(10, places) / v.d)));
        digits.trimTrailing('0');
        out.append(MMathObject(digits));
        return true;
    }
    // Moves the point past the digits that do not repeat. For 7 / 12 there are 2 places, e = 700,
    // and 700 / 12 = 58 gives the digits "58".
    const qint64 e = power(10, places) * r;
    if (places > 0) {
        CString digits;
        digits.format("%0*lld", places, static_cast<long long>(e / v.d));
        out.append(MMathObject(digits));
    }
    // The shift cancelled the factors 2 and 5, as repeatingDigits requires: 700 % 12 = 4, and 4 /
    // 12 reduces to 1 / 3, whose block is "3".
    Value tail = reduced(e % v.d, v.d);
    CString block;
    // By now out holds the whole part and the point, so a caller must drop its content when the
    // result is false.
    if (!repeatingDigits(tail.n, tail.d, block))
        return false;
    out.append(MMathObject(MFancyText(block, MFancyText::Overline, 12, CString("Times New Roman"), 0)));
    return true;
}

CString MFractionsDecimalsPercentsGenerator::roundedText(const Value& value, int places)
{
    const qint64 scale = power(10, places);
    // Counts in units of the last place, so one integer holds the whole result: 2 / 3 to 3 places
    // is 2000 / 3, rounded to 667 and split into 0 and 667.
    const qint64 q = proportionkit::divideRounded(value.n * scale, value.d);
    CString text;
    if (places == 0)
        text.format("%lld", static_cast<long long>(q));
    else
        text.format(
            "%lld.%0*lld", static_cast<long long>(q / scale), places, static_cast<long long>(q % scale));
    // Trimmed only behind a decimal point, otherwise "100" would shrink to "1". The zeros go
    // before the point: "1.000" becomes "1." and then "1".
    if (places > 0) {
        text.trimTrailing('0');
        text.trimTrailing('.');
    }
    return text;
}

bool MFractionsDecimalsPercentsGenerator::writeTarget(const Value& v, MMathList& out) const
{
    out.clear();
    if (m_nChangeInto == S::Fractions)
        return writeNumber(v, out, true);
    if (m_nChangeInto == S::Decimals) {
        // The accuracy is named after percents, so decimals keep two places more: a tenth of a
        // percent is 0.001 and a whole percent is 0.01.
        if (m_nAccuracy == S::RoundTenths || m_nAccuracy == S::RoundWhole) {
            out.append(MMathObject(roundedText(v, m_nAccuracy == S::RoundTenths ? 3 : 2)));
            return true;
        }
        return writeNumber(v, out, false);
    }
    // The percent number is made before rounding or writing: 2 / 3 becomes 200 / 3, which reads
    // 66.7 at tenths and 67 at whole percents.
    const Value p = times(v, 100, 1);
    if (m_nAccuracy == S::RoundTenths || m_nAccuracy == S::RoundWhole)
        out.append(MMathObject(roundedText(p, m_nAccuracy == S::RoundTenths ? 1 : 0)));
    else if (!writeNumber(p, out, m_nAccuracy == S::FractionalParts))
        return false;
    out.append(MMathObject(CString("%")));
    return true;
}

bool MFractionsDecimalsPercentsGenerator::writeSource(const Value& v, MMathList& out) const
{
    if (m_nChangeFrom == S::Fractions)
        return writeNumber(v, out, true);
    if (m_nChangeFrom == S::Decimals)
        return writeNumber(v, out, false);
    // No rounding takes place here, as roundedSource has already fitted the value to the accuracy.
    if (!writeNumber(times(v, 100, 1), out, m_nAccuracy == S::FractionalParts))
        return false;
    out.append(MMathObject(CString("%")));
    return true;
}

Value MFractionsDecimalsPercentsGenerator::randomDecimalValue(int s) const
{
    // Small values run from 0.01% to 0.99%, or from 0.101% to 0.999% with one more digit.
    if (s == 1)
        return percentChance(90) ? reduced(randomInt(1, 99), 10000) : reduced(randomInt(101, 999), 100000);
    if (s == 2) {
        if (percentChance(80)) {
            // One and two place decimals are drawn apart, so that 0.07 and 0.7 both turn up often
            // enough to practise placing the point.
            if (percentChance(25))
                return reduced(randomInt(1, 9), 100);
            if (percentChance(27))
                return reduced(randomInt(1, 9), 10);
            return reduced(randomInt(10, 99), 100);
        }
        // This range reaches below 1%, as with 3 / 1000; admitted sorts such values out when small
        // ones are switched off.
        return reduced(randomInt(1, 999), 1000);
    }
    if (s == 3)
        return percentChance(80) ? reduced(randomInt(101, 999), 100) : reduced(randomInt(1001, 9999), 1000);
    return Value {1, 1};
}

Value MFractionsDecimalsPercentsGenerator::randomSpecialValue(int s) const
{
    // Entry 0 is a filler: the index is drawn from 1 to 7.
    static const int kDenominators[8] = {0, 2, 3, 4, 5, 8, 10, 100};
    int c = 3;
    for (int draws = 0; c == 3 && draws < topickit::kMaxDraws; ++draws) {
        c = kDenominators[randomInt(1, 7)];
        // Thirds only where the answer can be exact.
        if (c == 3 && m_nAccuracy < S::RoundTenths)
            break;
    }
    qint64 n = 1;
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        // Above 100% the numerator runs from c + 1 to 10c - 1, which keeps the value strictly
        // between 1 and 10. For c = 4 that is 5 to 39.
        n = s == 3 ? randomInt(c + 1, 10 * c - 1) : randomInt(1, c - 1);
        if (coprime(n, c))
            break;
    }
    // The small size asks for the same halves and fourths of one percent, not for numbers above 1.
    return s == 1 ? reduced(n, c * 100) : reduced(n, c);
}

Value MFractionsDecimalsPercentsGenerator::randomFractionValue(int s, bool toFractions) const
{
    // Only a fraction source with a rounded answer may take arbitrary denominators. In the other
    // cases the decimal must end or repeat in a short block to be printable.
    const bool rounding = !toFractions && m_nAccuracy >= S::RoundTenths;
    const int redraw = toFractions ? 70 : 90;
    qint64 d = 1;
    qint64 n = 1;
    if (rounding) {
        if (s == 1) {
            d = percentChance(20)   ? randomInt(2, 10) * 100
                : percentChance(50) ? randomInt(11, 30) * 10
                : percentChance(50) ? randomInt(6, 20) * 20
                                    : randomInt(101, 250);
            // Keeps n / d at or below one percent: d = 250 allows 1 or 2, so at most 0.8%.
            n = randomInt(1, int(d / 100));
            return reduced(n, d);
        }
        d = percentChance(20)   ? randomInt(1, 9) * 10
            : percentChance(50) ? randomInt(1, 19) * 5
            : percentChance(50) ? randomInt(1, 3) * 25
                                : randomInt(1, 99);
        // d can be 1 here, which leaves no numerator below it; the value is then 1 itself.
        n = d == 1 ? 1 : randomInt(1, int(d - 1), true);
        Value v = reduced(n, d);
        if (s == 3)
            v = plus(v, Value {randomInt(1, 9), 1});
        return v;
    }
    if (s == 1) {
        // Either d has only the factors 2 and 5, so the decimal ends, or it is a run of nines,
        // whose block has at most four digits.
        if (percentChance(66))
            d = percentChance(45) ? power(2, randomInt(2, 4)) * 25 : power(2, randomInt(0, 4)) * 125;
        else
            d = percentChance(80) ? 999 : 9999;
        for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
            n = randomInt(1, int(d / 100));
            // Numerators sharing a factor with d are preferred: smaller denominators once reduced.
            if (!(coprime(n, d) && d / 100 > 2 && percentChance(redraw)))
                break;
        }
        return reduced(n, d);
    }
    if (percentChance(66)) {
        // Denominators made of 2 and 5 alone give decimals that end, with at most 4 places from
        // the twos and 3 from the fives.
        const int a = percentChance(50) ? randomInt(0, 4) : randomInt(0, 3);
        const int b = randomInt(0, 3, a == 0);
        d = power(2, a) * power(5, b);
    } else if (toFractions) {
        // A run of nines puts the numerator's digits straight into the block, as in 27 / 99 =
        // 0.2727..., which then reduces to 3 / 11.
        d = percentChance(30) ? 9 : percentChance(80) ? 99 : percentChance(70) ? 999 : 9999;
    } else {
        d = percentChance(20) ? 9 : percentChance(93) ? 99 : 999;
    }
    for (int draws = 0; draws < topickit::kMaxDraws; ++draws) {
        // Starts just above one percent of d, so d = 999 draws from 10 upwards. With d = 1 that
        // range is empty and n is 1.
        n = d / 100 + 1 >= d ? 1 : randomInt(int(d / 100 + 1), int(d - 1));
        // A prime d is let through at once, since no numerator below it shares a factor and
        // drawing again could not help.
        if (!(coprime(n, d) && !isPrime(int(d)) && percentChance(redraw)))
            break;
    }
    Value v = reduced(n, d);
    if (s == 3)
        v = plus(v, Value {randomInt(1, 9), 1});
    return v;
}

Value MFractionsDecimalsPercentsGenerator::randomValue() const
{
    // Size 1 is below 1%, 2 is the ordinary range and 3 is above 100%. The ordinary range stays
    // the most frequent whichever extremes are switched on.
    int s = 2;
    if (m_bSmallPercents && m_bBigPercents) {
        if (!percentChance(60))
            s = percentChance(50) ? 1 : 3;
    } else if (m_bSmallPercents) {
        s = percentChance(80) ? 2 : 1;
    } else if (m_bBigPercents) {
        s = percentChance(80) ? 2 : 3;
    }
    const bool percentsAndDecimals = (m_nChangeFrom == S::Percents && m_nChangeInto == S::Decimals)
        || (m_nChangeFrom == S::Decimals && m_nChangeInto == S::Percents);
    // No fraction is shown for this pair, so it draws plain decimals, and m_bSpecial has no effect
    // on it.
    if (percentsAndDecimals)
        return randomDecimalValue(s);
    if (m_bSpecial && percentChance(56))
        return randomSpecialValue(s);
    return randomFractionValue(s, m_nChangeFrom != S::Fractions);
}

Value MFractionsDecimalsPercentsGenerator::roundedSource(const Value& v) const
{
    // A rounded percent or decimal must itself be the asked value, or the key would belong to a
    // number the student does not see. At tenths 1 / 3 becomes 333 / 1000, shown as 33.3%. A
    // fraction source is shown exactly and needs no rounding.
    if (m_nAccuracy < S::RoundTenths || m_nChangeFrom == S::Fractions)
        return v;
    const qint64 scale = m_nAccuracy == S::RoundWhole ? 100 : 1000;
    return reduced(proportionkit::divideRounded(v.n * scale, v.d), scale);
}

bool MFractionsDecimalsPercentsGenerator::makeWrongChoice(const Value& value, MMathList& out) const
{
    Value b = value;
    // A whole number gets n = d = 0, which switches off the slips below that need a real fraction.
    const qint64 n = value.d == 1 ? 0 : value.n;
    const qint64 d = value.d == 1 ? 0 : value.d;
    CString digits;
    bool changed = false;
    bool moveThePoint = false;
    // repeatingDigits serves only as a test here and its digits are not used. It holds when n
    // divides up to nine nines, so 3 / 4 may turn into 4 / 3, while 2 / 5 may not be turned over.
    if (percentChance(20) && n > 0 && repeatingDigits(d, n, digits)) {
        b = reduced(b.d, b.n); // the reciprocal
        changed = true;
    }
    if (percentChance(20) && d > 0 && repeatingDigits(n, d, digits)) {
        b = reduced(b.d - b.n, b.d); // 1 - b, may be negative
        changed = true;
    }
    if (percentChance(30) && n != 0 && d != 0) {
        // n/d read as the decimal n.d.
        const qint64 m = d <= 9 ? 10 : d <= 99 ? 100 : d <= 999 ? 1000 : 10000;
        // Starts again from the original n and d, so an earlier slip is overwritten: 3 / 4 gives
        // 34 / 10 = 3.4, and 5 / 16 gives 516 / 100 = 5.16.
        b = reduced(n * m + d, m);
        if (m_nChangeFrom == S::Percents)
            b = times(b, 100, 1);
        // writeTarget multiplies by 100 for percents, so dividing here makes the choice read
        // "3.4%" and not "340%".
        if (m_nChangeInto == S::Percents)
            b = times(b, 1, 100);
        moveThePoint = percentChance(20);
    } else if (!changed) {
        // Nothing has changed b so far, so one slip is forced: the point moves, or some tenths or
        // hundredths are added.
        if (percentChance(60))
            moveThePoint = true;
        else
            b = plus(b, percentChance(50) ? Value {randomInt(1, 9), 10} : Value {randomInt(1, 9), 100});
    } else {
        moveThePoint = percentChance(20);
    }
    if (moveThePoint) {
        switch (randomInt(1, 4)) {
        case 1:
            b = times(b, 10, 1);
            break;
        case 2:
            b = times(b, 100, 1);
            break;
        case 3:
            b = times(b, 1, 10);
            break;
        default:
            b = times(b, 1, 100);
            break;
        }
    }
    // The complement may be negative: 3 / 7 turned over is 7 / 3, then 1 - 7 / 3 = -4 / 3, which
    // goes on as 4 / 3.
    if (b.n < 0)
        b.n = -b.n;
    // Tiny and huge slips pulled back to where a student could write them.
    if (b.n * 100 < b.d && m_nAccuracy == S::RoundWhole)
        b = Value {1, 100};
    else if (b.n * 1000 < b.d)
        b = m_nAccuracy == S::RoundTenths ? Value {1, 1000} : times(b, 50, 1);
    if (b.n > 999 * b.d)
        b = times(b, 1, 50);
    // A slip outside the sizes the teacher allowed is the point moved too far the other way.
    for (int moves = 0; moves < 6 && !admitted(b); ++moves)
        b = b.n * 100 < b.d ? times(b, 10, 1) : times(b, 1, 10);
    // The moves may run out, so the size is checked once more. Up to 2^40 the scaling by 1000 in
    // writeTarget's rounding still fits 64 bits.
    if (b.n == 0 || b.n > kLargest || b.d > kLargest || !admitted(b))
        return false;
    return writeTarget(b, out);
}

Value MFractionsDecimalsPercentsGenerator::shownValue(const Value& v) const
{
    // Fraction targets are not rounded by writeTarget, so their shown value is the value itself,
    // whatever the accuracy says.
    if (m_nAccuracy < S::RoundTenths || m_nChangeInto == S::Fractions)
        return v;
    // A tenth of a percent and a thousandth are the same step, as are a whole percent and a hundredth.
    const qint64 scale = m_nAccuracy == S::RoundWhole ? 100 : 1000;
    return reduced(proportionkit::divideRounded(v.n * scale, v.d), scale);
}

bool MFractionsDecimalsPercentsGenerator::admitted(const Value& v) const
{
    // Both the value and what its rounded text reads: 0.9996 printed "100%" is 100 % to the student.
    for (const Value& x : {v, shownValue(v)}) {
        // Exactly 1, which is 100%, already counts as big, whereas exactly 1 / 100 does not count
        // as small.
        if (!m_bBigPercents && x.n >= x.d)
            return false;
        if (!m_bSmallPercents && x.n * 100 < x.d)
            return false;
    }
    return true;
}

void MFractionsDecimalsPercentsGenerator::updateTexts()
{
    static const char* const kFrom[3] = {"Changing Percents ", "Changing Decimals ", "Changing Fractions "};
    static const char* const kInto[3] = {"to Percents", "to Decimals", "to Fractions"};
    static const char* const kDirections[3]
        = {"Write each as a percent.", "Write each as a decimal.", "Write each as a fraction."};
    // The three settings tables have one entry for each form. A form outside 0 to 2 leaves the
    // texts as they were.
    if (m_nChangeFrom < 0 || m_nChangeFrom > 2 || m_nChangeInto < 0 || m_nChangeInto > 2)
        return;
    setDescription(CString(kFrom[m_nChangeFrom]) + kInto[m_nChangeInto]);
    CString directions(kDirections[m_nChangeInto]);
    if (m_nChangeInto != S::Fractions) {
        const bool percents = m_nChangeInto == S::Percents;
        if (m_nAccuracy == S::Repeating)
            directions = directions + "  Use repeating decimals when necessary.";
        else if (m_nAccuracy == S::FractionalParts && percents)
            directions = directions + "  Write remainders as a fraction.";
        else if (m_nAccuracy == S::RoundTenths)
            directions = directions
                + (percents ? "  Round to the nearest tenth of a percent."
                            : "  Round to the thousandths place.");
        else if (m_nAccuracy == S::RoundWhole)
            directions = directions
                + (percents ? "  Round to the nearest percent." : "  Round to the hundredths place.");
    }
    setStandardDirections(directions);
}

MQuestion* MFractionsDecimalsPercentsGenerator::generateQuestion()
{
    static const char* const kInstructions[3]
        = {"Write as a percent: ", "Write as a decimal: ", "Write as a fraction: "};
    std::unique_ptr<MExpQuestion> q = newQuestion();
    updateTexts();
    q->setInstruction(kInstructions[m_nChangeInto >= 0 && m_nChangeInto <= 2 ? m_nChangeInto : 0]);

    Value value;
    MMathList problem;
    MMathList answer;
    MMathList zero;
    bool built = false;
    for (int draws = 0; draws < topickit::kMaxDraws && !built; ++draws) {
        // The rounding comes before the checks, because it can carry a value to 0 or across a size
        // limit.
        value = roundedSource(randomValue());
        // The sizes the teacher left out hold for the asked value and its key as for the choices.
        if (value.n == 0 || !admitted(value) || !writeSource(value, problem) || !writeTarget(value, answer))
            continue;
        // A value that rounds away to 0 (or 0%) asks nothing.
        writeTarget(Value {0, 1}, zero);
        // Compares texts, not values: 3 / 1000 at whole percents prints as "0%", the same as zero,
        // and is drawn again.
        built = !(answer == zero);
    }
    if (!built)
        return topickit::refuse(std::move(q));

    // The two forms are packed into one number, 20 for fractions to percents. Both lie between 0
    // and 2, so different pairs stay apart.
    q->setDuplicateKey(kKind, proportionkit::keyOf(double(value.n) / double(value.d), 100000),
        m_nChangeFrom * 10 + m_nChangeInto, m_nAccuracy, 0, 0, 0);
    q->setProblem(problem);
    q->setChoice(0, answer, true);

    // i is the next free slot and advances only when setChoice accepts. The text is written first,
    // so a half-written one from a failed writeTarget does not reach setChoice.
    int i = 1;
    MMathList wrong;
    // The percent number taken for the value, and the decimal digits taken for the percent.
    if (m_nChangeFrom == S::Percents && admitted(times(value, 100, 1))
        && writeTarget(times(value, 100, 1), wrong) && q->setChoice(i, wrong, false))
        ++i;
    if (m_nChangeInto == S::Percents) {
        Value w = times(value, 1, 100);
        // Raised to the smallest step the accuracy can show: 1 / 50 gives w = 1 / 5000, which
        // would read "0%" at tenths and becomes "0.1%".
        if (w.n * 100 < w.d && m_nAccuracy == S::RoundWhole)
            w = Value {1, 100};
        else if (w.n * 1000 < w.d && m_nAccuracy == S::RoundTenths)
            w = Value {1, 1000};
        if (admitted(w) && writeTarget(w, wrong) && q->setChoice(i, wrong, false))
            ++i;
    }
    // Four wrong choices are required. The draws are counted over all open slots together, and
    // running out refuses the whole question.
    for (int draws = 0; i < 5; ++draws) {
        if (draws >= topickit::kMaxDraws)
            return topickit::refuse(std::move(q));
        if (makeWrongChoice(value, wrong) && q->setChoice(i, wrong, false))
            ++i;
    }
    // Comes last, because the code above relies on the key being choice 0 and on the slots being
    // filled in order.
    q->scrambleChoices(true);
    return q.release();
}
