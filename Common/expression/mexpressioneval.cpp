// Numeric value, largest number and hash of a tree. Each is a bottom-up pass with its own stack of
// pending nodes and a stack of the children's results, so no tree depth reaches the call stack.
#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mequalityshortcuts.h"

#include "foundation/numbers/mnumeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;
const double kHalfPi = 1.5707963267948966;

// approxEqual(x, 0.0, 4.0) without the call: its relative tolerance, a few units in the last place
// of x itself, never admits a nonzero x, so only its floor of 1e-13 remains.
inline bool aboutZero(double x)
{
    return std::fabs(x) < 1e-13;
}

bool nearInteger(double x)
{
    return isNearInteger(x, 400.0);
}

// A double that holds a whole number an int holds: every test of nearness above takes it as it is.
bool exactInt(double x)
{
    return std::fabs(x) <= 2147483647.0 && double(int(x)) == x;
}

// Visits the nodes of root bottom-up: combine(node, first child result, child count, out) sees the
// results of the node's children, in order, and gives the node's. Stops at the first false.
template <class Result, class Combine> bool bottomUp(const MExpression& root, Combine combine, Result& out)
{
    struct Frame
    {
        const MExpression* node;
        int next;
    };
    // A leaf needs no stacks; small trees fit the first blocks without growing them.
    if (root.childCount() == 0) {
        Result r {};
        if (!combine(root, static_cast<const Result*>(nullptr), 0, r))
            return false;
        out = r;
        return true;
    }
    treewalk::SmallStack<Frame, 16> frames;
    frames.push_back({&root, 0});
    treewalk::SmallStack<Result, 16> results;
    while (!frames.empty()) {
        Frame& f = frames.back();
        if (f.next < f.node->childCount()) {
            const MExpression* c = f.node->child(f.next++);
            frames.push_back({c, 0});
            continue;
        }
        const int n = f.node->childCount();
        Result r {};
        const Result* first = results.data() + results.size() - static_cast<size_t>(n);
        if (!combine(*f.node, first, n, r))
            return false;
        results.resize(results.size() - static_cast<size_t>(n));
        results.push_back(r);
        frames.pop_back();
    }
    out = results.back();
    return true;
}

bool powerRule(double b, double p, double& out)
{
    if (aboutZero(b) && aboutZero(p))
        return false;
    if (approxEqual(p, 1.0, 4.0)) {
        out = b;
        return true;
    }
    if (p < 0) {
        if (aboutZero(b))
            return false;
        b = 1.0 / b;
        p = -p;
    }
    // A whole power is no root: its fraction would have the denominator 1.
    if (b < 0 && !exactInt(p)) {
        int num = 0;
        int den = 0;
        // Odd roots of negative numbers are real.
        if (toFraction(p, num, den) && den % 2 != 0 && den >= 3 && den <= 99) {
            out = std::pow(-std::pow(-b, 1.0 / den), num);
            return true;
        }
    }
    out = std::pow(b, p);
    return true;
}

// x, hidden from the optimiser: the tables below must hold the library's own results, which the
// compiler would otherwise fold in at its own rounding (it does, even through volatile copies).
inline double opaque(double x)
{
    asm volatile("" : "+m"(x));
    return x;
}

// std::pow(r, 1.0 / n) for a whole radicand up to 100 under a square or a cube root, the roots of
// most exact values: read from a table made once by the very same call.
double rootPower(double r, double n)
{
    constexpr int kLargest = 100;
    if ((n == 2.0 || n == 3.0) && r >= 0.0 && r <= kLargest && double(int(r)) == r) {
        static const std::array<std::array<double, kLargest + 1>, 2> table = [] {
            std::array<std::array<double, kLargest + 1>, 2> t {};
            for (int i = 0; i <= kLargest; ++i) {
                t[0][size_t(i)] = std::pow(opaque(double(i)), opaque(1.0 / 2.0));
                t[1][size_t(i)] = std::pow(opaque(double(i)), opaque(1.0 / 3.0));
            }
            return t;
        }();
        return table[n == 3.0 ? 1 : 0][size_t(int(r))];
    }
    return std::pow(r, 1.0 / n);
}

