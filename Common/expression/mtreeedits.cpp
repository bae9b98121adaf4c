// Small node edits, structural predicates, whole-tree edits and searches, and the node builders that
// question generators and the rules of the simplifiers share.

#include "expression/mtreeedits.h"
#include "expression/mtermsteps.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mnumericutil.h"
#include "foundation/text/cstring.h"
#include "values/msymbolcode.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Both constants sit in a term as symbols with an exponent, just as a letter does, so
// isRealWithoutRoots finds them by asking for a non-zero exponent.
const char kEulerLetter = 'e';
const char kPiSymbol = static_cast<char>(SymbolPi);

bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

// Pre-order search with its own stack, so tree depth costs heap and not call stack. Children are
// pushed last to first, which makes child 0 the next one popped.
template <class Visit> bool anyNode(const MExpression& root, Visit visit)
{
    std::vector<const MExpression*> stack {&root};
    while (!stack.empty()) {
        const MExpression* n = stack.back();
        stack.pop_back();
        if (visit(*n))
            return true;
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
    return false;
}

// Post-order walk: a node is visited once its children are done. A visitor may therefore replace
// the contents of the node it is given, because the walk has finished with that subtree and won't
// enter what was put there.
template <class Visit> void forEachNode(MExpression& root, Visit visit)
{
    std::vector<std::pair<MExpression*, int>> frames {{&root, 0}};
    while (!frames.empty()) {
        MExpression* n = frames.back().first;
        // This reference points into the vector and is dead once emplace_back has run. The
        // increment below happens while the arguments are evaluated, before the vector can grow;
        // don't use next after that call.
        int& next = frames.back().second;
        if (next < n->childCount()) {
            frames.emplace_back(n->child(next++), 0);
            continue;
        }
        frames.pop_back();
        visit(*n);
    }
}

bool isNormalState(int state)
{
    return state == MExpression::NormalA || state == MExpression::NormalB;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Node edits

void MExpression::setNormalFormState(int state, bool includeLeaves)
{
    forEachNode(*this, [state, includeLeaves](MExpression& n) {
        n.m_state = state;
        // A leaf's term carries its own normalized flag, which has to agree with the node state.
        // Only NormalA and NormalB count as normal here; another state clears the flag.
        if (includeLeaves && n.m_kind == TermLeaf)
            n.m_term.setNormalized(isNormalState(state));
    });
}

// Goes down through products and quotients only. In 2x(3y+1) the factor 2x becomes x, while the
// sum is left as it is, since dropping coefficients inside a sum would change how its terms
// relate.
void MExpression::setUnitCoefficients()
{
    if (m_kind == TermLeaf) {
        m_term.makeCoefficientUnit();
        markRaw();
    } else if (m_kind == Product || m_kind == Quotient) {
        for (int i = 0; i < childCount(); ++i)
            child(i)->setUnitCoefficients();
    }
}

// Reduces a tree to its numeric factor. For 3x(x+1) the leaf 3x becomes 3 and the sum, which has
// variables, becomes 1. A sum, power or other node without variables matches no branch and stays
// whole.
void MExpression::keepNumericCoefficients()
{
    if (m_kind == TermLeaf) {
        MNumber c = m_term.coefficient();
        // Only the real coefficient is wanted, so the imaginary mark goes along with the letters.
        c.clearImaginary();
        m_term = MTerm(c);
        m_term.setNormalized(false);
        markRaw();
    } else if (m_kind == Product || m_kind == Quotient) {
        for (int i = 0; i < childCount(); ++i)
            child(i)->keepNumericCoefficients();
    } else if (hasVariables(true)) {
        // One is neutral in a product or quotient, so the factor drops out of the numeric result.
        makeTermLeaf(MTerm(1));
    }
}

// Follows child 0 down to the first leaf, whatever the kinds on the way, and flips that leaf
// alone: in a sum, the first term changes sign and the others don't. The nodes passed on the way
// are marked raw because something beneath them changes.
void MExpression::negateFirstCoefficient()
{
    MExpression* n = this;
    while (n && n->m_kind != TermLeaf) {
        n->markRaw();
        n = n->child(0);
    }
    if (n) {
        n->m_term.negate();
        n->markRaw();
    }
}

// ---------------------------------------------------------------------------------------------
// Predicates

bool MExpression::hasChildOfKind(int kind) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->m_kind == kind)
            return true;
    }
    return false;
}

