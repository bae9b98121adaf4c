/*
 * Keeps a set of expressions in one of three states: a finite list, all reals except a list, or
 * all reals. A separate refused mark takes precedence over the state in text, markup and layout.
 * Adding and removing single values can move the set between states, and union and difference are
 * built from those two steps. Some lookups and duplicate adds leave a cursor on a node, which
 * removeCurrent then uses. The measured box is cached for one font, so code that changes what is
 * shown has to clear it. Storage writes settings before nodes, because the reader needs the
 * settings to append the nodes correctly.
 */
#include "objects/msolutionset.h"
#include "notation/mbrackettext.h"
#include "notation/mexpressionlayout.h"
#include "notation/mlineartext.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mmathdrawing.h"
#include "foundation/painting/mscratchpainter.h"
#include "notation/mexpressionmarkup.h"
#include "values/mmarkup.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

// Used by toText alone; the bracket text, the delimited markup and the layout take the sentence
// below.
const char* const kAllRealsText = "{ All real numbers. }";
// On the page a sentence, as "No solution." is: braces around it read as a set holding a sentence.
const char* const kAllRealsDisplayText = "All real numbers.";
// Shown for an empty list until setDisplayText replaces it. toText ignores it and writes its own
// fixed words for an empty list.
const char* const kDefaultDisplayText = "No solution.";
const char* const kAllRealsExceptText = "All reals except ";
const char* const kRefusedText = "NOT SOLVED";
const char* const kRefusedDisplayText = "Not solved.";
// The record's state of a refused set; valid sets keep their states and bytes.
constexpr qint32 kRefusedRecordState = -4;

// " mult. 2" after a solution in text and on the page; without the leading space in AsciiMath.
CString multiplicityText(bool leadingSpace, int multiplicity)
{
    CString text;
    text.format(" mult. %i", multiplicity);
    if (!leadingSpace)
        text.removeRange(0, 1);
    return text;
}

// Multiplicities of a set that did not keep them are -1; a set that keeps them counts those once.
int countedMultiplicity(int multiplicity)
{
    // With this mapping, a union of a set that stored -1 with one that keeps multiplicities adds 1
    // for that solution instead of taking 1 away.
    return multiplicity < 1 ? 1 : multiplicity;
}

// The cached box belongs to one font: a set measured in a caption size and then in the base size must
// not report the first box.
QString fontCacheKey(const QFont& font)
{
    return font.key();
}

} // namespace

MSolutionSet::MSolutionSet()
    : m_displayText(kDefaultDisplayText)
{
}

// The cursor is left out on purpose of the list: it marks the last lookup in the source, not part
// of the set's value. The cached box may come along because the nodes it was measured from are the
// same.
MSolutionSet::MSolutionSet(const MSolutionSet& other)
    : MPrintable(other)
    , m_nodes(other.m_nodes)
    , m_boxValid(other.m_boxValid)
    , m_box(other.m_box)
    , m_boxFont(other.m_boxFont)
    , m_state(other.m_state)
    , m_keepMultiplicities(other.m_keepMultiplicities)
    , m_refused(other.m_refused)
    , m_displayText(other.m_displayText)
{
}

MSolutionSet& MSolutionSet::operator=(const MSolutionSet& other)
{
    // Without this test, a self-assignment would still reset the cursor below.
    if (this == &other)
        return *this;
    m_nodes = other.m_nodes;
    m_state = other.m_state;
    m_keepMultiplicities = other.m_keepMultiplicities;
    m_refused = other.m_refused;
    m_displayText = other.m_displayText;
    m_cursor = -1;
    // The source's box is taken over only together with nodes; an empty source leaves this set to
    // be measured afresh on the next layout.
    if (!other.m_nodes.empty()) {
        m_boxValid = other.m_boxValid;
        m_box = other.m_box;
        m_boxFont = other.m_boxFont;
    } else {
        clearBox();
    }
    return *this;
}

MSolutionSet::~MSolutionSet() = default;

// Const because the box is a cache and not part of the value. Validity and font key go together,
// as layout checks both before it trusts the box.
void MSolutionSet::clearBox() const
{
    m_boxValid = 0;
    m_box.clear();
    m_boxFont.clear();
}

// Moves the nodes out of a finished result and copies the settings. The cursor and box are reset
// since they described the old nodes. Callers build the result completely first, so a set can
// safely be combined with itself.
void MSolutionSet::takeContents(MSolutionSet&& other)
{
    m_nodes = std::move(other.m_nodes);
    m_state = other.m_state;
    m_keepMultiplicities = other.m_keepMultiplicities;
    m_refused = other.m_refused;
    m_displayText = other.m_displayText;
    m_cursor = -1;
    clearBox();
}

// ---- Building -----------------------------------------------------------------------------------

