// Which variables a tree holds, how many terms its polynomial has, ordering a sum by degree, and the
// end-point test of a plotted piece.

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/cstring.h"
#include "values/msymbolcode.h"

#include <cmath>
#include <vector>

namespace {

// Answers questions about an expression tree by walking it; only the sort by degree changes the
// tree, and it only reorders children. The variable queries share one path: the leaves' entries
// are gathered left to right into a list, then filtered and stripped of duplicates, and each query
// reads its answer off that result. Counting terms works on an expanded copy and must check its
// shape before counting. The end-point test samples numeric values near both ends of an interval
// and descends into the children when the node itself shows nothing.
const char kEulerLetter = 'e';
const char kPiSymbol = static_cast<char>(SymbolPi);

bool excluded(const MVariableEntry& v, bool excludeE, bool excludePi)
{
    return (excludeE && v.isPlain(kEulerLetter)) || (excludePi && v.isPlain(kPiSymbol));
}

// Distinct variables in the order they are met; the exponent is the one first seen.
std::vector<MVariableEntry> distinctEntries(
    const MExpression& e, bool excludeE, bool excludePi, bool skipZero)
{
    MVariableList list;
    e.collectVariables(list);
    std::vector<MVariableEntry> out;
    for (int i = 0; i < list.count(); ++i) {
        const MVariableEntry& v = list.entryAt(i);
        // The exponent filter runs before the duplicate check, so with skipZero an x^0 met first
        // does not hide a later x^2.
        if (excluded(v, excludeE, excludePi) || (skipZero && v.exponent() == 0))
            continue;
        bool seen = false;
        for (const MVariableEntry& o : out)
            seen = seen || sameVariable(o, v);
        if (!seen)
            out.push_back(v);
    }
    return out;
}

// Polynomial degree of a tree as written: sums the maximum, products the sum, integer powers the multiple.
int treeDegree(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::TermLeaf:
        return e.term().degree(false);
    case MExpression::Sum: {
        // The maximum starts at 0, so a sum whose terms all have negative degree still reports 0.
        int d = 0;
        for (int i = 0; i < e.childCount(); ++i)
            d = std::max(d, treeDegree(*e.child(i)));
        return d;
    }
    case MExpression::Product: {
        int d = 0;
        for (int i = 0; i < e.childCount(); ++i)
            d += treeDegree(*e.child(i));
        return d;
    }
    case MExpression::Quotient:
        // This can be negative: x over x^3 gives 1 - 3 = -2.
        return e.childCount() == 2 ? treeDegree(*e.child(0)) - treeDegree(*e.child(1)) : 0;
    case MExpression::Power: {
        int n = 0;
        // (x^2+1)^3 gives 2 * 3 = 6; an exponent that is not an integer makes the whole power
        // count as 0.
        return e.childCount() == 2 && e.child(1)->toInteger(n) ? treeDegree(*e.child(0)) * n : 0;
    }
    default:
        return 0;
    }
}

// A polynomial in expanded form: sums and products of term leaves with non-negative exponents,
// integer powers of those, and a polynomial over a constant.
bool isExpandedPolynomial(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::TermLeaf: {
        const MVariableList& v = e.term().variables();
        for (int i = 0; i < v.count(); ++i) {
            if (v.entryAt(i).exponent() < 0)
                return false;
        }
        return !e.term().isImaginary();
    }
    case MExpression::Sum:
    case MExpression::Product:
        for (int i = 0; i < e.childCount(); ++i) {
            if (!isExpandedPolynomial(*e.child(i)))
                return false;
        }
        return true;
    case MExpression::Quotient:
        return e.childCount() == 2 && isExpandedPolynomial(*e.child(0))
            && e.child(1)->isConstantLeaf(true, true);
    case MExpression::Power: {
        // A power too large for a term's exponent (x^65) stays a power node: still one term.
        int n = 0;
        // The base must be a single leaf. A sum still under a power is refused, because termsOf
        // would count that power as one term.
        return e.childCount() == 2 && e.child(0)->kind() == MExpression::TermLeaf
            && isExpandedPolynomial(*e.child(0)) && e.child(1)->toInteger(n) && n >= 1;
    }
    default:
        return false;
    }
}