// The parameters are taken by value because setUnitCoefficients edits them. Since sums keep their
// coefficients, 2(x+1) and 5(x+1) match, but a product holding 2x+1 doesn't match one holding x+1.
bool haveSameVariablePart(MExpression a, MExpression b)
{
    a.setUnitCoefficients();
    b.setUnitCoefficients();
    return a == b;
}

bool MExpression::containsVariableLetter(char letter) const
{
    std::vector<const MExpression*> stack {this};
    while (!stack.empty()) {
        const MExpression* n = stack.back();
        stack.pop_back();
        if (n->m_kind == TermLeaf && n->m_term.hasPlainVariable(letter))
            return true;
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    return false;
}

bool MExpression::isRealConstantLeaf() const
{
    return m_kind == TermLeaf && !m_term.hasVariables(true);
}

bool MExpression::isRealNumberFraction() const
{
    return m_kind == Quotient && childCount() == 2 && child(0)->isRealConstantLeaf()
        && child(1)->isRealConstantLeaf();
}

// Looks at the leading leaf through sums, products and quotients, so -2x/3 answers true. Other
// kinds stop the descent and give false: the base of a power such as (-2)^x isn't a leading sign.
// The null test covers a node without children.
bool MExpression::startsWithNegativeCoefficient() const
{
    const MExpression* n = this;
    while (n && (n->m_kind == Sum || n->m_kind == Product || n->m_kind == Quotient))
        n = n->child(0);
    return isLeaf(n) && n->m_term.coefficientRef() < MNumber(0);
}

// Judges a sum only. 1 + 2(x+1) answers true because one sum among a term's factors is enough,
// while 2(x+1) alone answers false.
bool MExpression::hasProductOfSums() const
{
    if (m_kind != Sum)
        return false;
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->m_kind == Product && child(i)->hasChildOfKind(Sum))
            return true;
    }
    return false;
}

bool MExpression::hasConstantDenominatorsAndExponents() const
{
    if (m_kind == Quotient || m_kind == Power)
        return childCount() == 2 && !child(1)->hasVariables(false);
    for (int i = 0; i < childCount(); ++i) {
        if (!child(i)->hasConstantDenominatorsAndExponents())
            return false;
    }
    return true;
}

bool MExpression::hasOnlySquareRoots() const
{
    if (!isLegal())
        return false;
    if (m_kind == TermLeaf)
        return true;
    // Child 0 of a root is the index and child 1 the radicand, the order in which makeRoot stores
    // them.
    if (m_kind == Root)
        return childCount() == 2 && child(0)->equalsInteger(2);
    for (int i = 0; i < childCount(); ++i) {
        if (!child(i)->hasOnlySquareRoots())
            return false;
    }
    return true;
}

// Returns the first match in pre-order, child 0 first. The output is written only on success, so a
// caller's value survives a failed search.
bool MExpression::findKind(int kind, MExpression& found, bool requireVariable) const
{
    std::vector<const MExpression*> stack {this};
    while (!stack.empty()) {
        const MExpression* n = stack.back();
        stack.pop_back();
        if (n->m_kind == kind) {
            if (!requireVariable || n->variableCount(true, true) > 0) {
                found = *n;
                return true;
            }
            continue; // not inside a node of the wanted kind that fails the test
        }
        for (int i = n->childCount() - 1; i >= 0; --i)
            stack.push_back(n->child(i));
    }
    return false;
}

bool MExpression::containsNode(int kind, bool requireVariable) const
{
    MExpression found;
    return findKind(kind, found, requireVariable);
}