int MSolutionSet::find(const MExpression& value) const
{
    // A linear search with expression equality, which stops at the first match. It leaves the
    // cursor alone; callers that want the cursor moved do so themselves.
    for (int i = 0; i < count(); ++i) {
        if (m_nodes[size_t(i)].value == value)
            return i;
    }
    return -1;
}

// Returns 1 when the set already holds all reals, 2 when it is all reals except a list, 3 when a
// new node was appended to a list, and 0 for a duplicate or an unknown state. The 2 does not tell
// whether the value had been excluded.
int MSolutionSet::addSolution(const MExpression& value, int multiplicity)
{
    switch (m_state) {
    case AllReals:
        return 1;
    case AllRealsExcept: {
        // Adding a value here means lifting its exclusion. From "all reals except {2, 5}", adding
        // 2 leaves {5} excluded, and adding 5 after that empties the list, so the state becomes
        // AllReals.
        const int i = find(value);
        if (i >= 0) {
            m_nodes.erase(m_nodes.begin() + i);
            clearBox();
        }
        if (m_nodes.empty())
            setState(AllReals);
        return 2;
    }
    case List: {
        const int i = find(value);
        if (i < 0) {
            append(value, multiplicity);
            return 3;
        }
        // A duplicate adds no node but becomes the current one. When multiplicities are kept they
        // add up: 3 with multiplicity 1, added again with 2, ends at 3. Otherwise the stored -1
        // stays untouched.
        m_cursor = i;
        if (m_keepMultiplicities != 0) {
            m_nodes[size_t(i)].multiplicity += multiplicity;
            clearBox();
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Does not look for duplicates or check the state, so the caller must know that the value is new.
// Returns 2 for the first node and 1 for later ones. The given multiplicity is dropped in favour
// of -1 when the set does not keep them.
int MSolutionSet::append(const MExpression& value, int multiplicity)
{
    const bool wasEmpty = m_nodes.empty();
    m_nodes.push_back(SolutionNode {value, m_keepMultiplicities != 0 ? multiplicity : -1});
    clearBox();
    return wasEmpty ? 2 : 1;
}

// Returns whether the value is outside the set afterwards by this call's doing or already by
// exclusion; a list that lacks the value gives false.
bool MSolutionSet::removeSolution(const MExpression& value)
{
    switch (m_state) {
    case AllReals:
        // Taking one value out of all reals turns the set into its complement form: removing 4
        // gives "all reals except {4}".
        m_state = AllRealsExcept;
        m_nodes.clear();
        append(value, 1);
        return true;
    case AllRealsExcept:
        if (find(value) < 0)
            append(value, 1);
        return true;
    case List: {
        const int i = find(value);
        if (i < 0)
            return false;
        // The whole node goes, whatever its multiplicity. Erasing shifts the later indexes, so the
        // cursor is unset rather than left on another solution.
        m_nodes.erase(m_nodes.begin() + i);
        m_cursor = -1;
        clearBox();
        return true;
    }
    default:
        return false;
    }
}

// An unknown state is rejected before anything changes. Switching between List and AllRealsExcept
// keeps the nodes, which then change meaning from members to exclusions. A successful call also
// lifts the refused mark, so a mark that should last has to be set afterwards.
bool MSolutionSet::setState(int state)
{
    if (state != List && state != AllRealsExcept && state != AllReals)
        return false;
    m_state = state;
    m_refused = 0;
    if (state == AllReals) {
        m_nodes.clear();
        m_cursor = -1;
    }
    clearBox();
    return true;
}

// The flag can change only while isEmpty() holds, because nodes appended without it carry -1 and
// those appended with it carry real counts; a mixture would make the sums in addSolution wrong.
bool MSolutionSet::setKeepMultiplicities(bool keep)
{
    if (!isEmpty())
        return false;
    m_keepMultiplicities = keep ? 1 : 0;
    return true;
}

void MSolutionSet::setDisplayText(const CString& text)
{
    m_displayText = text;
    clearBox();
}

// Empties the set back to a plain list but keeps the multiplicity flag and the display text.
// restrictToInterval relies on this to carry both settings through to its result.
void MSolutionSet::clear()
{
    deleteSolutions();
    m_state = List;
    m_refused = 0;
}

// The nodes and the state stay as they are; the output methods test the mark first and do not get
// to them. The cached box has to go because it shows the list and not the refusal.
void MSolutionSet::markRefused()
{
    m_refused = 1;
    clearBox();
}

void MSolutionSet::deleteSolutions()
{
    m_nodes.clear();
    m_cursor = -1;
    clearBox();
}

// Works on the node that contains, multiplicityOf or a duplicate addSolution last found. With
// three nodes and the cursor at 1, the former third node becomes current; with the cursor at 2
// nothing follows, and it is unset.
bool MSolutionSet::removeCurrent()
{
    if (m_cursor < 0 || m_cursor >= count())
        return false;
    m_nodes.erase(m_nodes.begin() + m_cursor);
    // The following node now sits at the cursor's index; past the end the cursor is unset.
    if (m_cursor >= count())
        m_cursor = -1;
    clearBox();
    return true;
}

// ---- Queries ------------------------------------------------------------------------------------

bool MSolutionSet::contains(const MExpression& value) const
{
    // Searches the stored nodes, not the set's meaning: in the AllRealsExcept state a hit is an
    // excluded value. Use includes for membership. A hit moves the cursor even though the method
    // is const; a miss leaves it where it was.
    const int i = find(value);
    if (i < 0)
        return false;
    m_cursor = i;
    return true;
}

bool MSolutionSet::solutionAt(int index, MExpression& out) const
{
    int multiplicity = 0;
    return solutionAt(index, out, multiplicity);
}

bool MSolutionSet::solutionAt(int index, MExpression& out, int& multiplicity) const
{
    // A bad index leaves both output arguments unchanged.
    if (index < 0 || index >= count())
        return false;
    out = m_nodes[size_t(index)].value;
    multiplicity = m_nodes[size_t(index)].multiplicity;
    return true;
}

// The pointer leads into the node vector, so it holds only until nodes are added, removed or
// replaced. An index outside the list gives null.
const MExpression* MSolutionSet::solution(int index) const
{
    return index >= 0 && index < count() ? &m_nodes[size_t(index)].value : nullptr;
}

// Moves the cursor like contains. The result is -1 when the set did not keep multiplicities when
// the node was appended.
bool MSolutionSet::multiplicityOf(const MExpression& value, int& multiplicity) const
{
    const int i = find(value);
    if (i < 0)
        return false;
    m_cursor = i;
    multiplicity = m_nodes[size_t(i)].multiplicity;
    return true;
}

// Order does not count: {1, 2} equals {2, 1}. Multiplicities do, so a node stored with -1 differs
// from the same value stored with 1. The display text and the cursor are not compared.
bool MSolutionSet::operator==(const MSolutionSet& other) const
{
    if (m_state != other.m_state || m_refused != other.m_refused || count() != other.count())
        return false;
    std::vector<const SolutionNode*> unmatched;
    unmatched.reserve(other.m_nodes.size());
    for (const SolutionNode& node : other.m_nodes)
        unmatched.push_back(&node);
    for (const SolutionNode& node : m_nodes) {
        auto it = std::find_if(unmatched.begin(), unmatched.end(), [&node](const SolutionNode* candidate) {
            return candidate->multiplicity == node.multiplicity && candidate->value == node.value;
        });
        if (it == unmatched.end())
            return false;
        // A matched node is struck off so that it cannot answer for a second one. As the counts
        // were equal at the start, matching every node here leaves none over on the other side.
        unmatched.erase(it);
    }
    return true;
}

// An empty list has the fixed value 99. Multiplicities enter the hash only when they are kept.
qint32 MSolutionSet::solutionsHash() const
{
    if (m_nodes.empty())
        return 99;
    std::vector<qint32> values;
    values.reserve(m_nodes.size());
    for (const SolutionNode& node : m_nodes) {
        quint32 h = node.value.hash();
        if (m_keepMultiplicities != 0)
            h += quint32(node.multiplicity);
        values.push_back(qint32(h));
    }
    // Sorting makes the fold independent of the order of insertion, as operator== requires. Node
    // hashes 5 and 7 fold as 7, then 7 x 3 + 5 = 26, whichever was added first.
    std::sort(values.begin(), values.end(), [](qint32 a, qint32 b) { return a > b; });
    // Unsigned arithmetic wraps like the 32-bit two's-complement fold without overflowing.
    quint32 h = 0;
    for (const qint32 v : values)
        h = h * 3u + quint32(v);
    return qint32(h);
}

// The factor -3 separates an exclusion list from a plain list with the same nodes: 26 becomes -78.
// The refused mark is not part of the hash, so sets that differ in it alone collide although they
// are unequal.
qint32 MSolutionSet::hash() const
{
    switch (m_state) {
    case AllReals:
        return 314159;
    case List:
        return solutionsHash();
    case AllRealsExcept:
        return qint32(quint32(solutionsHash()) * quint32(-3));
    default:
        return 0;
    }
}

// The tests run from the strongest to the weakest: the refused mark hides the state, and the state
// decides whether the nodes are read at all. Multiplicities are written for a plain list only, and
// only above 1.
CString MSolutionSet::toText() const
{
    if (m_refused != 0)
        return kRefusedText;
    if (m_state == AllReals)
        return kAllRealsText;
    if (m_state != List && m_state != AllRealsExcept)
        return "ERROR 33.112";
    if (m_state == List && m_nodes.empty())
        return "NO SOLUTIONS";
    CString text(m_state == AllRealsExcept ? kAllRealsExceptText : "");
    text += "{";
    for (int i = 0; i < count(); ++i) {
        const SolutionNode& node = m_nodes[size_t(i)];
        if (i > 0)
            text += ", ";
        text += toLinearText(node.value);
        if (m_state == List && m_keepMultiplicities != 0 && node.multiplicity > 1)
            text += multiplicityText(true, node.multiplicity);
    }
    text += "}";
    return text;
}

// Follows the same order of tests as toText but with the display sentences, and an empty list
// shows the settable display text.
CString MSolutionSet::toBracketText() const
{
    if (m_refused != 0)
        return kRefusedDisplayText;
    if (m_state == AllReals)
        return kAllRealsDisplayText;
    if (m_state != List && m_state != AllRealsExcept)
        return "# Illegal meaning-Error 87 #";
    if (m_state == List && m_nodes.empty())
        return m_displayText;
    CString text(m_state == AllRealsExcept ? kAllRealsExceptText : "");
    text += "{";
    for (int i = 0; i < count(); ++i) {
        const SolutionNode& node = m_nodes[size_t(i)];
        if (i > 0)
            text += ", ";
        // The bracket writer rewrites its tree on the way.
        MExpression copy(node.value);
        CString part;
        text += ::toBracketText(copy, part, true, 0);
        if (m_state == List && m_keepMultiplicities != 0 && node.multiplicity > 1)
            text += multiplicityText(true, node.multiplicity);
    }
    text += "}";
    return text;
}

bool MSolutionSet::isIllegal() const
{
    return std::any_of(
        m_nodes.begin(), m_nodes.end(), [](const SolutionNode& node) { return !node.value.isValid(); });
}

bool MSolutionSet::containsKind(int kind) const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(),
        [kind](const SolutionNode& node) { return node.value.containsKind(kind); });
}

// Needs a number from each node: one that has none makes the whole call fail, and out is then left
// unchanged. An empty list fails too.
bool MSolutionSet::largestNumber(double& out) const
{
    if (m_nodes.empty())
        return false;
    double best = 0.0;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        double v = 0.0;
        if (!m_nodes[i].value.largestNumber(v))
            return false;
        // The first value is taken without comparison, since the starting 0.0 would otherwise win
        // over a list such as {-5, -2}, whose answer is -2.
        if (i == 0 || v > best)
            best = v;
    }
    out = best;
    return true;
}

void MSolutionSet::invalidateLayout()
{
    for (SolutionNode& node : m_nodes)
        node.value.invalidateLayout();
}

// ---- Rewriting ----------------------------------------------------------------------------------

void MSolutionSet::toMixedNumbers()
{
    // Values that have no mixed form keep their old expression.
    for (SolutionNode& node : m_nodes) {
        MExpression mixed;
        if (node.value.toMixedNumber(mixed))
            node.value = mixed;
    }
    clearBox();
}

// Converts what can be evaluated even if other nodes cannot, and returns false when at least one
// kept its form. Nodes that become the same decimal are not merged.
bool MSolutionSet::toDecimals()
{
    bool all = true;
    for (SolutionNode& node : m_nodes) {
        double v = 0.0;
        if (node.value.evaluate(v))
            node.value = MExpression(v);
        else
            all = false;
    }
    clearBox();
    return all;
}

void MSolutionSet::removeImaginary()
{
    // Only a list of members is filtered; exclusions from the reals stay as they are.
    if (m_state != List)
        return;
    const auto end = std::remove_if(
        m_nodes.begin(), m_nodes.end(), [](const SolutionNode& node) { return node.value.hasImaginary(); });
    if (end != m_nodes.end()) {
        m_nodes.erase(end, m_nodes.end());
        m_cursor = -1;
        clearBox();
    }
}

// ---- Set algebra --------------------------------------------------------------------------------

bool MSolutionSet::includes(const MExpression& value) const
{
    switch (m_state) {
    case AllReals:
        return true;
    case AllRealsExcept:
        return find(value) < 0;
    case List:
        return find(value) >= 0;
    default:
        return false;
    }
}

// The result starts as a copy of one operand where both have a list, so it inherits that operand's
// settings. If either set covers all reals, so does the union.
MSolutionSet MSolutionSet::unionWith(const MSolutionSet& other) const
{
    const auto known = [](int s) { return s == List || s == AllRealsExcept || s == AllReals; };
    if (!known(m_state) || !known(other.m_state)) {
        MSolutionSet r;
        r.m_keepMultiplicities = m_keepMultiplicities != 0 && other.m_keepMultiplicities != 0 ? 1 : 0;
        return r;
    }
    if (m_state == AllReals || other.m_state == AllReals) {
        MSolutionSet r;
        r.setState(AllReals);
        return r;
    }
    if (m_state != other.m_state) {
        // x is the set with exclusions and y the list. A value in y lifts the exclusion, so "all
        // reals except {1, 2}" with {2, 3} gives "all reals except {1}"; the 3 was already
        // included. The loop walks x because r shrinks meanwhile.
        const MSolutionSet& x = m_state == AllRealsExcept ? *this : other;
        const MSolutionSet& y = m_state == AllRealsExcept ? other : *this;
        MSolutionSet r(x);
        for (const SolutionNode& node : x.m_nodes) {
            if (y.find(node.value) >= 0)
                r.addSolution(node.value, 1);
        }
        return r;
    }
    MSolutionSet r(*this);
    // A value stays excluded only if both sets exclude it: except {1, 2} with except {2, 3} leaves
    // except {2}. If nothing is left, addSolution turns the result into AllReals.
    if (m_state == AllRealsExcept) {
        for (const SolutionNode& node : m_nodes) {
            if (other.find(node.value) < 0)
                r.addSolution(node.value, 1);
        }
        return r;
    }
    // Shared values add their multiplicities when this set keeps them: 2 with multiplicity 1 on
    // this side and 2 on the other gives 3.
    for (const SolutionNode& node : other.m_nodes)
        r.addSolution(node.value, countedMultiplicity(node.multiplicity));
    return r;
}

// Removing a set with exclusions leaves just the excluded values that this set has: {1, 2, 3}
// minus "all reals except {2, 5}" is {2}. Removing all reals, or a set of unknown state, leaves
// the empty r.
MSolutionSet MSolutionSet::difference(const MSolutionSet& other) const
{
    MSolutionSet r;
    r.m_keepMultiplicities = m_keepMultiplicities != 0 && other.m_keepMultiplicities != 0 ? 1 : 0;
    switch (other.m_state) {
    case AllRealsExcept:
        for (const SolutionNode& node : other.m_nodes) {
            if (!includes(node.value))
                continue;
            int m = 1;
            if (r.keepMultiplicities()) {
                // Multiplicities come from this set, where the value was a solution. The other
                // set's list only names exclusions, and a set that is not a list has no count to
                // give, so 1 stands.
                const int i = m_state == List ? find(node.value) : -1;
                if (i >= 0)
                    m = m_nodes[size_t(i)].multiplicity;
            }
            r.addSolution(node.value, m);
        }
        return r;
    case List:
        // The assignment also replaces the flag chosen above with this set's own. removeSolution
        // then handles the change of state, so all reals minus {4} becomes "all reals except {4}".
        r = *this;
        for (const SolutionNode& node : other.m_nodes) {
            if (r.includes(node.value))
                r.removeSolution(node.value);
        }
        return r;
    default:
        return r;
    }
}

void MSolutionSet::addAll(const MSolutionSet& other)
{
    // The union is complete before this set's nodes are replaced, so other may be this set itself.
    takeContents(unionWith(other));
}

void MSolutionSet::removeAll(const MSolutionSet& other)
{
    takeContents(difference(other));
}

MSolutionSet intersection(const MSolutionSet& a, const MSolutionSet& b)
{
    // Built on a minus (a minus b), so each pairing of states follows from difference. For {1, 2,
    // 3} and {2, 3, 4} the inner step gives {1} and the outer one {2, 3}. For all reals and {4}
    // the inner step gives all reals except 4, the outer one {4}.
    return a.difference(a.difference(b));
}

void intersectSolutionSets(MSolutionSet& out, const MSolutionSet& a, const MSolutionSet& b)
{
    out = intersection(a, b);
}

// ---- Interval restriction -----------------------------------------------------------------------

bool valueInInterval(double value, MRealInterval domain)
{
    // The tolerance applies at closed ends alone, where a rounding error must not push an end
    // value out. An open end compares strictly.
    const bool aboveLow
        = value > domain.low || (domain.lowClosed != 0 && approxEqual(value, domain.low, 4.0));
    const bool belowHigh
        = value < domain.high || (domain.highClosed != 0 && approxEqual(domain.high, value, 4.0));
    return aboveLow && belowHigh;
}

// Lists the values that a solution with at most one parameter takes inside the interval for
// whole-number parameters. With two or more parameters out is untouched; a later failure leaves it
// empty. True with an empty out means that a parametric solution has no value inside.
bool expandSolutionInInterval(MExpression solution, MRealInterval domain, MSolutionSet& out)
{
    const int parameters = solution.variableCount(true, true);
    if (parameters >= 2)
        return false;
    out.clear();
    if (parameters == 0) {
        double x = 0.0;
        if (!solution.evaluate(x) || !valueInInterval(x, domain))
            return false;
        out.addSolution(solution, 1);
        return true;
    }
    // The solution is treated as a + b x n: a is the coefficient of degree 0, and b is what the
    // rest gives at n = 1. A b near zero is turned away because the range of n comes from dividing
    // by it.
    MExpression c0;
    solution.coefficientOfDegree(c0, 0, true, false);
    double a = 0.0;
    if (!c0.evaluate(a))
        return false;
    double b = 0.0;
    if (!(solution - c0).evaluateAt(1.0, b) || approxEqual(b, 0.0, 4.0))
        return false;
    // Infinite ends would make the parameter range unbounded.
    if (!std::isfinite(domain.low) || !std::isfinite(domain.high))
        return false;
    // The ends of the interval as values of n, swapped when b is negative. For 30 + 90n on 0 to
    // 360 they are about -0.33 and 3.67.
    double t0 = (domain.low - a) / b;
    double t1 = (domain.high - a) / b;
    if (t1 < t0)
        std::swap(t0, t1);
    // Rounding outward adds a candidate at each side so that an end value is not lost to rounding;
    // the interval test in the loop decides. In the example n runs from -1 to 4, and -60 and 390
    // drop out, leaving 30, 120, 210 and 300.
    const double first = std::floor(t0);
    const double last = std::ceil(t1);
    // A tiny step or a wide domain would list more values than anyone can use.
    if (!std::isfinite(first) || !std::isfinite(last) || last - first + 1 > MSolutionSet::kMaxExpandedCount)
        return false;
    // Values that differ numerically cannot be equal, so the costly equality test only runs on a
    // value that comes close to an earlier one (a parameter under a square, say).
    std::vector<double> seen;
    for (int i = int(first); i <= int(last); ++i) {
        const MExpression value = solution.applyTo(MExpression(i));
        double w = 0.0;
        if (!value.evaluate(w) || !valueInInterval(w, domain))
            continue;
        const bool near
            = std::any_of(seen.begin(), seen.end(), [w](double v) { return approxEqual(v, w, 4.0); });
        // addSolution merges a value that is truly equal to an earlier one, while append skips the
        // search where the numbers already differ.
        if (near)
            out.addSolution(value, 1);
        else
            out.append(value, 1);
        seen.push_back(w);
    }
    return true;
}

bool MSolutionSet::restrictToInterval(
    double low, bool lowClosed, double high, bool highClosed, MSolutionSet& out) const
{
    // All reals pass through unchanged; the interval is not recorded in the result.
    if (m_state == AllReals) {
        out = *this;
        return true;
    }
    // A list of exclusions cannot be restricted here. The negated comparison also turns away an
    // end that is NaN. In both cases out is unchanged.
    if (m_state != List || !(high > low))
        return false;
    // out must not be this set, since clearing it would empty the nodes walked below.
    out.clear();
    const MRealInterval domain(low, lowClosed, high, highClosed);
    for (const SolutionNode& node : m_nodes) {
        MSolutionSet scratch;
        // A node that has no value inside or cannot be expanded is skipped without failing the
        // call. addAll merges values that several nodes produce.
        if (expandSolutionInInterval(node.value, domain, scratch))
            out.addAll(scratch);
    }
    return true;
}

bool MSolutionSet::restrictToInterval(double low, bool lowClosed, double high, bool highClosed)
{
    // The result keeps this set's flag and display text ("None" stays "None").
    MSolutionSet result;
    result.m_keepMultiplicities = m_keepMultiplicities;
    result.m_displayText = m_displayText;
    if (!restrictToInterval(low, lowClosed, high, highClosed, result))
        return false;
    // Reached only on success, so a failed restriction leaves this set as it was.
    takeContents(std::move(result));
    return true;
}

// ---- Markup -------------------------------------------------------------------------------------

bool MSolutionSet::hasMarkup(MarkupFormat format) const
{
    if (m_refused != 0)
        return false;
    switch (m_state) {
    case AllReals:
        return true;
    case List:
    case AllRealsExcept:
        // True for an empty list as well, so callers that need actual markup test for emptiness
        // themselves.
        return std::all_of(m_nodes.begin(), m_nodes.end(),
            [format](const SolutionNode& node) { return node.value.hasMarkup(format); });
    default:
        return false;
    }
}

CString MSolutionSet::markup(MarkupFormat format) const
{
    // Gives markup for a non-empty plain list only. The other states and a refused set yield an
    // empty string, as their sentences are text and not a formula.
    if (m_state != List || m_nodes.empty() || !hasMarkup(format))
        return CString();
    return listMarkup(static_cast<int>(format), false);
}

// Sentences are escaped as HTML, while lists come with their own math delimiters. Unlike markup,
// this covers each known state and the refused mark.
CString MSolutionSet::delimitedMarkup(DelimitedForm form) const
{
    if (m_refused != 0)
        return escapeHtml(kRefusedDisplayText);
    switch (m_state) {
    case AllReals:
        return escapeHtml(kAllRealsDisplayText);
    case List:
        if (m_nodes.empty())
            return escapeHtml(m_displayText);
        return listMarkup(static_cast<int>(form), true);
    case AllRealsExcept: {
        const CString list = listMarkup(static_cast<int>(form), true);
        // Without this test a list that has no markup would leave the introduction standing with
        // nothing after it.
        if (list.isEmpty())
            return CString();
        CString text(kAllRealsExceptText);
        text += list;
        return text;
    }
    default:
        return CString();
    }
}

CString MSolutionSet::listMarkup(int format, bool delimited) const
{
    // Form 2 takes the shorter of the two notations. LaTeX wins a tie and stands in when AsciiMath
    // is lacking, and the reverse holds when LaTeX is lacking.
    if (format == 2) {
        const CString latex = hasMarkup(MarkupFormat::Latex) ? listMarkup(0, true) : CString();
        const CString ascii = hasMarkup(MarkupFormat::AsciiMath) ? listMarkup(1, true) : CString();
        if (latex.isEmpty())
            return ascii;
        return !ascii.isEmpty() && ascii.length() < latex.length() ? ascii : latex;
    }
    if (format != 0 && format != 1)
        return CString();
    const MarkupFormat f = static_cast<MarkupFormat>(format);
    // A solution without markup in this format would leave a hole in the list.
    if (!hasMarkup(f))
        return CString();
    CString text;
    for (int i = 0; i < count(); ++i) {
        const SolutionNode& node = m_nodes[size_t(i)];
        if (i > 0)
            text = joinMarkup(f, text, ",");
        text = joinMarkup(f, text, node.value.markup(f));
        if (m_state == List && m_keepMultiplicities != 0 && node.multiplicity > 1) {
            // LaTeX carries the gap before the words inside the text itself; in AsciiMath it is a
            // piece of its own, so the text comes without its leading space.
            if (f == MarkupFormat::Latex) {
                text = joinMarkup(f, text, markupText(f, multiplicityText(true, node.multiplicity)));
            } else {
                text = joinMarkup(
                    f, text, joinMarkup(f, "\\ ", markupText(f, multiplicityText(false, node.multiplicity))));
            }
        }
    }
    CString out;
    if (f == MarkupFormat::AsciiMath) {
        if (delimited)
            out += "`";
        out += "{";
        out += text;
        out += "}";
        if (delimited)
            out += "`";
        return out;
    }
    if (delimited)
        out += "\\(";
    // Plain braces suffice when each solution is flat; otherwise \left and \right let them grow
    // with the tallest one.
    const bool flat = allSolutionsFlat();
    out += flat ? "\\{" : "\\left\\{";
    out += text;
    out += flat ? "\\}" : "\\right\\}";
    if (delimited)
        out += "\\)";
    return out;
}

bool MSolutionSet::allSolutionsFlat() const
{
    return std::all_of(m_nodes.begin(), m_nodes.end(),
        [](const SolutionNode& node) { return MExpressionMarkup::isFlat(node.value); });
}

QList<MPrintable*> MSolutionSet::children() const
{
    QList<MPrintable*> list;
    // The pointers lead to the set's own expressions: the caller does not own them, and they go
    // stale when the node vector changes.
    for (const SolutionNode& node : m_nodes)
        list.append(const_cast<MExpression*>(&node.value));
    return list;
}

int MSolutionSet::maxDecimalPlaces() const
{
    int places = 0;
    for (const SolutionNode& node : m_nodes)
        places = std::max(places, node.value.maxDecimalPlaces());
    return places;
}

// ---- Layout -------------------------------------------------------------------------------------

MBoxSize MSolutionSet::draw(QPainter* painter, MIntPoint& cursor, int measureOnly) const
{
    return layout(painter, cursor, baseFont(), measureOnly != 0);
}

MBoxSize MSolutionSet::layout(QPainter* painter, MIntPoint& cursor, const QFont& font, bool measureOnly) const
{
    const QString key = fontCacheKey(font);
    // The cache answers measuring calls only; a drawing call has to run through in any case to
    // paint and to move the cursor.
    if (measureOnly && m_boxValid != 0 && m_boxFont == key)
        return m_box;
    const MScratchPainter scratch(painter);
    if (scratch.isScratch())
        measureOnly = true;

    const QFont braceFont = symbolFont(font, false);
    const auto bracedList = [&](MBoxSize box) {
        // The opening brace comes before the solutions but must match their size, so they are
        // measured first and drawn after it. An introductory text arrives already drawn as box,
        // since all pieces share the cursor and have to be drawn from left to right.
        const MBoxSize inner = drawSolutions(painter, cursor, font, true);
        box.extendBeside(drawStretchedText(
            painter, braceFont, QStringLiteral("{"), cursor, inner, true, measureOnly, 18, 0.0));
        box.extendBeside(drawSolutions(painter, cursor, font, measureOnly));
        box.extendBeside(drawStretchedText(
            painter, braceFont, QStringLiteral("}"), cursor, inner, true, measureOnly, 18, 0.0));
        return box;
    };

    MBoxSize box;
    if (m_refused != 0) {
        box = drawTextBox(painter, font, QString::fromLatin1(kRefusedDisplayText), cursor, measureOnly);
        // Returns before the cache is filled, so the stored box does not come from the refusal
        // text.
        return box;
    }
    switch (m_state) {
    case AllReals:
        box = drawTextBox(painter, font, QString::fromLatin1(kAllRealsDisplayText), cursor, measureOnly);
        break;
    case List:
        if (m_nodes.empty())
            box = drawTextBox(painter, font, m_displayText.toQString(), cursor, measureOnly);
        else
            box = bracedList(MBoxSize());
        break;
    case AllRealsExcept:
        box = bracedList(
            drawTextBox(painter, font, QString::fromLatin1(kAllRealsExceptText), cursor, measureOnly));
        break;
    default:
        break;
    }
    // A box already valid for this font is kept and returned, so drawing reports the same size as
    // the earlier measurement.
    if (m_boxValid == 0 || m_boxFont != key) {
        m_box = box;
        m_boxFont = key;
        m_boxValid = 1;
    }
    return m_box;
}

// Measuring and drawing take the same path, so the size found for the braces includes the
// multiplicities and separators that are painted later.
MBoxSize MSolutionSet::drawSolutions(
    QPainter* painter, MIntPoint& cursor, const QFont& font, bool measureOnly) const
{
    const MScratchPainter scratch(painter);
    if (scratch.isScratch())
        measureOnly = true;
    MBoxSize box;
    for (int i = 0; i < count(); ++i) {
        const SolutionNode& node = m_nodes[size_t(i)];
        box.extendBeside(MExpressionLayout::drawExpression(
            node.value, painter, cursor, font, false, false, false, measureOnly, false));
        if (m_state == List && m_keepMultiplicities != 0 && node.multiplicity > 1) {
            box.extendBeside(drawTextBox(
                painter, font, multiplicityText(true, node.multiplicity).toQString(), cursor, measureOnly));
        }
        if (i + 1 < count())
            box.extendBeside(drawTextBox(painter, font, QStringLiteral(", "), cursor, measureOnly));
    }
    return box;
}

// ---- Storage ------------------------------------------------------------------------------------

CArchive& writeSolutionSet(CArchive& ar, const MSolutionSet& set)
{
    ar.writeInt32(MSolutionSet::kVersion);
    // The refused value takes the place of the state, so the original state is lost: a refused set
    // comes back as a refused list with its nodes.
    ar.writeInt32(set.isRefused() ? kRefusedRecordState : set.state());
    ar.writeInt32(set.keepMultiplicities() ? 1 : 0);
    ar.writeString(set.displayText());
    ar.writeInt32(set.count());
    // Nodes follow in list order, each as an expression and its multiplicity, with -1 written as
    // stored when the set does not keep them.
    for (int i = 0; i < set.count(); ++i) {
        MExpression value;
        int multiplicity = -1;
        set.solutionAt(i, value, multiplicity);
        writeExpression(ar, value);
        ar.writeInt32(multiplicity);
    }
    return ar;
}

CArchive& readSolutionSet(CArchive& ar, MSolutionSet& set)
{
    const auto fail = []() { MArchiveEndOfFile().raise(); };
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        fail();
    if (version > MSolutionSet::kVersion)
        throwFutureVersion();
    if (version < 1)
        fail();
    // Read into a fresh set so that a damaged record leaves the caller's set as it was.
    MSolutionSet loaded;
    qint32 state = ar.readInt32();
    const bool refused = state == kRefusedRecordState;
    if (refused)
        state = MSolutionSet::List;
    if (!loaded.setState(state))
        fail();
    // Version 1 records have neither flag nor display text. The flag must be in place before the
    // nodes are read, because append discards multiplicities without it.
    if (version >= 2) {
        loaded.m_keepMultiplicities = ar.readInt32() != 0 ? 1 : 0;
        ar.readString(loaded.m_displayText);
    }
    const qint32 count = ar.readInt32();
    // The count is checked before the loop so that a damaged record cannot ask for an endless
    // list.
    if (ar.hasReadPastEnd() || count < 0 || count > MSolutionSet::kMaxStoredCount)
        fail();
    // The larger size per item in version 2 accounts for the four bytes of the multiplicity.
    ar.requireItems(count, version >= 2 ? 8 : 4);
    // AllReals holds no list, but a record may still carry nodes; they are read and dropped.
    for (qint32 i = 0; i < count; ++i) {
        MExpression value;
        readExpression(ar, value);
        const qint32 multiplicity = version >= 2 ? ar.readInt32() : 1;
        if (ar.hasReadPastEnd())
            fail();
        if (state != MSolutionSet::AllReals)
            loaded.append(value, multiplicity);
    }
    // Comes last of the settings because setState lifts the mark.
    if (refused)
        loaded.markRefused();
    set = loaded;
    set.clearBox();
    return ar;
}
