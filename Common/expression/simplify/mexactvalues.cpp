#include "expression/simplify/mexactvalues.h"
#include "expression/mtreeedits.h"
#include "expression/simplify/mworkbudget.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "values/msymbolcode.h"
#include "values/mvariablelist.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>

bool extractRootFactors(const MExpression& node, bool absoluteValues, MExpression& out)
{
    int index = 0;
    if (node.kind() != MExpression::Root || node.childCount() != 2 || !node.child(0)->toInteger(index)
        || index < 2 || index > 64)
        return false;
    const MExpression& radicand = *node.child(1);
    if (radicand.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& t = radicand.term();
    const MNumber& c = t.coefficientRef();
    if (c.isImaginary() || c.kind() == MNumber::Real || c.isUndefined() || (c.isNegative() && index % 2 == 0))
        return false;
    MNumber magnitude = c.isNegative() ? -c : c;
    MNumber outsideNumber, insideNumber;
    magnitude.extractRoot(index, outsideNumber, insideNumber);
    if (c.isNegative())
        outsideNumber = -outsideNumber;
    MTerm outside(outsideNumber);
    MTerm inside(insideNumber);
    std::vector<MExpression*> guarded;
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        const int e = v.exponent();
        if (e < 0)
            return false;
        const int out_ = e / index;
        const int in_ = e % index;
        if (in_ > 0) {
            MVariableEntry kept(v);
            kept.setExponent(in_);
            inside *= MTerm(MNumber(1), kept);
        }
        if (out_ > 0) {
            MVariableEntry taken(v);
            taken.setExponent(out_);
            // The even root of x^2 is |x|: an odd power taken out may be negative.
            if (absoluteValues && index % 2 == 0 && out_ % 2 == 1)
                guarded.push_back(new MExpression(
                    MExpression::Absolute, new MExpression(MTerm(MNumber(1), taken)), nullptr));
            else
                outside *= MTerm(MNumber(1), taken);
        }
    }
    if (outside.equalsInteger(1) && guarded.empty())
        return false;
    MExpression result(MExpression::Product, new MExpression(outside), nullptr);
    for (MExpression* g : guarded)
        result.appendChild(g);
    if (!inside.equalsInteger(1))
        result.appendChild(
            new MExpression(MExpression::Root, new MExpression(index), new MExpression(inside)));
    out = std::move(result);
    out.markRaw();
    return true;
}

namespace {

// The angle in degrees in [0, 360): c in degrees, or c·π in radians, c rational; false for anything
// else.  Whole and half degrees only: the table holds nothing finer.
bool angleInDegrees(const MExpression& arg, bool degrees, double& out)
{
    qint64 num = 0, den = 1;
    bool pi = false;
    const MExpression* top = &arg;
    if (arg.kind() == MExpression::Quotient) {
        int d = 0;
        if (!arg.child(1)->toInteger(d) || d == 0 || !arg.child(1)->term().isPlainInteger())
            return false;
        den = d;
        top = arg.child(0);
    }
    if (top->kind() != MExpression::TermLeaf)
        return false;
    const MTerm& t = top->term();
    const MNumber& c = t.coefficientRef();
    if (c.isImaginary() || c.isUndefined())
        return false;
    if (c.kind() == MNumber::Real) {
        // A decimal is an exact angle only on the half-degree grid (22.5, not 22.500001).
        const double halves = 2.0 * c.real();
        if (!std::isfinite(halves) || halves != std::floor(halves) || std::fabs(halves) > 1e15)
            return false;
        num = qint64(halves);
        den *= 2;
    } else if (c.isFractionKind()) {
        num = c.numerator();
        den *= c.denominator();
    } else {
        num = c.integer();
    }
    const MVariableList& vars = t.variables();
    if (vars.count() == 1 && vars.entryAt(0).isPlain(SymbolPi) && vars.entryAt(0).exponent() == 1)
        pi = true;
    else if (vars.count() != 0)
        return false;
    // A zero angle is zero in either unit: tan 0 is 0 in radians too.
    if (num == 0) {
        out = 0.0;
        return true;
    }
    if (pi == degrees)
        return false; // π in degrees or a bare number in radians: no table value
    if (pi)
        num *= 180;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if ((2 * num) % den != 0)
        return false;
    // In half degrees, brought into one turn.
    qint64 halves = ((2 * num) / den) % 720;
    if (halves < 0)
        halves += 720;
    out = double(halves) / 2.0;
    return true;
}

} // namespace