// Letters count as real, so a leaf fails only for an imaginary coefficient or, when not allowed,
// for pi or e. Roots and powers are judged on a simplified copy, which leaves this tree untouched;
// the remaining kinds pass when their children do.
bool MExpression::isRealWithoutRoots(bool allowPiAndE) const
{
    if (!isLegal())
        return false;
    switch (m_kind) {
    case TermLeaf: {
        MTerm t(m_term);
        t.normalize();
        if (t.coefficientRef().isImaginary())
            return false;
        return allowPiAndE || (t.exponentOf(kPiSymbol) == 0 && t.exponentOf(kEulerLetter) == 0);
    }
    case Root: {
        MExpression copy(*this);
        copy.simplifyExpanded(nullptr);
        // A root passes only if simplification turned it into another kind of node. Testing the
        // kind first also ends the recursion, which would otherwise meet the same root again.
        return copy.m_kind != Root && copy.isRealWithoutRoots(allowPiAndE);
    }
    case Power: {
        MExpression copy(*this);
        copy.markRaw();
        copy.simplifyExpanded(nullptr);
        if (!copy.isLegal() || copy.hasNodeOfKind(Root))
            return false;
        // What the power became is judged as well, so that i^3 (which is -i) and pi^2 answer as
        // -i and pi do; a power that stays one is judged by its parts.
        if (copy.m_kind != Power)
            return copy.isRealWithoutRoots(allowPiAndE);
        for (int i = 0; i < copy.childCount(); ++i)
            if (!copy.child(i)->isRealWithoutRoots(allowPiAndE))
                return false;
        return true;
    }
    default:
        for (int i = 0; i < childCount(); ++i)
            if (!child(i)->isRealWithoutRoots(allowPiAndE))
                return false;
        return true;
    }
}

bool MExpression::containsTrig() const
{
    // A range test on the kind: it relies on the trigonometric kinds standing together in the
    // enumeration, from Sin to Cot. A kind inserted between them would count as trigonometric.
    return anyNode(*this, [](const MExpression& n) { return n.kind() >= Sin && n.kind() <= Cot; });
}

bool MExpression::isPlainInteger() const
{
    int n = 0;
    return toInteger(n);
}

bool MExpression::hasNegativeExponent() const
{
    if (m_kind != Power || childCount() != 2)
        return false;
    double e = 0.0;
    if (child(1)->evaluate(e) && e < 0.0)
        return true;
    const MExpression* x = child(1);
    // Reached when the exponent has no negative value to offer, as with letters in it. The sign of
    // the coefficient then decides, so x^(-2n) counts as having a negative exponent.
    return isLeaf(x) && !x->m_term.coefficientRef().isImaginary() && x->m_term.coefficientRef().isNegative();
}

// True means the sign follows from the structure; false means only that it could not be shown. The
// quotient (-1)/(-2) is positive, yet answers false because its parts are tested one by one.
bool MExpression::isNonNegative() const
{
    auto all = [this] {
        for (int i = 0; i < childCount(); ++i) {
            if (!child(i)->isNonNegative())
                return false;
        }
        return true;
    };
    int n = 0;
    switch (m_kind) {
    case Sum:
    case Product:
    case Quotient:
        return all();
    case Power:
        // An even whole exponent makes the sign of the base irrelevant: (x-1)^2 passes although
        // x-1 does not.
        return childCount() == 2 && (child(0)->isNonNegative() || (child(1)->toInteger(n) && n % 2 == 0));
    case Absolute:
    case Factorial:
    case Permutations:
    case Combinations:
    case Norm:
        return true;
    case TermLeaf: {
        MTerm t(m_term);
        t.normalize();
        // Needs a real coefficient of at least 0 and even exponents throughout: 3x^2 passes, while
        // 3x and -3x^2 don't.
        return !t.coefficientRef().isImaginary() && t.coefficientRef() >= MNumber(0)
            && t.variables().allExponentsEven();
    }
    case Root:
        // An even index is enough by itself, since the principal even root is not negative where
        // it is real. Otherwise the radicand has to qualify.
        return childCount() == 2 && (child(1)->isNonNegative() || (child(0)->toInteger(n) && n % 2 == 0));
    case Log: {
        double v = 0.0;
        return evaluate(v) && v >= 0.0;
    }
    case GreatestInteger:
        return childCount() == 1 && child(0)->isNonNegative();
    default:
        return false;
    }
}