bool rootRule(double n, double r, double& out)
{
    const int k = exactInt(n) ? int(n) : nearInteger(n) ? roundToInt(n) : 0;
    if (aboutZero(n) || n < 0)
        return false;
    const bool odd = k % 2 != 0;
    if (r < 0 && !odd)
        return false;
    out = odd && r < 0 ? -rootPower(-r, n) : rootPower(r, n);
    return true;
}

// The sine, cosine and tangent of a degree angle a multiple of 7.5 from 0 to 720, the angles of the
// exact values, as the calls below give them, made once by the same calls; null for another angle.
struct DegreeValues
{
    double sine, cosine, tangent;
};

const DegreeValues* tabledDegrees(double x)
{
    constexpr int kSteps = 96;
    if (!(x >= 0.0 && x <= 7.5 * kSteps) || std::signbit(x))
        return nullptr;
    const int k = int(x / 7.5);
    if (double(k) * 7.5 != x)
        return nullptr;
    static const std::array<DegreeValues, kSteps + 1> table = [] {
        std::array<DegreeValues, kSteps + 1> t {};
        for (int i = 0; i <= kSteps; ++i) {
            // The angle of trigRule; hidden for each call, which can then be neither folded nor
            // joined into one.
            const double a = (double(i) * 7.5) * (kPi / 180.0);
            t[size_t(i)] = {std::sin(opaque(a)), std::cos(opaque(a)), std::tan(opaque(a))};
        }
        return t;
    }();
    return &table[size_t(k)];
}

bool trigRule(int kind, bool degrees, double x, double& out)
{
    const double toRadians = degrees ? kPi / 180.0 : 1.0;
    const double fromRadians = degrees ? 180.0 / kPi : 1.0;
    const double a = x * toRadians;
    // The same formulas below, on the table's values.
    const DegreeValues* d
        = degrees && kind >= MExpression::Sin && kind <= MExpression::Cot ? tabledDegrees(x) : nullptr;
    if (d) {
        switch (kind) {
        case MExpression::Sin:
            out = d->sine;
            return true;
        case MExpression::Cos:
            out = d->cosine;
            return true;
        case MExpression::Tan:
            if (aboutZero(d->cosine))
                return false;
            out = d->tangent;
            return true;
        case MExpression::Sec:
            if (aboutZero(d->cosine))
                return false;
            out = 1.0 / d->cosine;
            return true;
        case MExpression::Csc:
            if (aboutZero(d->sine))
                return false;
            out = 1.0 / d->sine;
            return true;
        default:
            if (aboutZero(d->sine))
                return false;
            out = d->cosine / d->sine;
            return true;
        }
    }
    switch (kind) {
    case MExpression::Sin:
        out = std::sin(a);
        return true;
    case MExpression::Cos:
        out = std::cos(a);
        return true;
    // Each function once: the same call gives the same value.
    case MExpression::Tan:
        if (aboutZero(std::cos(a)))
            return false;
        out = std::tan(a);
        return true;
    case MExpression::Sec: {
        const double c = std::cos(a);
        if (aboutZero(c))
            return false;
        out = 1.0 / c;
        return true;
    }
    case MExpression::Csc: {
        const double s = std::sin(a);
        if (aboutZero(s))
            return false;
        out = 1.0 / s;
        return true;
    }
    case MExpression::Cot: {
        const double s = std::sin(a);
        if (aboutZero(s))
            return false;
        out = std::cos(a) / s;
        return true;
    }
    case MExpression::ArcSin:
    case MExpression::ArcCos:
        if (x > 1 || x < -1)
            return false;
        out = (kind == MExpression::ArcSin ? std::asin(x) : std::acos(x)) * fromRadians;
        return true;
    case MExpression::ArcTan:
        out = std::atan(x) * fromRadians;
        return true;
    case MExpression::ArcSec:
    case MExpression::ArcCsc:
        if (x > -1 && x < 1)
            return false;
        out = (kind == MExpression::ArcSec ? std::acos(1.0 / x) : std::asin(1.0 / x)) * fromRadians;
        return true;
    case MExpression::ArcCot:
        out = degrees ? 90.0 - std::atan(x) * fromRadians : kHalfPi - std::atan(x);
        return true;
    default:
        return false;
    }
}