int exactTrigSlot(const MExpression& node)
{
    double d = 0.0;
    if (!node.isTrigKind() || node.childCount() != 1 || !angleInDegrees(*node.child(0), node.isDegrees(), d))
        return kNoExactTrigAngle;
    const int code = trigNameIndex(node.kind());
    const int halves = int(2.0 * d);
    return code >= 0 && code < 6 && halves >= 0 && halves < 720 ? code * 720 + halves : -1;
}

namespace {

std::atomic<unsigned long> keptWork {0};

} // namespace

void noteKeptWork()
{
    keptWork.fetch_add(1, std::memory_order_relaxed);
}

unsigned long keptWorkCount()
{
    return keptWork.load(std::memory_order_relaxed);
}

namespace {

// Zero before any thread starts, so no guard is needed to reach it.
std::atomic<const MExpression*> keptTrigValues[kExactTrigSlots] {};

} // namespace

const MExpression* keptExactTrigValue(int slot)
{
    return slot >= 0 && slot < kExactTrigSlots ? keptTrigValues[slot].load(std::memory_order_acquire)
                                               : nullptr;
}

void keepExactTrigValue(int slot, const MExpression& value)
{
    auto* kept = new MExpression(value);
    const MExpression* expected = nullptr;
    if (!keptTrigValues[slot].compare_exchange_strong(expected, kept, std::memory_order_acq_rel))
        delete kept;
    else
        noteKeptWork();
}

const MExpression* keptValueOfTypedAngle(const MExpression& trig, int& slot)
{
    const MExpression* angle = trig.childCount() == 1 ? trig.child(0) : nullptr;
    if (!angle || angle->kind() != MExpression::TermLeaf || angle->normalFormState() == MExpression::NormalA
        || angle->term().isNormalized() || angle->term().variables().count() != 0)
        return nullptr;
    const MNumber& c = angle->term().coefficientRef();
    if ((c.kind() != MNumber::Integer && c.kind() != MNumber::Real) || c.isImaginary())
        return nullptr;
    // A bare whole or decimal number, read here in half degrees without the general angle reader
    // (quotients, pi), which the sums' shortcuts would otherwise ask several times over for each
    // term; the slot is the one exactTrigSlot gives.
    slot = kNoExactTrigAngle;
    if (!trig.isTrigKind() || c.isUndefined())
        return nullptr;
    qint64 halves = 0;
    if (c.kind() == MNumber::Integer) {
        halves = 2 * qint64(c.integer());
    } else {
        const double h = 2.0 * c.real();
        if (!std::isfinite(h) || h != std::floor(h) || std::fabs(h) > 1e15)
            return nullptr;
        halves = qint64(h);
    }
    // A zero angle is zero in either unit; any other bare number is an angle in degrees only.
    if (halves != 0 && !trig.isDegrees())
        return nullptr;
    halves %= 720;
    if (halves < 0)
        halves += 720;
    const int code = trigNameIndex(trig.kind());
    slot = code >= 0 && code < 6 ? code * 720 + int(halves) : -1;
    return keptExactTrigValue(slot);
}