// The counterpart of isNonNegative, with the same meaning of false: not shown. Zero satisfies both
// tests. Sums and powers are not analysed and answer false.
bool MExpression::isNonPositive() const
{
    switch (m_kind) {
    case TermLeaf: {
        MTerm t(m_term);
        t.normalize();
        return !t.coefficientRef().isImaginary() && !t.coefficientRef().isUndefined()
            && MNumber(0) >= t.coefficientRef() && t.variables().allExponentsEven();
    }
    case Product:
    case Quotient: {
        // Counts the factors known to be at most 0; a factor of unknown sign ends the test. An odd
        // count gives a non-positive result: (-2)·3 counts one and passes, (-2)·(-3) counts two
        // and fails.
        int negatives = 0;
        for (int i = 0; i < childCount(); ++i) {
            if (child(i)->isNonPositive())
                ++negatives;
            else if (!child(i)->isNonNegative())
                return false;
        }
        return negatives % 2 != 0;
    }
    default:
        return false;
    }
}

bool MExpression::isIntegerValued() const
{
    switch (m_kind) {
    case Sum:
    case Product:
    case Power:
    case Absolute:
        for (int i = 0; i < childCount(); ++i) {
            if (!child(i)->isIntegerValued())
                return false;
        }
        return true;
    case GreatestInteger:
    case Factorial:
    case Permutations:
    case Combinations:
        return true;
    case TermLeaf: {
        // A letter could stand for a fraction, so a leaf with variables is never taken as whole.
        if (m_term.hasVariables(true))
            return false;
        MNumber c = m_term.coefficient();
        c.normalize();
        return c.kind() == MNumber::Integer;
    }
    default: {
        // Other kinds are settled by value: the quotient 6/3 evaluates to 2 and passes. A tree
        // that can't be evaluated answers false.
        double v = 0.0;
        return evaluate(v) && isNearInteger(v, 400);
    }
    }
}

bool MExpression::isPolynomialForm() const
{
    // The cheap structural test comes first. Only a tree that fails it is copied and expanded,
    // since expansion may remove what disqualified it; the expanded parts are then judged by the
    // same method.
    if (!containsFunctionNode() && !hasImaginary() && hasConstantDenominatorsAndExponents())
        return true;
    MExpression copy(*this);
    copy.transform(MTransformOp::ExpandedForm);
    switch (copy.m_kind) {
    case Sum:
    case Product:
        for (int i = 0; i < copy.childCount(); ++i) {
            if (!copy.child(i)->isPolynomialForm())
                return false;
        }
        return true;
    case TermLeaf:
        return true;
    case Quotient:
        return copy.childCount() == 2 && copy.child(0)->isPolynomialForm()
            && copy.child(1)->isConstantLeaf(true, true);
    case Root:
    case Log:
        // A root or logarithm without variables is merely a constant coefficient.
        return copy.variableCount(true, true) == 0;
    default:
        return false;
    }
}

// Handles exactly one letter and answers false for any other count. Value is put in for that
// letter in a copy and the result compared with 0 within a tolerance; if no number comes out, the
// answer is false.
bool MExpression::vanishesAt(const MNumber& value, const char* letters, int letterCount) const
{
    if (letterCount != 1 || !letters)
        return false;
    MExpression copy(*this);
    copy.substitute(letters[0], MExpression(value), true);
    double v = 0.0;
    return copy.evaluate(v) && approxEqual(v, 0.0, 4);
}

bool mayExtractPower(const MExpression& outer, const MExpression& exponent)
{
    if (outer.variableCount(true, true) > 0 || exponent.variableCount(true, true) > 0)
        return true;
    double o = 0.0, e = 0.0;
    // Without two numbers to compare there is no ground for a refusal, so the answer is true, as
    // it is above for exponents with variables. For (x^2)^(1/2), outer is 0.5 and exponent 2, and
    // the final test refuses; with outer 2 it allows the step.
    if (!outer.evaluate(o) || !exponent.evaluate(e))
        return true;
    // (x^2)^(1/2) is |x|, not x: a power with an exponent below 1 may not be taken out.
    return !(o >= 0.0 && e >= 0.0 && isNearInteger(e, 400) && o < 1.0);
}

// ---------------------------------------------------------------------------------------------
// Whole-tree edits

void MExpression::substitute(char variable, const MExpression& value, bool dropUnitFactor)
{
    // The post-order walk makes this a simultaneous substitution: a leaf is replaced after its own
    // visit has begun, and the inserted tree isn't walked. Replacing x by x+1 thus ends after one
    // round. Ancestors come later in the walk and are marked raw in turn.
    forEachNode(*this, [&](MExpression& n) {
        if (n.m_kind == TermLeaf) {
            MExpression replaced = substituteInTerm(n.m_term, variable, value, dropUnitFactor);
            n.takeOver(replaced);
        }
        n.markRaw();
    });
}