// Left to right, so that both walks give the same doubles.
inline double sumOf(const double* v, int n)
{
    double out = 0.0;
    for (int i = 0; i < n; ++i)
        out += v[i];
    return out;
}

inline double productOf(const double* v, int n)
{
    double out = 1.0;
    for (int i = 0; i < n; ++i)
        out *= v[i];
    return out;
}

bool evaluateNode(const MExpression& e, const double* v, int n, char letter, double value, double& out)
{
    const int kind = e.kind();
    const int arity = MExpression::storedArity(kind);
    if (arity > 0 && n != arity)
        return false;
    switch (kind) {
    case MExpression::Sum:
        out = sumOf(v, n);
        break;
    case MExpression::Product:
        out = productOf(v, n);
        break;
    case MExpression::Quotient:
        if (aboutZero(v[1]))
            return false;
        out = v[0] / v[1];
        break;
    case MExpression::Power:
        if (!powerRule(v[0], v[1], out))
            return false;
        break;
    case MExpression::TermLeaf: {
        // A normalised number, the most common leaf of a finished form, is its coefficient's value,
        // as the term's own evaluation would find it.
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        if (t.isNormalized() && t.variables().count() == 0 && !c.isImaginary() && !c.isUndefined())
            out = c.value();
        else if (!t.evaluate(out, letter, value))
            return false;
        break;
    }
    case MExpression::Absolute:
        out = std::fabs(v[0]);
        break;
    case MExpression::Root:
        if (!rootRule(v[0], v[1], out))
            return false;
        break;
    case MExpression::Log:
        if (v[0] <= 0 || approxEqual(v[0], 1.0, 4.0) || v[1] <= 0)
            return false;
        out = std::log(v[1]) / std::log(v[0]);
        break;
    case MExpression::GreatestInteger:
        out = nearInteger(v[0]) ? v[0] : std::floor(v[0]);
        break;
    case MExpression::Evaluation: {
        const MAttachedObject* object = e.attachedObject();
        if (!object || !object->evaluate(out, letter, value))
            return false;
        break;
    }
    case MExpression::Factorial:
        if (!nearInteger(v[0]))
            return false;
        out = factorial(roundToInt(v[0]));
        if (out < 1)
            return false;
        break;
    case MExpression::Permutations:
    case MExpression::Combinations: {
        if (!nearInteger(v[0]) || !nearInteger(v[1]))
            return false;
        const int nn = roundToInt(v[0]);
        const int k = roundToInt(v[1]);
        if (kind == MExpression::Permutations)
            out = permutationCount(nn, k);
        else
            out = nn <= 0 ? 0 : binomial(nn, k);
        if (out < 1)
            return false;
        break;
    }
    default:
        if (!e.isTrigKind(kind) && MExpression::inverseTrigKind(kind) == 0)
            return false;
        if (!trigRule(kind, e.angleUnit() == MExpression::Degrees, v[0], out))
            return false;
        break;
    }
    // A NaN or an infinity is no value.
    return std::isfinite(out);
}