bool exactTrigValue(const MExpression& node, MExpression& out)
{
    if (!node.isTrigKind() || node.childCount() != 1)
        return false;
    double d = 0.0;
    if (!angleInDegrees(*node.child(0), node.isDegrees(), d))
        return false;
    // The same table as the values by function code: every multiple of 15 and 22.5 degrees.
    MExpression value;
    if (!exactTrigValue(trigNameIndex(node.kind()), value, d, true))
        return false;
    if (value.kind() == MExpression::Quotient && value.childCount() == 2
        && value.child(1)->equalsInteger(0)) {
        out = MExpression();
        out.clear();
        return true;
    }
    out = std::move(value);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Exact values by function code and angle in degrees

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// The tables below are written in a small part of the linear text: whole numbers, sqrt(...), the
// four signs, a leading minus and parentheses.  They are read here, below the notation that reads
// full linear text.
class TableReader
{
public:
    explicit TableReader(const char* text)
        : m_at(text)
    {
    }
    MExpression read()
    {
        MExpression e = sum();
        Q_ASSERT(*m_at == 0);
        return e;
    }

private:
    MExpression sum()
    {
        MExpression e = product();
        while (*m_at == '+' || *m_at == '-') {
            const bool minus = *m_at++ == '-';
            e = minus ? e - product() : e + product();
        }
        return e;
    }
    MExpression product()
    {
        MExpression e = factor();
        while (*m_at == '*' || *m_at == '/') {
            const bool divide = *m_at++ == '/';
            e = divide ? e / factor() : e * factor();
        }
        return e;
    }
    MExpression factor()
    {
        if (*m_at == '-') {
            ++m_at;
            return MExpression(-1) * factor();
        }
        if (*m_at == '(') {
            ++m_at;
            MExpression e = sum();
            Q_ASSERT(*m_at == ')');
            ++m_at;
            return e;
        }
        if (std::strncmp(m_at, "sqrt(", 5) == 0) {
            m_at += 5;
            const MExpression radicand = sum();
            Q_ASSERT(*m_at == ')');
            ++m_at;
            MExpression root;
            makeRoot(root, MExpression(2), radicand);
            return root;
        }
        int n = 0;
        Q_ASSERT(*m_at >= '0' && *m_at <= '9');
        while (*m_at >= '0' && *m_at <= '9')
            n = n * 10 + (*m_at++ - '0');
        return MExpression(n);
    }

    const char* m_at;
};

MExpression simplified(const char* text)
{
    MExpression e = TableReader(text).read();
    e.transform(MTransformOp::ExpandedForm);
    return e;
}

MExpression undefinedValue()
{
    MExpression e(MExpression::Quotient, new MExpression(1), new MExpression(0));
    e.markRaw();
    return e;
}

bool isCode(int code)
{
    return code >= 0 && code <= 5;
}

// Rows by code, columns by angle.
const int kTwelfths[8] = {15, 75, 105, 165, 195, 255, 285, 345};
const char* const kTwelfthValues[6][8] = {
    {"(sqrt(6)-sqrt(2))/4", "(sqrt(6)+sqrt(2))/4", "(sqrt(6)+sqrt(2))/4", "(sqrt(6)-sqrt(2))/4",
        "(sqrt(2)-sqrt(6))/4", "(-sqrt(6)-sqrt(2))/4", "(-sqrt(6)-sqrt(2))/4", "(sqrt(2)-sqrt(6))/4"},
    {"(sqrt(6)+sqrt(2))/4", "(sqrt(6)-sqrt(2))/4", "(sqrt(2)-sqrt(6))/4", "(-sqrt(6)-sqrt(2))/4",
        "(-sqrt(6)-sqrt(2))/4", "(sqrt(2)-sqrt(6))/4", "(sqrt(6)-sqrt(2))/4", "(sqrt(6)+sqrt(2))/4"},
    {"2-sqrt(3)", "2+sqrt(3)", "-2-sqrt(3)", "sqrt(3)-2", "2-sqrt(3)", "2+sqrt(3)", "-2-sqrt(3)",
        "sqrt(3)-2"},
    {"sqrt(6)+sqrt(2)", "sqrt(6)-sqrt(2)", "sqrt(6)-sqrt(2)", "sqrt(6)+sqrt(2)", "-sqrt(2)-sqrt(6)",
        "sqrt(2)-sqrt(6)", "sqrt(2)-sqrt(6)", "-sqrt(2)-sqrt(6)"},
    {"sqrt(6)-sqrt(2)", "sqrt(6)+sqrt(2)", "-sqrt(2)-sqrt(6)", "sqrt(2)-sqrt(6)", "sqrt(2)-sqrt(6)",
        "-sqrt(2)-sqrt(6)", "sqrt(6)+sqrt(2)", "sqrt(6)-sqrt(2)"},
    {"2+sqrt(3)", "2-sqrt(3)", "-2+sqrt(3)", "-2-sqrt(3)", "2+sqrt(3)", "2-sqrt(3)", "-2+sqrt(3)",
        "-2-sqrt(3)"},
};

const double kEighths[8] = {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5};
// The odd multiples of 22.5 degrees: a = sqrt(2-sqrt(2))/2, b = sqrt(2+sqrt(2))/2 and their relatives;
// each row lists the eight angles as (sign, form) pairs.
const char* const kEighthForms[6][2] = {
    {"sqrt(2-sqrt(2))/2", "sqrt(2+sqrt(2))/2"},
    {"sqrt(2-sqrt(2))/2", "sqrt(2+sqrt(2))/2"},
    {"sqrt(3-2*sqrt(2))", "sqrt(3+2*sqrt(2))"},
    {"sqrt(4-2*sqrt(2))", "sqrt(4+2*sqrt(2))"},
    {"sqrt(4-2*sqrt(2))", "sqrt(4+2*sqrt(2))"},
    {"sqrt(3-2*sqrt(2))", "sqrt(3+2*sqrt(2))"},
};
// Signed index into the row's two forms: +1 the first, +2 the second, negative for minus that form.
const int kEighthPick[6][8] = {
    {1, 2, 2, 1, -1, -2, -2, -1},
    {2, 1, -1, -2, -2, -1, 1, 2},
    {1, 2, -2, -1, 1, 2, -2, -1},
    {2, 1, 1, 2, -2, -1, -1, -2},
    {1, 2, -2, -1, -1, -2, 2, 1},
    {2, 1, -1, -2, 2, 1, -1, -2},
};

struct InverseRow
{
    const char* value;
    double angle;
};

const InverseRow kInverseSin[] = {{"0", 0}, {"1/2", 30}, {"sqrt(2)/2", 45}, {"sqrt(3)/2", 60}, {"1", 90},
    {"-1/2", -30}, {"-sqrt(2)/2", -45}, {"-sqrt(3)/2", -60}, {"-1", -90}};
const InverseRow kInverseCos[] = {{"1", 0}, {"sqrt(3)/2", 30}, {"sqrt(2)/2", 45}, {"1/2", 60}, {"0", 90},
    {"-1/2", 120}, {"-sqrt(2)/2", 135}, {"-sqrt(3)/2", 150}, {"-1", 180}};
const InverseRow kInverseTan[] = {{"-sqrt(3)", -60}, {"-1", -45}, {"-sqrt(3)/3", -30}, {"0", 0},
    {"sqrt(3)/3", 30}, {"1", 45}, {"sqrt(3)", 60}};
const InverseRow kInverseCsc[] = {{"2", 30}, {"sqrt(2)", 45}, {"(2*sqrt(3))/3", 60}, {"1", 90}, {"-2", -30},
    {"-sqrt(2)", -45}, {"(-2*sqrt(3))/3", -60}, {"-1", -90}};
const InverseRow kInverseSec[] = {{"1", 0}, {"(2*sqrt(3))/3", 30}, {"sqrt(2)", 45}, {"2", 60}, {"-2", 120},
    {"-sqrt(2)", 135}, {"(-2*sqrt(3))/3", 150}, {"-1", 180}};
const InverseRow kInverseCot[] = {{"sqrt(3)", 30}, {"1", 45}, {"sqrt(3)/3", 60}, {"0", 90},
    {"-sqrt(3)/3", 120}, {"-1", 135}, {"-sqrt(3)", 150}};

template <size_t N> bool lookUp(const InverseRow (&rows)[N], const MExpression& value, double& out)
{
    for (const InverseRow& row : rows) {
        if (TableReader(row.value).read() == value) {
            out = row.angle;
            return true;
        }
    }
    return false;
}

bool startCode(int code, bool* badCode)
{
    if (badCode)
        *badCode = !isCode(code);
    return isCode(code);
}

} // namespace