// Tries the whole node first, then powers of the pattern inside a leaf, then the children. A
// replacement that has been put in is not searched again, so it may contain the pattern.
bool MExpression::replaceAll(const MExpression& pattern, const MExpression& replacement)
{
    if (*this == pattern) {
        MExpression copy(replacement);
        takeOver(copy);
        markRaw();
        return true;
    }
    if (m_kind == TermLeaf) {
        // One and minus one divide any term, so inside a leaf they would match without meaning. A
        // leaf equal to the pattern has already been replaced above.
        if (pattern.m_kind != TermLeaf || pattern.equalsInteger(1) || pattern.equalsInteger(-1))
            return false;
        int k = 0;
        MTerm q;
        // Bounded by the exponents: each division removes at least one power of the pattern.
        while (k < 64 && isMultipleOf(m_term, pattern.m_term) && exactQuotient(m_term, pattern.m_term, q)) {
            // A division that leaves the term unchanged would repeat until the bound and count
            // false matches.
            if (q == m_term)
                break;
            m_term = q;
            ++k;
        }
        if (k == 0)
            return false;
        markRaw();
        // The pattern was divided out k times, so the replacement is multiplied in k times. For
        // x^5 with pattern x^2, two divisions leave x, and the result is x times the replacement
        // squared.
        for (int i = 0; i < k; ++i)
            *this *= replacement;
        return true;
    }
    bool changed = false;
    for (int i = 0; i < childCount(); ++i)
        changed = child(i)->replaceAll(pattern, replacement) || changed;
    if (changed)
        markRaw();
    return changed;
}

// The caller receives the substituted tree unexpanded, and receives it even when the answer is
// false. Validity is judged on an expanded copy, so trouble that shows only after simplification
// is found too.
bool MExpression::substitutionIsValid(
    const MExpression& pattern, const MExpression& replacement, MExpression& out) const
{
    out = *this;
    out.replaceAll(pattern, replacement);
    MExpression simplified(out);
    simplified.transform(MTransformOp::ExpandedForm);
    return simplified.isValid();
}

bool MExpression::splitByVariable(char letter, MExpression& withVariable, MExpression& rest) const
{
    withVariable = MExpression(0);
    rest = MExpression(0);
    if (m_kind == TermLeaf) {
        (m_term.exponentOf(letter) > 0 ? withVariable : rest) = *this;
        return true;
    }
    if (m_kind != Sum)
        return false;
    for (int i = 0; i < childCount(); ++i) {
        if (!isLeaf(child(i)))
            return false;
    }
    // Runs only after the loop above has found leaves throughout, since the exponent is read
    // straight from each term.
    for (int i = 0; i < childCount(); ++i) {
        if (child(i)->m_term.exponentOf(letter) > 0)
            withVariable = withVariable + *child(i);
        else
            rest = rest - *child(i);
    }
    withVariable.normalizeTree();
    rest.normalizeTree();
    return true;
}

bool MExpression::divideTermsBy(const MTerm& divisor, MExpression& out) const
{
    if (m_kind != Sum && m_kind != TermLeaf)
        return false;
    const int n = m_kind == Sum ? childCount() : 1;
    // Quotients are collected first and the sum built afterwards, so a term that doesn't divide
    // leaves out unwritten.
    std::vector<MTerm> quotients;
    for (int i = 0; i < n; ++i) {
        const MExpression* t = m_kind == Sum ? child(i) : this;
        MTerm q;
        if (!isLeaf(t) || !divideTerms(t->m_term, divisor, q))
            return false;
        quotients.push_back(q);
    }
    MExpression sum(0);
    for (const MTerm& q : quotients)
        sum = sum + MExpression(q);
    sum.normalizeTree();
    out = std::move(sum);
    return true;
}