// The nodes most trees are made of, numbers without letters, sums, products, quotients, powers,
// roots and trigonometric functions, valued as evaluateNode values them but without its dispatch: 1 a
// value, 0 none, -1 another node.
inline int evaluateCommonNode(const MExpression& e, const double* v, int n, double& out)
{
    switch (e.kind()) {
    case MExpression::TermLeaf: {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        // A raw whole number is read as the term's own evaluation reads it.
        if (t.variables().count() != 0 || c.isImaginary() || c.isUndefined()
            || !(t.isNormalized() || c.kind() == MNumber::Integer))
            return -1;
        out = c.value();
        break;
    }
    case MExpression::Sum:
        out = sumOf(v, n);
        break;
    case MExpression::Product:
        out = productOf(v, n);
        break;
    // The two-child nodes of exact values, with evaluateNode's own rules.
    case MExpression::Quotient:
        if (n != 2 || aboutZero(v[1]))
            return 0;
        out = v[0] / v[1];
        break;
    case MExpression::Power:
        if (n != 2 || !powerRule(v[0], v[1], out))
            return 0;
        break;
    case MExpression::Root:
        if (n != 2 || !rootRule(v[0], v[1], out))
            return 0;
        break;
    case MExpression::Sin:
    case MExpression::Cos:
    case MExpression::Tan:
    case MExpression::Sec:
    case MExpression::Csc:
    case MExpression::Cot:
        if (n != 1 || !trigRule(e.kind(), e.angleUnit() == MExpression::Degrees, v[0], out))
            return 0;
        break;
    default:
        return -1;
    }
    return std::isfinite(out) ? 1 : 0;
}

// Node kinds that never have a value, whatever their children: no need to walk them.
bool neverEvaluates(int kind)
{
    switch (kind) {
    case MExpression::Illegal:
    case MExpression::Matrix:
    case MExpression::Summation:
    case MExpression::Limit:
    case MExpression::Composition:
    case MExpression::PrimeNotation:
    case MExpression::LeibnizNotation:
    case MExpression::Integral:
    case MExpression::VectorVariable:
    case MExpression::Vector2D:
    case MExpression::Vector3D:
    case MExpression::Norm: // read through the vector's length expression first
        return true;
    default:
        return !MExpression::isValidKind(kind);
    }
}

// Small trees are walked by recursion, which spares the stacks' bookkeeping on every node; the
// operations are the walk's, in its order, so the values are the same to the bit.
constexpr int kRecursionDepth = 24;
constexpr int kRecursionWidth = 16;

// 1 for a value, 0 for none, -1 for a tree too deep or too wide to be walked this way.
int evaluateSmall(const MExpression& e, char letter, double value, int depth, double& out)
{
    if (neverEvaluates(e.kind()))
        return 0;
    const int n = e.childCount();
    if (n > kRecursionWidth || depth > kRecursionDepth)
        return -1;
    double v[kRecursionWidth];
    for (int i = 0; i < n; ++i) {
        const int found = evaluateSmall(*e.child(i), letter, value, depth + 1, v[i]);
        if (found != 1)
            return found;
    }
    double r = 0.0;
    const int common = evaluateCommonNode(e, v, n, r);
    if (common == 0 || (common < 0 && !evaluateNode(e, v, n, letter, value, r)))
        return 0;
    out = r;
    return 1;
}

} // namespace