// Relies on isExpandedPolynomial having passed: that check guarantees the quotient its two
// children, and leaves products and powers that each stand for one term. (x^2+x+1)/2 counts its
// numerator, 3.
int termsOf(const MExpression& e)
{
    switch (e.kind()) {
    case MExpression::Sum: {
        int n = 0;
        for (int i = 0; i < e.childCount(); ++i)
            n += termsOf(*e.child(i));
        return n;
    }
    case MExpression::Quotient:
        return termsOf(*e.child(0));
    default:
        return 1;
    }
}

bool valueAt(const MExpression& e, char variable, double x, double& out)
{
    // An infinite or NaN result counts as undefined, just like a failed evaluation; the end-point
    // tests depend on this to notice a gap.
    return e.evaluate(out, variable, x) && std::isfinite(out);
}

// The marks are written only on the paths that return true, so after false the caller's values are
// unchanged.
bool classify(
    const MExpression& e, double x1, double x2, char variable, int& leftMark, int& rightMark, int depth)
{
    double a = 0.0, b = 0.0, c = 0.0;
    const double h = 0.001;
    // Looks for a jump at x2: undefined there, defined a step h to each side, with the two sides
    // at least 0.05 apart. The point 2h away rules out a pole: near 0, |x|/x stays at -1 on the
    // left and passes, while 1/x goes from -500 to -1000, a change of 500, and fails the limit of
    // 25.
    if (!valueAt(e, variable, x2, a) && valueAt(e, variable, x2 - h, a) && valueAt(e, variable, x2 + h, b)
        && std::fabs(a - b) >= 0.05 && valueAt(e, variable, x2 - 2 * h, c) && std::fabs(a - c) <= 25
        && valueAt(e, variable, x1, b)) {
        leftMark = 0;
        rightMark = 2;
        return true;
    }
    // The mirror case at x1, where the steadiness test uses the right-hand side, b against c.
    if (!valueAt(e, variable, x1, a) && valueAt(e, variable, x1 - h, a) && valueAt(e, variable, x1 + h, b)
        && std::fabs(a - b) >= 0.05 && valueAt(e, variable, x1 + 2 * h, c) && std::fabs(b - c) <= 25
        && valueAt(e, variable, x2, a)) {
        leftMark = 2;
        rightMark = 0;
        return true;
    }
    if (e.kind() == MExpression::GreatestInteger && e.childCount() == 1) {
        double f1 = 0.0, f2 = 0.0;
        if (!valueAt(e, variable, x1, f1) || !valueAt(e, variable, x2, f2) || approxEqual(f1, f2, 4))
            return false;
        leftMark = rightMark = 2;
        double g1 = 0.0, g2 = 0.0;
        if (valueAt(*e.child(0), variable, x1, g1) && valueAt(*e.child(0), variable, x2, g2)) {
            // The end whose value lies closer to the argument gets 1, the other 0. From 1 to 2.5
            // the gaps are 0 and 0.5, so the left gets 1; on a tie the right does. If the argument
            // has no value at either end, both marks stay 2.
            const bool rightFurther = std::fabs(f2 - g2) > std::fabs(f1 - g1);
            leftMark = rightFurther ? 1 : 0;
            rightMark = rightFurther ? 0 : 1;
        }
        return true;
    }
    // Deep trees from a file: the end-point marks are cosmetic, so give up rather than recurse on.
    if (depth > 200)
        return false;
    for (int i = 0; i < e.childCount(); ++i) {
        if (classify(*e.child(i), x1, x2, variable, leftMark, rightMark, depth + 1))
            return true;
    }
    return false;
}

} // namespace