double referenceAngle(double degrees)
{
    const double a = normalizeDegrees(degrees);
    if (a <= 90)
        return a;
    if (a < 270)
        return std::fabs(a - 180);
    return 360 - a;
}

int quadrantOf(double degrees)
{
    const double a = normalizeDegrees(degrees);
    return a <= 90 ? 1 : a <= 180 ? 2 : a <= 270 ? 3 : 4;
}

bool exactTrigPiOver12(int code, double degrees, MExpression& out)
{
    if (!isCode(code) || !std::isfinite(degrees) || !approxEqual(degrees, std::round(degrees), 400))
        return false;
    const int u = roundToInt(normalizeDegrees(std::round(degrees)));
    for (int i = 0; i < 8; ++i) {
        if (kTwelfths[i] == u) {
            out = simplified(kTwelfthValues[code][i]);
            return true;
        }
    }
    return false;
}

bool exactTrigPiOver8(int code, double degrees, MExpression& out)
{
    if (!isCode(code) || !std::isfinite(degrees))
        return false;
    const double a = normalizeDegrees(degrees);
    const double steps = a - 22.5;
    // Exactly on the grid: 22.500001 is a measured angle, not an eighth of a half turn.
    if (steps != std::floor(steps) || std::fmod(steps, 45.0) != 0.0)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (!approxEqual(a, kEighths[i], 4))
            continue;
        const int pick = kEighthPick[code][i];
        const char* form = kEighthForms[code][std::abs(pick) - 1];
        MExpression value = TableReader(form).read();
        if (pick < 0)
            value = MExpression(-1) * value;
        value.transform(MTransformOp::ExpandedForm);
        out = std::move(value);
        return true;
    }
    return false;
}

