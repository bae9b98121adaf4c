// Read-only questions about a tree, the display-option setter and the kind and name tables. Walks
// keep their own stacks, so a tree built deep in code never reaches the call stack.
#include "expression/mexpression.h"
#include "expression/mtreewalk.h"
#include "expression/simplify/mequalityshortcuts.h"

#include "foundation/text/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

using treewalk::anyNode;

// Pi and e sit in variable lists as symbols beside ordinary letters, so code that asks about true
// variables has to rule them out by these two characters.
const char kPi = SymbolPi;
const char kE = 'e';

// Visits leaves through anyNode, whose predicate stops the walk by returning true. The lambda
// returns false so that no leaf is skipped, and visit therefore has no way to end the walk early.
template <class Visit> void forEachLeaf(const MExpression& root, Visit visit)
{
    anyNode(root, [&](const MExpression& n) {
        if (n.kind() == MExpression::TermLeaf)
            visit(n.term());
        return false;
    });
}

bool inRange(int k, int lo, int hi)
{
    return k >= lo && k <= hi;
}

// The ranges are literal kind numbers, so renumbering the kinds means redoing them. Kinds 42 to 44
// are not functions here, while containsFunctionNode counts them, so the two tests are not
// interchangeable.
bool isFunctionKind(int k)
{
    return inRange(k, 15, 17) || inRange(k, 20, 28) || inRange(k, 34, 36) || inRange(k, 38, 41) || k == 45;
}

// Accepts null, which lets callers pass child(0) or the end of a descent without a check of their
// own.
bool isLeaf(const MExpression* e)
{
    return e && e->kind() == MExpression::TermLeaf;
}

// Pi and e count as constants here. The separate imaginary test is needed because a constant term
// may still be imaginary.
bool isRealConstantLeaf(const MExpression* e)
{
    return isLeaf(e) && e->term().isConstant(true, true) && !e->term().isImaginary();
}

// Raw terms (typed text, builders) still hold i as a variable and unreduced coefficients.
MNumber coefficientOf(const MTerm& t)
{
    if (t.isNormalized())
        return t.coefficient();
    // Normalising happens on a copy, so asking for a coefficient never changes the tree's own
    // term.
    MTerm n(t);
    n.normalize();
    return n.coefficient();
}