namespace {

// Every norm of a vector node in e becomes the vector's length expression; false when there is none.
bool replaceVectorNorms(MExpression& e)
{
    bool replaced = false;
    std::vector<MExpression*> stack {&e};
    while (!stack.empty()) {
        MExpression* n = stack.back();
        stack.pop_back();
        const MExpression* arg = n->kind() == MExpression::Norm ? n->child(0) : nullptr;
        const bool isVector
            = arg && (arg->kind() == MExpression::Vector2D || arg->kind() == MExpression::Vector3D);
        MExpression length;
        if (isVector && arg->attachedObject() && arg->attachedObject()->lengthExpression(length)) {
            n->takeOver(length);
            replaced = true;
        }
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    return replaced;
}

} // namespace

bool MExpression::evaluate(double& out, char letter, double value) const
{
    // A norm never evaluates, so a tree that does holds none: norms are looked for only after a
    // failure, which spares the walk on every value found.
    double result = 0.0;
    const int found = evaluateSmall(*this, letter, value, 0, result);
    if (found == 1) {
        out = result;
        return true;
    }
    auto combine = [letter, value](const MExpression& e, const double* v, int n, double& r) {
        return !neverEvaluates(e.kind()) && evaluateNode(e, v, n, letter, value, r);
    };
    if (found < 0 && bottomUp(*this, combine, result)) {
        out = result;
        return true;
    }
    if (hasNodeOfKind(Norm)) {
        MExpression copy(*this);
        if (replaceVectorNorms(copy))
            return copy.evaluate(out, letter, value);
    }
    return false;
}

namespace {

// The leaf case of realConstantSmall, apart so that a node reads its leaf children without a call.
inline int realConstantLeaf(const MExpression& e, double& out)
{
    const MTerm& t = e.term();
    const MNumber& c = t.coefficientRef();
    // Most leaves hold no letter and nothing imaginary: real without normalising, and most of
    // those are read as evaluateNode reads them.
    if (t.variables().count() == 0 && !c.isImaginary()) {
        // A whole number is its own value, finite, as MNumber::value gives it.
        if (c.kind() == MNumber::Integer) {
            out = double(c.integer());
            return 1;
        }
        if (!c.isUndefined() && t.isNormalized()) {
            out = c.value();
            return std::isfinite(out) ? 1 : -1;
        }
        // A typed decimal (112.5 in degrees), valued as MTerm::evaluate values its normalised copy:
        // zero when about zero, the whole number it truncates to when within a few units in the
        // last place of it, else itself; without the copy and its calls.
        if (c.kind() == MNumber::Real) {
            const double x = c.value();
            if (!std::isfinite(x))
                return -1;
            if (aboutZero(x)) {
                out = 0.0;
                return 1;
            }
            if (x > -2147483648.0 && x < 2147483648.0 && approxEqual(double(int(x)), x, 4)) {
                out = double(int(x));
                return 1;
            }
            out = x;
            return 1;
        }
    } else if (t.variables().count() == 1 && c.kind() == MNumber::Integer && c.integer() != 0
        && !c.isImaginary()) {
        // A nonzero whole number times one letter, the first leaf of most trees with letters: no
        // real number when normalised (pi and e count as letters), or when raw and plain, to a
        // power other than 0 and not i, which normalising keeps; isRealNumberTerm's answer without
        // the call.
        const MVariableEntry& v = t.variables().entryAt(0);
        if (t.isNormalized() || (!v.hasSubscript() && v.exponent() != 0 && v.symbol() != 'i'))
            return 0;
        if (!isRealNumberTerm(t))
            return 0;
    } else if (!isRealNumberTerm(t)) {
        return 0;
    }
    double r = 0.0;
    if (!evaluateNode(e, nullptr, 0, 0, 0.0, r))
        return -1;
    out = r;
    return 1;
}

int realConstantSmall(const MExpression& e, int depth, double& out);

// One child's value: a leaf read in place, anything else by the recursion.
inline int realConstantChild(const MExpression& c, int depth, double& out)
{
    if (c.kind() == MExpression::TermLeaf && c.childCount() == 0 && depth <= kRecursionDepth)
        return realConstantLeaf(c, out);
    return realConstantSmall(c, depth, out);
}

// evaluateSmall with holdsOnlyRealNumbers' test of each leaf on the way: the same calls in the same
// order, so a value found is evaluate's own.
int realConstantSmall(const MExpression& e, int depth, double& out)
{
    const int kind = e.kind();
    if (neverEvaluates(kind))
        return -1;
    if (kind == MExpression::TermLeaf && e.childCount() == 0 && depth <= kRecursionDepth)
        return realConstantLeaf(e, out);
    const int n = e.childCount();
    if (n > kRecursionWidth || depth > kRecursionDepth)
        return -1;
    double v[kRecursionWidth];
    for (int i = 0; i < n; ++i) {
        const int found = realConstantChild(*e.child(i), depth + 1, v[i]);
        if (found != 1)
            return found;
    }
    double r = 0.0;
    const int common = evaluateCommonNode(e, v, n, r);
    if (common == 0 || (common < 0 && !evaluateNode(e, v, n, 0, 0.0, r)))
        return -1;
    out = r;
    return 1;
}

} // namespace

int realConstantValue(const MExpression& e, double& out)
{
    double r = 0.0;
    const int found = realConstantSmall(e, 0, r);
    if (found == 1)
        out = r;
    return found;
}

bool MExpression::largestNumber(double& out) const
{
    std::vector<const MExpression*> stack {this};
    bool any = false;
    double most = 0.0;
    while (!stack.empty()) {
        const MExpression* n = stack.back();
        stack.pop_back();
        if (n->m_kind == TermLeaf || isAttachedKind(n->m_kind)) {
            const MAttachedObject* object = n->attachedObject();
            double v = 0.0;
            if (n->m_kind == TermLeaf ? !n->m_term.largestNumber(v) : !object || !object->largestNumber(v))
                return false;
            if (!any || v > most)
                most = v;
            any = true;
            continue;
        }
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
    if (any)
        out = most;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Hash

namespace {

const quint32 kIllegalHash = 0xF0F0F0F0u;
const quint32 kPrimes[57] = {17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 97, 101, 103,
    107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223,
    227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281, 283, 293, 307, 311};

quint32 primeCube(int kind)
{
    const int i = kind - 10;
    const quint32 p = i >= 0 && i < 57 ? kPrimes[i] : 1u;
    return p * p * p;
}

// The node as it would be after flattening: its kind, its h before the prime, and for a sum or
// product the number of its children.
struct FlatHash
{
    int kind;
    quint32 h;
    int count;
};

quint32 fullHash(const FlatHash& f)
{
    return f.kind == MExpression::Illegal ? kIllegalHash : primeCube(f.kind) * f.h;
}

bool hashNode(const MExpression& e, const FlatHash* c, int n, FlatHash& out)
{
    const int kind = e.kind();
    switch (kind) {
    case MExpression::Illegal:
        out = {kind, 0, 0};
        return true;
    case MExpression::TermLeaf:
        out = {kind, e.term().hash(), 0};
        return true;
    case MExpression::Matrix:
    case MExpression::Summation:
    case MExpression::Evaluation:
    case MExpression::Integral:
    case MExpression::VectorVariable:
    case MExpression::Vector2D:
    case MExpression::Vector3D: {
        const MAttachedObject* object = e.attachedObject();
        out = {kind, object ? static_cast<quint32>(object->hash()) : 0u, 0};
        return true;
    }
    case MExpression::Sum:
    case MExpression::Product: {
        // Nested sums (products) merge into their parent; a one-child result is that child.
        quint32 h = 0;
        int count = 0;
        const FlatHash* single = nullptr;
        for (int i = 0; i < n; ++i) {
            if (c[i].kind == kind) {
                h += c[i].h;
                count += c[i].count;
            } else {
                h += fullHash(c[i]);
                ++count;
                single = &c[i];
            }
        }
        if (count == 1 && single)
            out = *single;
        else
            out = {kind, h, count};
        return true;
    }
    default: {
        quint32 h = 0;
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                h = (h >> 1) | (h << 31);
            h ^= static_cast<quint32>(i + 1) * fullHash(c[i]);
        }
        out = {kind, h, 0};
        return true;
    }
    }
}

} // namespace

quint32 MExpression::hash() const
{
    if (m_kind == Illegal)
        return kIllegalHash;
    FlatHash flat {};
    bottomUp(*this, hashNode, flat);
    return primeCube(m_kind) * flat.h;
}