namespace {

bool computeExactTrigValue(int code, MExpression& out, double d);

// The table's values by code and angle in half degrees of one turn, each built and simplified once
// and then only copied: rebuilding a quotient of roots and simplifying it costs a thousand times
// the copy.  A slot, once set, is never changed or freed, so readers need no lock.
class TrigValueCache
{
public:
    // The slot of an angle exactly on the half-degree grid; -1 off it (a radian angle converted to
    // degrees is only near it, and the table treats near and exact angles apart).
    static int slotOf(double degrees)
    {
        const double halves = 2.0 * degrees;
        if (!(std::fabs(halves) < 1e15) || halves != std::floor(halves))
            return -1;
        const int h = int(2.0 * normalizeDegrees(degrees));
        return h >= 0 && h < kHalves ? h : -1;
    }
    bool lookUp(int code, double degrees, MExpression& out)
    {
        const int slot = slotOf(degrees);
        if (slot < 0)
            return computeExactTrigValue(code, out, degrees);
        std::atomic<const MExpression*>& cell = m_cells[code][slot];
        if (const MExpression* known = cell.load(std::memory_order_acquire)) {
            out = *known;
            return true;
        }
        MExpression value;
        if (!computeExactTrigValue(code, value, degrees))
            return false;
        // A value built after the work budget ran out may be the refusal, not the value.
        if (value.kind() != MExpression::Illegal && MWorkBudget::spend(0)) {
            auto* kept = new MExpression(value);
            const MExpression* expected = nullptr;
            if (!cell.compare_exchange_strong(expected, kept, std::memory_order_acq_rel))
                delete kept;
            else
                noteKeptWork();
        }
        out = std::move(value);
        return true;
    }

private:
    static constexpr int kHalves = 720;
    std::atomic<const MExpression*> m_cells[6][kHalves] {};
};

} // namespace

bool exactTrigValue(int code, MExpression& out, double angle, bool inDegrees)
{
    if (!isCode(code) || !std::isfinite(angle))
        return false;
    static TrigValueCache cache;
    return cache.lookUp(code, inDegrees ? angle : angle * kRadiansToDegrees, out);
}