bool MExpression::primeFactorization(MExpression& out, bool asPowers) const
{
    if (m_kind != TermLeaf)
        return false;
    // The test uses a normalized copy of the coefficient, so this leaf keeps its form. Fractions
    // and imaginary coefficients are refused.
    MNumber c = m_term.coefficient();
    c.normalize();
    if (c.kind() != MNumber::Integer || c.isImaginary())
        return false;
    termFactorForm(m_term, out, asPowers);
    return true;
}

// Applies the logarithm laws down the tree: a power multiplies by its exponent, a root divides by
// its index, a product adds and a quotient subtracts. For base 2, the quotient 2^5/2^3 gives 5 - 3
// = 2. One part without a logarithm to this base makes the whole call fail.
bool MExpression::logToBase(const MExpression& base, MExpression& out) const
{
    if (equalsInteger(1)) {
        out = MExpression(0);
        return true;
    }
    if (*this == base) {
        out = MExpression(1);
        return true;
    }
    MExpression a, b;
    switch (m_kind) {
    case TermLeaf:
        return base.m_kind == TermLeaf && termLogToBase(m_term, base.m_term, out);
    case Power:
        if (childCount() != 2 || !child(0)->logToBase(base, a))
            return false;
        out = a * *child(1);
        out.transform(MTransformOp::ExpandedForm);
        return true;
    case Root:
        if (childCount() != 2 || !child(1)->logToBase(base, a))
            return false;
        out = a / *child(0);
        return true;
    case Product: {
        MExpression total(0);
        for (int i = 0; i < childCount(); ++i) {
            if (!child(i)->logToBase(base, a))
                return false;
            total = total + a;
        }
        total.transform(MTransformOp::ExpandedForm);
        out = std::move(total);
        return true;
    }
    case Quotient:
        if (childCount() != 2 || !child(0)->logToBase(base, a) || !child(1)->logToBase(base, b))
            return false;
        out = a - b;
        out.transform(MTransformOp::ExpandedForm);
        return true;
    default:
        return false;
    }
}

// Replaces the tree with a single decimal leaf, so the exact form is lost. A scale of 0 or less,
// or a tree without a value, leaves it unchanged.
bool MExpression::roundTo(int scale)
{
    double v = 0.0;
    if (scale <= 0 || !evaluate(v))
        return false;
    makeTermLeaf(MTerm(MNumber(roundToScale(v, scale))));
    // Set after makeTermLeaf so that the rounded leaf counts as already normal.
    m_state = NormalA;
    return true;
}

MExpression& MExpression::operator-=(const MExpression& b)
{
    // The difference is complete before this node gives up its contents, so b may be this very
    // node or a part of it.
    MExpression difference = *this - b;
    takeOver(difference);
    return *this;
}

// Selection sort on the exponent of letter: 500 sorts ascending, 501 descending. With 500, the
// exponents 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. Terms of equal exponent may change their
// relative order.
bool MExpression::sortTermsByPowerOf(char letter, int order)
{
    if (m_kind != Sum || letter == 0 || (order != 500 && order != 501))
        return false;
    for (int i = 0; i < childCount(); ++i) {
        if (!isLeaf(child(i)))
            return false;
    }
    const int n = childCount();
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            const int ej = child(j)->m_term.exponentOf(letter);
            const int eb = child(best)->m_term.exponentOf(letter);
            if (order == 500 ? ej < eb : ej > eb)
                best = j;
        }
        if (best != i) {
            // Only the terms are exchanged and the child nodes stay in place, which is why the
            // children had to be leaves.
            std::swap(child(i)->m_term, child(best)->m_term);
            child(i)->markRaw();
            child(best)->markRaw();
        }
    }
    markRaw();
    return true;
}

bool MExpression::sortTermsByPower(int order)
{
    if (m_kind != Sum || childCount() == 0)
        return false;
    char letter = 0;
    // The letter comes from the first term or, if that yields none, from the last. Terms in
    // between are not consulted.
    for (const MExpression* t : {child(0), child(childCount() - 1)}) {
        if (letter == 0 && isLeaf(t))
            letter = t->m_term.highestPowerSymbol(true);
    }
    if (letter == 0)
        return false;
    sortTermsByPowerOf(letter, order);
    return true;
}

void swapExpressions(MExpression& a, MExpression& b)
{
    if (&a == &b)
        return;
    MExpression t(std::move(a));
    a = std::move(b);
    b = std::move(t);
}