void MExpression::collectVariables(MVariableList& list) const
{
    const auto append = [&list](const MTerm& t) {
        for (int i = 0; i < t.variables().count(); ++i)
            list.append(t.variables().entryAt(i));
    };
    // An explicit stack keeps a very deep tree from exhausting the call stack.
    std::vector<const MExpression*> stack {this};
    while (!stack.empty()) {
        const MExpression* n = stack.back();
        stack.pop_back();
        if (n->m_kind == TermLeaf) {
            // A zero leaf adds nothing, so the x in 0·x is not reported as a variable.
            if (n->m_term.equalsInteger(0))
                continue;
            // Most leaves are normalised already: their entries are read without a copy.
            if (n->m_term.isNormalized()) {
                append(n->m_term);
                continue;
            }
            MTerm t(n->m_term);
            t.normalize();
            append(t);
            continue;
        }
        // Pushed last to first so that children are popped left to right; firstVariableTerm and
        // the order of the letters depend on this.
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
}

int MExpression::variableCount(bool excludeE, bool excludePi) const
{
    // Entries with exponent 0 are counted too, so one that survives normalising also keeps
    // isConstant false.
    return int(distinctEntries(*this, excludeE, excludePi, false).size());
}

CString MExpression::variableLetterString(bool excludeE) const
{
    QByteArray letters;
    for (const MVariableEntry& v : distinctEntries(*this, excludeE, true, false)) {
        // Distinct entries can share a symbol, so the string may be shorter than the variable
        // count.
        if (!letters.contains(v.symbol()))
            letters.append(v.symbol());
    }
    return CString(letters.constData());
}

// Gives fallback when there is no variable and 0 when there are several, so callers must tell 0
// apart from a letter.
char MExpression::soleVariable(char fallback) const
{
    const std::vector<MVariableEntry> v = distinctEntries(*this, true, true, false);
    if (v.empty())
        return fallback;
    return v.size() == 1 ? v.front().symbol() : 0;
}

bool MExpression::singleVariableEntry(
    MVariableEntry& out, bool excludeE, bool excludePi, bool excludeZeroExponent) const
{
    const std::vector<MVariableEntry> v = distinctEntries(*this, excludeE, excludePi, excludeZeroExponent);
    if (v.size() != 1)
        return false;
    out = v.front();
    // The stored exponent is merely the first one seen; resetting it makes 3x^2 yield plain x. On
    // false, out is untouched.
    out.setExponent(1);
    return true;
}

MExpression& MExpression::firstVariableTerm(MExpression& out, const MVariableEntry& fallback) const
{
    // A variable with a nonzero exponent is preferred; one with exponent 0 is taken only if there
    // is no other, and fallback comes last.
    std::vector<MVariableEntry> v = distinctEntries(*this, true, true, true);
    if (v.empty())
        v = distinctEntries(*this, true, true, false);
    MVariableEntry chosen = v.empty() ? fallback : v.front();
    chosen.setExponent(1);
    out = MExpression(MTerm(MNumber(1), chosen));
    return out;
}

bool MExpression::isConstant() const
{
    // An imaginary part rules out a constant, whereas e and pi are allowed.
    if (hasImaginary())
        return false;
    return variableCount(true, true) == 0;
}

// A selection sort, highest degree first. It is not stable: degrees 1, 1, 2 swap the first and
// last children, which reverses the two equal ones. True means the node is a sum, even if nothing
// moved.
bool MExpression::sortByDegree()
{
    if (m_kind != Sum)
        return false;
    const int n = childCount();
    std::vector<int> degrees;
    for (int i = 0; i < n; ++i)
        degrees.push_back(treeDegree(*child(i)));
    for (int i = 0; i + 1 < n; ++i) {
        int best = -1;
        for (int j = i + 1; j < n; ++j) {
            if (best < 0 || degrees[size_t(j)] > degrees[size_t(best)])
                best = j;
        }
        if (best >= 0 && degrees[size_t(best)] > degrees[size_t(i)]) {
            MExpression* a = m_children[i];
            MExpression* b = m_children[best];
            // The children trade places by pointer, without copying or deleting a subtree; between
            // the two calls b sits in both slots.
            m_children.replaceAt(i, b);
            m_children.replaceAt(best, a);
            // The cached degrees must move with their children, or later passes would compare the
            // wrong ones.
            std::swap(degrees[size_t(i)], degrees[size_t(best)]);
            markRaw();
        }
    }
    return true;
}

int MExpression::countTerms() const
{
    // A leaf is one term whatever its exponents, so x^-1 gives 1 here although the polynomial
    // check would refuse it.
    if (m_kind == TermLeaf)
        return 1;
    MExpression copy(*this);
    // Expanding the copy leaves this tree as it was. (x+1)^2 becomes x^2+2x+1 and counts 3; a tree
    // that is no polynomial gives -1.
    copy.transform(MTransformOp::ExpandedForm);
    if (!copy.isValid() || !isExpandedPolynomial(copy))
        return -1;
    return termsOf(copy);
}

bool MExpression::classifyEndpoints(double x1, double x2, char variable, int& leftMark, int& rightMark) const
{
    // After the swap, leftMark belongs to the smaller x, whatever order the caller passed.
    if (x2 < x1)
        std::swap(x1, x2);
    return classify(*this, x1, x2, variable, leftMark, rightMark, 0);
}