bool coefficientIsOne(const MTerm& t)
{
    // A normalised term, most of them, is read in place instead of through a copy of its number.
    if (t.isNormalized())
        return t.coefficientRef().isInteger(1);
    return coefficientOf(t).isInteger(1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Kind tables

const char* MExpression::kindName(int kind)
{
    switch (kind) {
// Expands the kind list into one case per kind and returns the spelled name as a string literal,
// so the caller never frees it. A kind added to the list gets its name here by itself; the arity
// is not used.
#define KELBOR_EXPRESSION_KIND_NAME(name, value, arity)                                                      \
    case value:                                                                                              \
        return #name;
        KELBOR_EXPRESSION_KINDS(KELBOR_EXPRESSION_KIND_NAME)
#undef KELBOR_EXPRESSION_KIND_NAME
    }
    return "?";
}

namespace {

// isAttachedKind's test, which the walks below make inline: the exported function is not.
inline bool attachedKind(int kind)
{
    // Nodes of these kinds keep content in an attached object, so comparing, validating or
    // searching them has to ask that object as well as, or instead of, the children.
    return kind == MExpression::Matrix || kind == MExpression::Summation || kind == MExpression::Evaluation
        || kind == MExpression::Integral || kind == MExpression::VectorVariable
        || kind == MExpression::Vector2D || kind == MExpression::Vector3D;
}

} // namespace

bool MExpression::isAttachedKind(int kind)
{
    return attachedKind(kind);
}

// Works in both directions: Sin gives ArcSin and ArcSin gives Sin. A kind outside the six pairs
// gives 0, which callers must not take for a kind.
int MExpression::inverseTrigKind(int kind)
{
    static const int pairs[][2]
        = {{Sin, ArcSin}, {Cos, ArcCos}, {Tan, ArcTan}, {Sec, ArcSec}, {Csc, ArcCsc}, {Cot, ArcCot}};
    for (const auto& p : pairs) {
        if (p[0] == kind)
            return p[1];
        if (p[1] == kind)
            return p[0];
    }
    return 0;
}

bool MExpression::isTrigKind(int kind) const
{
    // Passing 0 asks about this node itself; another value asks about that kind, whatever the node
    // is. The range test depends on the numbering from Sin to Cot staying unbroken.
    const int k = kind == 0 ? m_kind : kind;
    return inRange(k, Sin, Cot);
}

// The inverse kinds are tested as two separate runs, so both pairs of end points matter if kinds
// are renumbered.
bool MExpression::isInverseTrigKind() const
{
    return inRange(m_kind, ArcSin, ArcTan) || inRange(m_kind, ArcSec, ArcCot);
}

// A function and its inverse share one index into trigFunctionName's table, so ArcSin and Sin both
// give 0 and the caller adds whatever marks the inverse. The order does not fit kFunctionNames,
// which lists sec before csc.
int trigNameIndex(int kind)
{
    switch (kind) {
    case MExpression::Sin:
    case MExpression::ArcSin:
        return 0;
    case MExpression::Cos:
    case MExpression::ArcCos:
        return 1;
    case MExpression::Tan:
    case MExpression::ArcTan:
        return 2;
    // The name table runs csc before sec, unlike the kinds.
    case MExpression::Sec:
    case MExpression::ArcSec:
        return 4;
    case MExpression::Csc:
    case MExpression::ArcCsc:
        return 3;
    case MExpression::Cot:
    case MExpression::ArcCot:
        return 5;
    default:
        // Passing -1 on to trigFunctionName is allowed and yields an empty string.
        return -1;
    }
}

// Both lookups below walk the whole array, so its size must equal the number of names: a spare
// slot would be a null pointer handed to a string comparison. New names must be lower-case
// letters, and one longer than nine needs kLongestName raised in startsWithFunctionCall.
const char* const kFunctionNames[37] = {"abs", "root", "log", "det", "sin", "cos", "tan", "sec", "csc", "cot",
    "asin", "acos", "atan", "asec", "acsc", "acot", "arcsin", "arccos", "arctan", "arcsec", "arccsc",
    "arccot", "lim", "compose", "ln", "sqrt", "lagrange", "leibniz", "eval", "integral", "int", "floor",
    "factorial", "perm", "comb", "vector", "norm"};

// Compares the whole word and ignores case, so "Sin" is a name while "sinx" is not.
bool isFunctionName(const CString& word)
{
    for (const char* name : kFunctionNames) {
        if (word.compareNoCase(name) == 0)
            return true;
    }
    return false;
}

// For "Sin(x)" the run is lowered to "sin", n is 3 and text[3] is "(", so the answer is true.
// "sinx(" fails because no name equals the run, and "sin (" fails because the parenthesis must
// follow directly.
bool startsWithFunctionCall(const char* text)
{
    if (!text)
        return false;
    // Every name is lower-case letters, so a call is a run of letters that is one name, then "(":
    // only the names of the run's length are compared, once the run is lowered.
    constexpr size_t kLongestName = 9;
    char lowered[kLongestName];
    size_t n = 0;
    for (; (text[n] >= 'a' && text[n] <= 'z') || (text[n] >= 'A' && text[n] <= 'Z'); ++n) {
        // Nine letters already fill the buffer, and a tenth makes the run longer than "factorial",
        // the longest name. Leaving here both settles the answer and prevents a write past the
        // end.
        if (n == kLongestName)
            return false;
        // Setting bit 0x20 turns an ASCII capital into its small letter, 0x53 into 0x73 for S, and
        // leaves small letters alone. The loop condition has already limited the input to letters.
        lowered[n] = char(text[n] | 0x20);
    }
    if (n == 0 || text[n] != '(')
        return false;
    // The buffer has no terminating zero, so the comparison is bounded by n. The test of name[n]
    // then demands that the name ends there too: the run "int" agrees with the first three letters
    // of "integral" but is refused, and later matches "int" itself.
    for (const char* name : kFunctionNames)
        if (name[0] == lowered[0] && std::strncmp(name, lowered, n) == 0 && name[n] == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Identity and structure

namespace {

// sameTerms for two normalised whole numbers without letters, most leaves of a finished form, told
// inline: 1 same, 0 not, -1 another pair, left to sameTerms.
inline int sameWholeNumberLeaves(const MTerm& a, const MTerm& b)
{
    const MNumber& x = a.coefficientRef();
    const MNumber& y = b.coefficientRef();
    if (!a.isNormalized() || !b.isNormalized() || x.kind() != MNumber::Integer
        || y.kind() != MNumber::Integer)
        return -1;
    // Different whole coefficients settle the matter whatever letters follow: 2x and 3x give 0 at
    // once, and so do 2 and 2i.
    if (x.integer() != y.integer() || x.isImaginary() != y.isImaginary())
        return 0;
    const MVariableList& u = a.variables();
    const MVariableList& v = b.variables();
    // Equal coefficients prove sameness only when neither term has variables. 5 and 5 give 1, but
    // 2x and 2x give -1, because the variable lists still have to be compared by sameTerms.
    return u.count() == 0 && v.count() == 0 && u.isNormalized() && v.isNormalized() ? 1 : -1;
}

// Small trees are compared by recursion, which spares the pending pairs' bookkeeping on every
// node: 1 identical, 0 not, -1 for a tree too deep to be compared this way.
int identicalSmall(const MExpression& a, const MExpression& b, int depth)
{
    // An Illegal node equals nothing, not even itself, so a tree holding one is not identical to
    // its own copy.
    if (a.kind() != b.kind() || a.kind() == MExpression::Illegal)
        return 0;
    if (a.kind() == MExpression::TermLeaf)
        return sameTerms(a.term(), b.term()) ? 1 : 0;
    // The attached object alone decides for these kinds; their children are not compared. A
    // missing object on either side counts as different.
    if (attachedKind(a.kind())) {
        const MAttachedObject* x = a.attachedObject();
        const MAttachedObject* y = b.attachedObject();
        return x && y && x->equals(*y) ? 1 : 0;
    }
    if (a.childCount() != b.childCount())
        return 0;
    // Tested after the leaf and attached cases, so a leaf at depth 25 is still answered, and only
    // a node whose children would have to be entered gives up.
    if (depth > 24)
        return -1;
    for (int i = 0; i < a.childCount(); ++i) {
        const MExpression& x = *a.child(i);
        const MExpression& y = *b.child(i);
        // Two leaves, half the pairs of a finished form, are told here without the call.
        if (x.kind() == MExpression::TermLeaf && y.kind() == MExpression::TermLeaf) {
            const int whole = sameWholeNumberLeaves(x.term(), y.term());
            if (whole == 0 || (whole < 0 && !sameTerms(x.term(), y.term())))
                return 0;
            continue;
        }
        const int same = identicalSmall(x, y, depth + 1);
        // Hands both 0 and -1 straight up. A -1 therefore ends the comparison even if a later
        // sibling would differ, and the caller has to begin again from the roots.
        if (same != 1)
            return same;
    }
    return 1;
}

} // namespace

namespace {

// The pending pairs' walk for trees too deep for the recursion; apart, so that the common call keeps
// a small frame.
__attribute__((noinline)) bool identicalDeep(const MExpression& root, const MExpression& other)
{
    // The pending pairs: a few in place, so that comparing small trees allocates nothing (the
    // equality asks it at every level of its normal forms).
    using Pair = std::pair<const MExpression*, const MExpression*>;
    constexpr int kInPlace = 32;
    Pair inPlace[kInPlace];
    std::vector<Pair> spilled;
    int top = 0;
    inPlace[top++] = {&root, &other};
    while (top > 0) {
        Pair pair;
        // Spilled pairs are taken first, so the fixed array stays full until the vector has
        // drained. The order of comparison changes only how soon a difference is met, not the
        // answer.
        if (!spilled.empty()) {
            pair = spilled.back();
            spilled.pop_back();
        } else {
            pair = inPlace[--top];
        }
        const MExpression* a = pair.first;
        const MExpression* b = pair.second;
        if (a->kind() != b->kind() || a->kind() == MExpression::Illegal)
            return false;
        if (a->kind() == MExpression::TermLeaf) {
            if (!sameTerms(a->term(), b->term()))
                return false;
            continue;
        }
        if (attachedKind(a->kind())) {
            const MAttachedObject* x = a->attachedObject();
            const MAttachedObject* y = b->attachedObject();
            if (!x || !y || !x->equals(*y))
                return false;
            continue;
        }
        // Equal counts must be established before the loop, which indexes b's children by a's
        // count.
        if (a->childCount() != b->childCount())
            return false;
        for (int i = 0; i < a->childCount(); ++i) {
            if (top < kInPlace)
                inPlace[top++] = {a->child(i), b->child(i)};
            else
                spilled.emplace_back(a->child(i), b->child(i));
        }
    }
    return true;
}

} // namespace

// An answer of 0 or 1 from the recursion is final. Only -1 starts the explicit stack, which
// repeats the comparison from the root.
bool MExpression::isIdenticalTo(const MExpression& other) const
{
    const int same = identicalSmall(*this, other, 0);
    if (same >= 0)
        return same == 1;
    return identicalDeep(*this, other);
}

int MExpression::complexity() const
{
    int total = 0;
    anyNode(*this, [&](const MExpression& n) {
        if (n.m_kind == TermLeaf) {
            // A leaf counts its variables plus one for a coefficient other than 1, and at least 1
            // in total. With the childCount - 1 of inner nodes, 3x + 2 gives 2 for 3x, 1 for 2 and
            // 1 for the sum, so 4.
            int c = n.m_term.variableCount(false, false) + (coefficientIsOne(n.m_term) ? 0 : 1);
            total += c < 1 ? 1 : c;
        } else {
            total += n.childCount() - 1;
        }
        return false;
    });
    return total;
}

// Looks at the nodes of this tree only; containsKind also searches variable subscripts and
// attached objects.
bool MExpression::hasNodeOfKind(int kind) const
{
    return anyNode(*this, [kind](const MExpression& n) { return n.m_kind == kind; });
}

bool MExpression::containsKind(int kind) const
{
    return anyNode(*this, [kind](const MExpression& n) {
        if (n.m_kind == kind)
            return true;
        // A leaf may hold whole expressions in the subscripts of its variables, and the walk over
        // nodes does not enter them, so the term is asked to search them.
        if (n.m_kind == TermLeaf)
            return n.m_term.subscriptsContainKind(kind);
        const MAttachedObject* object = n.attachedObject();
        return object && object->containsKind(kind);
    });
}

bool MExpression::isFunctionNode() const
{
    return isFunctionKind(m_kind);
}

bool MExpression::containsFunctionNode() const
{
    return anyNode(*this, [](const MExpression& n) {
        const int k = n.m_kind;
        // Takes 38 to 45 as one run, which makes this wider than isFunctionNode: a node of kind 43
        // counts here but is not gathered by collectFunctionNodes.
        return inRange(k, 15, 17) || inRange(k, 20, 28) || inRange(k, 34, 36) || inRange(k, 38, 45);
    });
}

// The second predicate stops the descent below a function node, so only outermost ones are
// gathered: for sin(ln(x)) that is the sin node alone. The pointers refer to nodes of this tree,
// not to copies, and go stale when the tree is changed or destroyed.
void MExpression::collectFunctionNodes(MPointerArray<MExpression>& out) const
{
    anyNode(
        *this,
        [&out](const MExpression& n) {
            if (n.isFunctionNode())
                out.append(const_cast<MExpression*>(&n));
            return false;
        },
        [](const MExpression& n) { return !n.isFunctionNode(); });
}

// Tells two cases apart: 0 means there are no children, TermLeaf means there are some and they are
// leaves throughout.
int MExpression::firstNonLeafChildKind() const
{
    if (childCount() == 0)
        return 0;
    for (const MExpression* c : m_children) {
        if (c->m_kind != TermLeaf)
            return c->m_kind;
    }
    return TermLeaf;
}

// Looks below the first non-leaf child and no further; later siblings are not tried even if that
// child holds nothing but leaves. Without a non-leaf child the answer is 0.
int MExpression::firstNonLeafGrandchildKind() const
{
    for (const MExpression* c : m_children) {
        if (c->m_kind != TermLeaf)
            return c->firstNonLeafChildKind();
    }
    return 0;
}

bool MExpression::findKindOrPowerOfKind(int kind, MExpression& out) const
{
    const MExpression* found = nullptr;
    anyNode(*this, [&](const MExpression& n) {
        // A power whose base has the kind is matched as a whole, so searching sin(x)^2 for Sin can
        // hand back the power with its exponent.
        if (n.m_kind == kind || (n.m_kind == Power && n.child(0) && n.child(0)->m_kind == kind)) {
            found = &n;
            return true;
        }
        return false;
    });
    // A failed search leaves out as it was.
    if (!found)
        return false;
    MExpression copy(*found); // found may lie inside out
    out.clear();
    copy.copyInto(out);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Leaves and numbers

bool MExpression::equalsInteger(int n) const
{
    return m_kind == TermLeaf && m_term.equalsInteger(n);
}

bool MExpression::isConstantLeaf(bool piIsConstant, bool eIsConstant) const
{
    return m_kind == TermLeaf && m_term.isConstant(piIsConstant, eIsConstant);
}

bool MExpression::toInteger(int& out) const
{
    if (m_kind != TermLeaf)
        return false;
    // A subscripted variable never folds away, and normalising to find that out would compare the
    // subscripts.
    const MVariableList& raw = m_term.variables();
    // An entry with exponent 0 contributes a factor of one, so its subscript does not stand in the
    // way of a whole value.
    for (int i = 0; i < raw.count(); ++i) {
        if (raw.entryAt(i).hasSubscript() && raw.entryAt(i).exponent() != 0)
            return false;
    }
    // The value of the normal form: a raw i times i is -1, not its stored coefficient 1.
    return m_term.toInteger(out);
}

bool MExpression::coefficientAsInteger(int& out) const
{
    if (m_kind != TermLeaf)
        return false;
    // Reads the stored coefficient without normalising the term and ignores the variables, so 3x
    // is treated as 3 is. Use toInteger when the leaf as a whole must be a number. The local copy
    // takes the change if reduce alters it.
    MNumber c = m_term.coefficient();
    return c.reduce(out);
}

bool MExpression::isMixedNumberLeaf() const
{
    return m_kind == TermLeaf && m_term.isConstant(false, false)
        && m_term.coefficientRef().kind() == MNumber::Mixed;
}

bool MExpression::isNegative() const
{
    const MExpression* n = this;
    // Follows the first factor or the numerator down to a leaf, whose sign stands for the whole.
    // For (-3/4)·x the path is product, quotient, -3, so the answer is true. A descent that ends
    // at a sum, power or function gives false.
    while (n && (n->m_kind == Product || n->m_kind == Quotient))
        n = n->child(0);
    return isLeaf(n) && coefficientOf(n->m_term).isNegative();
}

bool MExpression::startsWithUnitVariable() const
{
    const MExpression* n = this;
    // Enters products but not quotients. x·3 passes because its leading leaf has coefficient 1 and
    // a variable; 2x fails on the coefficient and a leading 1 fails for want of a variable.
    while (n && n->m_kind == Product)
        n = n->child(0);
    return isLeaf(n) && coefficientIsOne(n->m_term) && n->m_term.variableCount(false, false) >= 1;
}

bool MExpression::endsWithRealConstant() const
{
    const MExpression* n = this;
    // Follows the last factor instead of the first, so x·(y·3) is judged by its 3.
    while (n && n->m_kind == Product)
        n = n->child(n->childCount() - 1);
    return ::isRealConstantLeaf(n);
}

bool MExpression::isConstantFraction() const
{
    // Pi and e are allowed above and below the bar, so pi/2 counts as a constant fraction.
    return m_kind == Quotient && isLeaf(child(0)) && isLeaf(child(1))
        && child(0)->m_term.isConstant(true, true) && child(1)->m_term.isConstant(true, true);
}

bool MExpression::isSignedConstantFraction() const
{
    if (isConstantFraction())
        return true;
    if (m_kind != Product || childCount() != 2)
        return false;
    // The sign may stand as a separate factor, as in -1·(3/4). Exactly two factors in this order
    // are accepted; the same factors swapped are not.
    const MExpression* first = child(0);
    return (first->equalsInteger(-1) || first->equalsInteger(1)) && child(1)->isConstantFraction();
}

bool MExpression::isPlainVariable(bool acceptI, bool countE) const
{
    if (m_kind != TermLeaf)
        return false;
    // The unit i has no letter once normalised, so it would fail the variable count below and
    // needs this case of its own.
    if (acceptI && m_term.isConstant(false, false) && coefficientOf(m_term).isImaginaryUnit())
        return true;
    if (!coefficientIsOne(m_term) || m_term.variableCount(false, false) != 1)
        return false;
    const std::vector<MVariableEntry> entries = m_term.variableEntries(true);
    // Pi takes a place in the variable list like a letter and would otherwise pass the count of
    // one.
    if (entries.empty() || entries.front().isPlain(kPi))
        return false;
    MVariableEntry highest;
    // The exponent must be 1, so x passes and x squared does not. With countE false, e is left out
    // of the search and a lone e is refused.
    return m_term.highestPowerVariable(highest, !countE) && highest.exponent() == 1;
}

// A sum of integer-coefficient leaves in at most one letter whose degrees never fall (order 1) or
// never rise (order -1).
static bool isOrderedIntegerPolynomial(const MExpression& e, int order)
{
    // The letters are counted with e and pi included, so x + pi already has two and is refused.
    if (e.kind() != MExpression::Sum || e.variableLetters(false, false).size() > 1)
        return false;
    int previous = 0;
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression* c = e.child(i);
        if (c->kind() != MExpression::TermLeaf || c->term().isImaginary())
            return false;
        // Works on a copy because normalising changes the number, and the kind is only meaningful
        // afterwards: a fraction that reduces to a whole number is accepted.
        MNumber coefficient = c->term().coefficient();
        coefficient.normalize();
        if (coefficient.kind() != MNumber::Integer)
            return false;
        const int degree = c->term().degree(false);
        // The first term has no predecessor to be compared with. Equal degrees pass in both
        // orders: 1 + x + x^2 has degrees 0, 1, 2 and is ascending, while 3 + 5 with degrees 0, 0
        // is both.
        if (i > 0 && (order > 0 ? degree < previous : degree > previous))
            return false;
        previous = degree;
    }
    return true;
}

bool MExpression::isIntegerPolynomialAscending() const
{
    return isOrderedIntegerPolynomial(*this, 1);
}

bool MExpression::isIntegerPolynomialDescending() const
{
    return isOrderedIntegerPolynomial(*this, -1);
}

// QuotientStacked holds whatever the parts are. QuotientStackedLeaves holds only when both parts
// are leaves without a mixed number, so a larger numerator makes the same style answer false.
bool MExpression::isStackedQuotient() const
{
    if (m_quotientStyle == QuotientStacked)
        return true;
    if (m_quotientStyle != QuotientStackedLeaves || !isLeaf(child(0)) || !isLeaf(child(1)))
        return false;
    return child(0)->m_term.coefficientRef().kind() != MNumber::Mixed
        && child(1)->m_term.coefficientRef().kind() != MNumber::Mixed;
}

bool MExpression::isConstantInAngleUnit() const
{
    // In degrees the leaves must be bare numbers; in radians pi is allowed too, so pi/3 is
    // constant in radians but not in degrees. Letter e is refused in both, and a node with neither
    // unit set gives false.
    if (m_angleUnit == Degrees)
        return !anyNode(*this,
            [](const MExpression& n) { return n.m_kind == TermLeaf && !n.m_term.isConstant(false, false); });
    if (m_angleUnit == Radians)
        return !anyNode(*this,
            [](const MExpression& n) { return n.m_kind == TermLeaf && !n.m_term.isConstant(true, false); });
    return false;
}

bool MExpression::needsParentheses() const
{
    switch (m_kind) {
    case Absolute:
    case Matrix:
    case GreatestInteger:
    case Norm:
        return false;
    case TermLeaf:
        break;
    default:
        return true;
    }
    // For the leaf cases below: 5, x and i need no parentheses, while -5, 2i, 2x, x squared and a
    // mixed number do. The order matters, as i must be let through before the general test for
    // imaginary coefficients.
    const MNumber c = coefficientOf(m_term);
    const bool constant = m_term.isConstant(false, false);
    if (constant && c.isImaginaryUnit())
        return false;
    if (c.isImaginary() || m_term.coefficientRef().kind() == MNumber::Mixed)
        return true;
    if (constant && !c.isNegative())
        return false;
    if (c.isInteger(1) && m_term.variableCount(false, false) == 1 && m_term.degree(false) == 1)
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Variables

bool MExpression::hasVariables(bool countImaginary) const
{
    return anyNode(*this, [countImaginary](const MExpression& n) {
        return n.m_kind == TermLeaf && n.m_term.hasVariables(countImaginary);
    });
}

bool MExpression::hasImaginary() const
{
    return anyNode(
        *this, [](const MExpression& n) { return n.m_kind == TermLeaf && n.m_term.isImaginary(); });
}

bool MExpression::hasVariable(char letter) const
{
    // Neither e nor pi is a variable here, matching variableLetters(true, true), which leaves both
    // out.
    if (letter == kE || letter == kPi)
        return false;
    return variableLetters(true, true).contains(letter);
}

MTerm MExpression::variablePart(bool dropE, bool dropPi) const
{
    if (m_kind == TermLeaf)
        return m_term.variablePart(dropE, dropPi);
    // Starting from 1, the variable parts of the leaves are multiplied together, so x + y yields
    // xy. The product only gathers letters and says nothing about the value or degree of the
    // expression.
    MTerm product(1);
    forEachLeaf(*this, [&](const MTerm& t) { product *= t.variablePart(dropE, dropPi); });
    return product;
}

QByteArray MExpression::variableLetters(bool excludeE, bool excludePi) const
{
    MTerm part = variablePart(excludeE, excludePi);
    // The list belongs to the local term, so normalising it leaves the tree alone. The loop then
    // keeps the first occurrence of each symbol.
    MVariableList& list = part.variablesRef();
    list.normalize();
    const QByteArray symbols = list.symbols(excludeE, excludePi);
    QByteArray distinct;
    for (char s : symbols) {
        if (!distinct.contains(s))
            distinct.append(s);
    }
    return distinct;
}

// Gives 0 both for no variable and for several, so a caller cannot tell the two apart. As e and pi
// are left out, 2·pi·r gives r.
char MExpression::singleVariable() const
{
    const QByteArray letters = variableLetters(true, true);
    return letters.size() == 1 ? letters[0] : 0;
}

bool MExpression::containsVariableOf(const MExpression& other) const
{
    // If other has no variable or more than one, letter is 0 and the answer is false even when the
    // two expressions share letters.
    const char letter = other.singleVariable();
    return letter != 0 && hasVariable(letter);
}

int MExpression::countTermsWithVariable(char letter) const
{
    int count = 0;
    // Counts leaves rather than occurrences: a leaf adds at most 1, however high the power of the
    // letter in it.
    forEachLeaf(*this, [&](const MTerm& t) { count += t.hasPlainVariable(letter) ? 1 : 0; });
    return count;
}

// Tries the candidates in the order given: with "xyz" and the tree x + y the answer is z. The
// character code 2, not the digit, reports a null list or one whose letters are all in use, so
// callers must test for it before using the result as a name.
char MExpression::firstAbsentLetter(const char* letters) const
{
    if (!letters)
        return 2;
    for (const char* p = letters; *p; ++p) {
        const char letter = *p;
        const bool occurs = anyNode(*this, [letter](const MExpression& n) {
            return n.m_kind == TermLeaf && n.m_term.symbols().contains(letter);
        });
        if (!occurs)
            return letter;
    }
    return 2;
}

bool MExpression::hasVariableExponent() const
{
    return anyNode(
        *this,
        [](const MExpression& n) {
            // The whole exponent is searched for letters, so 2^(x+1) counts; e and pi in an
            // exponent do not. Descent stops at a power, so one nested in another's base is not
            // examined for itself.
            return n.m_kind == Power && n.child(1) && !n.child(1)->variableLetters(true, true).isEmpty();
        },
        [](const MExpression& n) { return n.m_kind != Power; });
}

// ---------------------------------------------------------------------------------------------
// Limits

bool MExpression::isLimitFromLeft() const
{
    // The optional fourth child of a limit carries the side: -1 for the left, 1 for the right.
    return m_kind == Limit && childCount() == 4 && child(3)->equalsInteger(-1);
}

bool MExpression::isLimitFromRight() const
{
    return m_kind == Limit && childCount() == 4 && child(3)->equalsInteger(1);
}

bool MExpression::isTwoSidedLimit() const
{
    // Three children mean that no side was given; a fourth child other than -1 or 1 is read as
    // two-sided as well.
    return m_kind == Limit
        && (childCount() == 3 || (childCount() == 4 && !isLimitFromLeft() && !isLimitFromRight()));
}

bool limitsHaveSameSide(const MExpression& a, const MExpression& b)
{
    // Each pairing requires both nodes to be limits, so two nodes of other kinds never share a
    // side.
    return (a.isLimitFromLeft() && b.isLimitFromLeft()) || (a.isLimitFromRight() && b.isLimitFromRight())
        || (a.isTwoSidedLimit() && b.isTwoSidedLimit());
}

// ---------------------------------------------------------------------------------------------
// Display options and layout

namespace {

// Every transform ends by stamping the unit over the whole tree, so this walk skips the generic
// option plumbing and the rightmost-leaf search, whose answer is always false for a unit.
void setAngleUnitThroughout(MExpression& root, int code, qint32 MExpression::*unit)
{
    constexpr int kInPlace = 32;
    MExpression* inPlace[kInPlace];
    std::vector<MExpression*> spilled;
    int top = 0;
    inPlace[top++] = &root;
    while (top > 0) {
        MExpression* n;
        if (!spilled.empty()) {
            n = spilled.back();
            spilled.pop_back();
        } else {
            n = inPlace[--top];
        }
        // The field is written through a pointer to member that setDisplayOption supplies, so this
        // free function does not have to name it.
        n->*unit = code;
        if (n->kind() == MExpression::Matrix) {
            // A matrix is stamped itself and then passes the code to its attached object; its
            // child list is not walked.
            if (MAttachedObject* object = n->attachedObject())
                object->setDisplayOption(code);
            continue;
        }
        for (MExpression* c : n->childArray()) {
            // Leaves are stamped in passing, without a trip through the stack.
            if (c->childCount() == 0 && c->kind() != MExpression::Matrix) {
                c->*unit = code;
                continue;
            }
            if (top < kInPlace)
                inPlace[top++] = c;
            else
                spilled.push_back(c);
        }
    }
}

} // namespace

bool MExpression::setDisplayOption(int code, bool thisNodeOnly)
{
    qint32 MExpression::*field = nullptr;
    // The code itself selects the field, so the option numbers must stay distinct across groups.
    // An unknown code returns false before anything is written.
    if (inRange(code, QuotientStacked, QuotientStackedLeaves))
        field = &MExpression::m_quotientStyle;
    else if (inRange(code, ProductDot, ProductParenthesized))
        field = &MExpression::m_option2;
    else if (code == NegativeConstantsParenthesized || code == NegativeConstantsPlain)
        field = &MExpression::m_option3;
    else if (code == ImaginaryParenthesized || code == ImaginaryPlain)
        field = &MExpression::m_option4;
    else if (code == Degrees || code == Radians)
        field = &MExpression::m_angleUnit;
    else
        return false;
    // Setting a unit on a single node does not take this path; it falls through to apply below.
    if (!thisNodeOnly && field == &MExpression::m_angleUnit) {
        setAngleUnitThroughout(*this, code, &MExpression::m_angleUnit);
        return false;
    }
    const bool groupResult = code != Degrees && code != Radians;
    // A matrix hands the code to its cells and is not looked into further.
    auto apply = [&](const MExpression& n) {
        // Casting away const is allowed because the walk starts from this non-const member
        // function, so the nodes may be modified. The walk merely presents them as const.
        auto& node = const_cast<MExpression&>(n);
        node.*field = code;
        if (node.m_kind == Matrix && node.attachedObject())
            node.attachedObject()->setDisplayOption(code);
        return false;
    };
    if (thisNodeOnly) {
        apply(*this);
        return m_kind == Matrix ? false : groupResult;
    }
    anyNode(*this, apply, [](const MExpression& n) { return n.m_kind != Matrix; });
    // The result depends on the node reached by following last children: if that is a matrix the
    // answer is false, otherwise it is the group's result. A matrix elsewhere in the tree has no
    // influence on it.
    const MExpression* last = this;
    while (last->m_kind != Matrix && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    return last->m_kind == Matrix ? false : groupResult;
}

void MExpression::invalidateLayout()
{
    // Cached sizes live in three places: the node, a leaf's term and the attached object. Each
    // must be dropped, since a size left in one would be used again after the content or style has
    // changed.
    anyNode(*this, [](const MExpression& n) {
        auto& node = const_cast<MExpression&>(n);
        node.m_sizeCached = 0;
        if (node.m_kind == TermLeaf)
            node.m_term.invalidateLayout();
        else if (MAttachedObject* object = node.attachedObject())
            object->invalidateLayout();
        return false;
    });
}

// A tree without leaves gives 0.
int MExpression::maxDigitCount() const
{
    int most = 0;
    forEachLeaf(*this, [&](const MTerm& t) { most = std::max(most, t.maxDigitCount()); });
    return most;
}

int MExpression::maxDecimalPlaces() const
{
    int most = 0;
    forEachLeaf(*this, [&](const MTerm& t) { most = std::max(most, t.maxDecimalPlaces()); });
    return most;
}

// ---------------------------------------------------------------------------------------------
// Small rewrites

bool MExpression::isValid() const
{
    // A node of an attached kind without its object is invalid, as is one whose object reports
    // itself invalid.
    const auto invalid = [](const MExpression& n) {
        if (n.m_kind == Illegal)
            return true;
        if (!isAttachedKind(n.m_kind))
            return false;
        const MAttachedObject* object = n.attachedObject();
        return !object || !object->isValid();
    };
    // A term leaf, most of the nodes, is neither illegal nor attached: leaves never go through the
    // stack.
    if (m_kind == TermLeaf)
        return true;
    treewalk::SmallStack<const MExpression*, 32> pending;
    pending.push_back(this);
    while (!pending.empty()) {
        const MExpression* n = pending.back();
        pending.pop_back();
        if (invalid(*n))
            return false;
        for (const MExpression* c : n->m_children)
            if (c->m_kind != TermLeaf)
                pending.push_back(c);
    }
    return true;
}

void MExpression::flatten()
{
    // Post-order over the nodes that have children; each is flattened after all its children.
    treewalk::SmallStack<std::pair<MExpression*, int>, 32> frames;
    frames.push_back({this, 0});
    while (!frames.empty()) {
        MExpression* n = frames.back().first;
        // This reference points into the top frame. It is stepped before the child is pushed and
        // not touched after that, because a push may change the stack's storage.
        int& next = frames.back().second;
        if (next < n->childCount()) {
            MExpression* c = n->child(next++);
            if (c->childCount() > 0)
                frames.push_back({c, 0});
            continue;
        }
        frames.pop_back();
        // Children are finished first, so one level of merging is enough: in a + (b + (c + d)) the
        // inner sum is already b + c + d when the outer one takes it in.
        if (n->m_kind != Sum && n->m_kind != Product)
            continue;
        bool changed = false;
        // Most sums and products hold none of their own kind: their list stays as it is.
        const MPointerArray<MExpression>& children = n->m_children;
        const bool nested = std::any_of(
            children.begin(), children.end(), [&](const MExpression* c) { return c->m_kind == n->m_kind; });
        if (nested) {
            MPointerArray<MExpression> merged;
            for (int i = 0; i < n->childCount(); ++i) {
                MExpression* c = n->m_children[i];
                if (c->m_kind == n->m_kind) {
                    merged.appendAll(c->m_children);
                    // The grandchildren now belong to merged. Emptying the old list first keeps
                    // them from being tied to the node that is about to be deleted.
                    c->m_children.clear();
                    delete c;
                } else {
                    merged.append(c);
                }
            }
            n->m_children = std::move(merged);
            changed = true;
        }
        // A sum or product of one child becomes that child. The list is emptied before takeOver so
        // that the child is detached, and the shell is deleted afterwards. If a one-factor product
        // turns into a sum this way, a parent sum still merges it, because parents come later.
        if (n->childCount() == 1) {
            MExpression* only = n->m_children[0];
            n->m_children.clear();
            n->takeOver(*only);
            delete only;
            changed = true;
        }
        // A node that was already flat is not marked, so it keeps the state of its normal form.
        if (changed)
            n->markRaw();
    }
}

void MExpression::makeTermLeaf(const MTerm& term)
{
    MTerm copy(term); // term may belong to a child
    // The children go before the kind changes, so a former inner node does not remain a leaf with
    // children.
    deleteChildren();
    m_kind = TermLeaf;
    m_term = std::move(copy);
    markRaw();
}

void MExpression::makeTermLeaf(MTerm&& term)
{
    // Only a node with children may be handed a term of its own subtree; a leaf being read takes the
    // term in one move.
    if (childCount() > 0) {
        // Moving the term out must come before deleteChildren, which would otherwise destroy it
        // while it is still needed.
        MTerm taken(std::move(term));
        deleteChildren();
        m_term = std::move(taken);
    } else {
        m_term = std::move(term);
    }
    m_kind = TermLeaf;
    markRaw();
}

// Takes the index from trigNameIndex, and the table order must match it: csc is 3 and sec is 4. An
// index outside 0 to 5 gives an empty string rather than null, so the result can be used directly
// as text.
const char* trigFunctionName(int index)
{
    static const char* const names[6] = {"sin", "cos", "tan", "csc", "sec", "cot"};
    return index >= 0 && index < 6 ? names[index] : "";
}