bool expressionsHaveSameSign(const MExpression& a, const MExpression& b)
{
    double x = 0.0, y = 0.0;
    return a.evaluate(x) && b.evaluate(y) && haveSameSign(x, y);
}

// ---------------------------------------------------------------------------------------------
// Builders

namespace {

// The node is finished from copies before out is assigned, so an operand may be out itself:
// makeSqrt(x, x) wraps x in a root. Builders that go through here rely on this order.
MExpression& build(MExpression& out, int kind, std::initializer_list<const MExpression*> children)
{
    MExpression node(kind, nullptr, nullptr);
    for (const MExpression* c : children)
        node.appendCopy(*c);
    node.markRaw();
    out = std::move(node);
    return out;
}

} // namespace

MExpression& makeRoot(MExpression& out, const MExpression& index, const MExpression& radicand)
{
    return build(out, MExpression::Root, {&index, &radicand});
}

MExpression& makeSqrt(MExpression& out, const MExpression& radicand)
{
    const MExpression two(2);
    return makeRoot(out, two, radicand);
}

MExpression& makeLog(MExpression& out, const MExpression& base, const MExpression& argument)
{
    return build(out, MExpression::Log, {&base, &argument});
}

MExpression& makeUnary(MExpression& out, int kind, const MExpression& child)
{
    return build(out, kind, {&child});
}

MExpression& makeAbs(MExpression& out, const MExpression& argument)
{
    return makeUnary(out, MExpression::Absolute, argument);
}

MExpression& makeLimit(
    MExpression& out, const MExpression& a, const MExpression& b, const MExpression& c, int side)
{
    build(out, MExpression::Limit, {&a, &b, &c});
    // The side is stored as a fourth child holding -1 or 1; a two-sided limit has three children,
    // so the child count tells them apart.
    if (side == -1 || side == 1)
        out.appendChild(new MExpression(side));
    return out;
}

MExpression& makeComposition(MExpression& out, const MExpression& f, const MExpression& g)
{
    return build(out, MExpression::Composition, {&f, &g});
}

MExpression& makeDerivative(
    MExpression& out, const MExpression& function, const MExpression& variable, int order)
{
    const MExpression n(order);
    return makeDerivative(out, function, variable, n);
}

MExpression& makeDerivative(
    MExpression& out, const MExpression& function, const MExpression& variable, const MExpression& order)
{
    return build(out, MExpression::LeibnizNotation, {&order, &function, &variable});
}

// Function and order may be the same object as out, since build copies them first. The argument is
// read after out has been written and must be a separate object.
MExpression& makeLagrangeDerivative(
    MExpression& out, const MExpression& function, const MExpression& argument, const MExpression& order)
{
    build(out, MExpression::PrimeNotation, {&order, &function});
    if (!argument.equalsInteger(0))
        out.appendCopy(argument);
    return out;
}

MExpression& makeLagrangeDerivativeN(
    MExpression& out, const MExpression& function, const MExpression& argument, int order)
{
    const MExpression n(order);
    return makeLagrangeDerivative(out, function, argument, n);
}

// Turns a fractional coefficient into a quotient node: the leaf (3/4)x becomes 3x over 4. Returns
// whether anything changed, and ancestors of a changed leaf are marked raw as the recursion
// returns.
bool MExpression::fractionLeavesToQuotients()
{
    if (kind() != TermLeaf) {
        bool changed = false;
        for (int i = 0; i < childCount(); ++i) {
            if (child(i) && child(i)->fractionLeavesToQuotients()) {
                changed = true;
                markRaw();
            }
        }
        return changed;
    }
    const MNumber& c = term().coefficientRef();
    if (!c.isFractionKind())
        return false;
    // The numerator keeps every variable of the leaf, pi and e included, so the value is unchanged.
    MTerm numerator(term());
    // The imaginary mark travels with the numerator, so (3/4)i becomes 3i over 4.
    numerator.setCoefficient(MNumber(c.numerator(), c.isImaginary()));
    // c refers into this node's own term, so numerator and denominator are both read before the
    // assignment below replaces the node.
    const int denominator = c.denominator();
    MExpression quotient(Quotient, new MExpression(numerator), new MExpression(denominator));
    quotient.markRaw();
    *this = std::move(quotient);
    return true;
}