namespace {

bool computeExactTrigValue(int code, MExpression& out, double d)
{
    if (exactTrigPiOver12(code, d, out) || exactTrigPiOver8(code, d, out))
        return true;
    double a = normalizeDegrees(d);
    if (withinTolerance(a, 360.0, 1e-12))
        a = 0.0;
    static const char* const kQuadrantal[4][6] = {
        {"0", "1", "0", "", "1", ""},
        {"1", "0", "", "1", "", "0"},
        {"0", "-1", "0", "", "-1", ""},
        {"-1", "0", "", "-1", "", "0"},
    };
    for (int q = 0; q < 4; ++q) {
        if (withinTolerance(a, 90.0 * q, 1e-12)) {
            const char* text = kQuadrantal[q][code];
            out = *text ? simplified(text) : undefinedValue();
            return true;
        }
    }
    MExpression value;
    if (code >= 3) {
        MExpression v;
        if (!exactTrigValue(code - 3, v, a, true))
            return false;
        if (v.equalsInteger(0)) {
            out = undefinedValue();
            return true;
        }
        value = MExpression(1) / v;
    } else if (code == 2) {
        MExpression s, c;
        if (!exactTrigValue(0, s, a, true) || !exactTrigValue(1, c, a, true))
            return false;
        value = s / c;
    } else {
        const double r = referenceAngle(a);
        // The value is sqrt(radicand)/2, 1/2 for radicand 1.
        int radicand = 0;
        if (withinTolerance(r, 30.0, 1e-12))
            radicand = code == 0 ? 1 : 3;
        else if (withinTolerance(r, 45.0, 1e-12))
            radicand = 2;
        else if (withinTolerance(r, 60.0, 1e-12))
            radicand = code == 0 ? 3 : 1;
        if (radicand == 0)
            return false;
        MExpression numerator(1);
        if (radicand > 1)
            makeRoot(numerator, MExpression(2), MExpression(radicand));
        value = numerator / MExpression(2);
        const int q = quadrantOf(a);
        if ((code == 0 && q >= 3) || (code == 1 && (q == 2 || q == 3)))
            value = MExpression(-1) * value;
    }
    value.transform(MTransformOp::ExpandedForm);
    out = std::move(value);
    return true;
}

} // namespace

bool exactInverseTrig(int code, double& out, const MExpression& value, bool* badCode)
{
    if (!startCode(code, badCode))
        return false;
    switch (code) {
    case 0:
        return lookUp(kInverseSin, value, out);
    case 1:
        return lookUp(kInverseCos, value, out);
    case 2:
        return lookUp(kInverseTan, value, out);
    case 3:
        return lookUp(kInverseCsc, value, out);
    case 4:
        return lookUp(kInverseSec, value, out);
    default:
        return lookUp(kInverseCot, value, out);
    }
}

bool inverseTrigDegrees(int code, double& out, double x, bool* badCode)
{
    if (!startCode(code, badCode) || !std::isfinite(x))
        return false;
    double r = 0.0;
    switch (code) {
    case 0:
    case 1:
        if (x < -1.0 || x > 1.0)
            return false;
        r = code == 0 ? std::asin(x) : std::acos(x);
        break;
    case 2:
        r = std::atan(x);
        break;
    case 3:
    case 4:
        if (std::fabs(x) < 1.0)
            return false;
        r = code == 3 ? std::asin(1.0 / x) : std::acos(1.0 / x);
        break;
    default:
        if (approxEqual(x, 0.0, 4))
            return false;
        r = std::atan(1.0 / x);
        break;
    }
    out = r * kRadiansToDegrees;
    return true;
}

bool inverseTrigDegreesOf(int code, double& out, MExpression value, bool* badCode)
{
    if (!startCode(code, badCode))
        return false;
    double x = 0.0;
    if (!value.evaluate(x)) {
        if (badCode)
            *badCode = true;
        return false;
    }
    return inverseTrigDegrees(code, out, x, badCode);
}

MExpression degreesAsPiMultiple(double degrees)
{
    const MExpression pi(MTerm(static_cast<int>(SymbolPi), 1, 1));
    MExpression n
        = std::isfinite(degrees) && approxEqual(degrees, std::round(degrees), 400) && std::fabs(degrees) < 2e9
        ? MExpression(roundToInt(degrees))
        : MExpression(MNumber(degrees));
    MExpression value = pi * n / MExpression(180);
    value.transform(MTransformOp::ExpandedForm);
    return value;
}

// ---------------------------------------------------------------------------------------------
// Exact logarithms

namespace {

// A positive rational number times powers of pi and e (a leaf or a quotient of two), as exponents by
// prime (positive keys) and by constant (the negated symbol code); false for anything else.
bool constantPowers(const MExpression& e, std::map<qint64, qint64>& out)
{
    if (e.kind() == MExpression::Quotient && e.childCount() == 2) {
        std::map<qint64, qint64> below;
        if (!constantPowers(*e.child(0), out) || !constantPowers(*e.child(1), below))
            return false;
        for (const auto& [key, exponent] : below)
            out[key] -= exponent;
        for (auto it = out.begin(); it != out.end();)
            it = it->second == 0 ? out.erase(it) : std::next(it);
        return true;
    }
    if (e.kind() != MExpression::TermLeaf)
        return false;
    const MTerm& t = e.term();
    const MNumber& c = t.coefficientRef();
    if (c.isUndefined() || c.isImaginary() || c.kind() == MNumber::Real || c.isNegative() || c.isZero())
        return false;
    // A letter (the x of log(10, 1000x)) is told before the coefficient is factored.
    const MVariableList& vars = t.variables();
    for (int i = 0; i < vars.count(); ++i)
        if (!vars.entryAt(i).isPlain(SymbolPi) && !vars.entryAt(i).isPlain('e'))
            return false;
    const auto addPrimes = [&out](qint64 n, int sign) {
        for (qint64 p = 2; p * p <= n; ++p) {
            while (n % p == 0) {
                out[p] += sign;
                n /= p;
            }
        }
        if (n > 1)
            out[n] += sign;
    };
    if (c.isFractionKind()) {
        addPrimes(std::llabs(qint64(c.numerator())), 1);
        addPrimes(std::llabs(qint64(c.denominator())), -1);
    } else {
        addPrimes(qint64(c.integer()), 1);
    }
    for (int i = 0; i < vars.count(); ++i) {
        const MVariableEntry& v = vars.entryAt(i);
        out[-qint64(static_cast<unsigned char>(v.symbol()))] += v.exponent();
    }
    for (auto it = out.begin(); it != out.end();)
        it = it->second == 0 ? out.erase(it) : std::next(it);
    return true;
}

} // namespace

bool exactLogarithm(const MExpression& node, MExpression& out)
{
    if (node.kind() != MExpression::Log || node.childCount() != 2)
        return false;
    std::map<qint64, qint64> base, argument;
    // The argument first: it is the part that holds a letter, if either does.
    if (!constantPowers(*node.child(1), argument) || !constantPowers(*node.child(0), base) || base.empty())
        return false;
    // argument = base^(p/q): the exponents in the ratio of the first of the base's.
    const qint64 b0 = base.begin()->second;
    const auto found = argument.find(base.begin()->first);
    const qint64 a0 = found == argument.end() ? 0 : found->second;
    const qint64 g = std::gcd(a0, b0);
    qint64 p = a0 / g, q = b0 / g;
    if (q < 0) {
        p = -p;
        q = -q;
    }
    for (const auto& [key, exponent] : base) {
        const auto at = argument.find(key);
        if ((at == argument.end() ? 0 : at->second) * q != exponent * p)
            return false;
    }
    for (const auto& [key, exponent] : argument) {
        if (base.find(key) == base.end())
            return false;
    }
    if (p < INT_MIN || p > INT_MAX || q > INT_MAX)
        return false;
    out = q == 1 ? MExpression(int(p)) : MExpression(MNumber(int(p), int(q), false, false));
    return true;
}
