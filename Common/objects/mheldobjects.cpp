/*
 * Puts relations, solution sets, pairs and tuples behind one interface, so that a container can
 * hold and use them without knowing their classes. A template adapter owns one value and forwards
 * to it; members whose names or results differ between classes are specialised class by class.
 * Static initialisers register a factory for each kind and two readers for typed text, and the
 * holdMaths overloads wrap an existing value for the container's typed constructors. The
 * typed-text readers build expressions first and hand the finished object to holdMaths. At the
 * end, a separate function picks out of an object the expression that a graph plots.
 */
#include "notation/mheldmaths.h"

#include "foundation/objects/carchive.h"
#include "foundation/text/mscanning.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/mheldobjects.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "objects/msolutionset.h"

#include <vector>

namespace {

// The adapter of one class; the members that differ between classes are defined per class below.
template <class T> class MHeldMathsOf final : public MHeldMaths
{
public:
    // The adapter keeps its own copy, so the object passed in need not outlive it.
    explicit MHeldMathsOf(const T& value)
        : m_value(value)
    {
    }
    // Needed by the factories below, which make an empty adapter first and have read() fill it
    // from an archive.
    MHeldMathsOf() = default;

    // Declared here without a general definition, like text, hash, transform, write and the others
    // that end in a semicolon. Each held class therefore needs its own specialisation; a new class
    // that lacks one fails at link time, not when it is compiled.
    qint32 kind() const override;
    std::unique_ptr<MHeldMaths> clone() const override { return std::make_unique<MHeldMathsOf<T>>(m_value); }
    // The pointer has lost its type, so the caller must cast it to the class that kind() stands
    // for. It points into the adapter and dies with it.
    void* address() override { return &m_value; }
    MPrintable& printable() override { return m_value; }
    CString text() const override;
    CString bracketText() const override;
    bool canWriteBracketText() const override;
    qint32 hash() const override;
    // Precondition: other holds the same class as this adapter. The cast is not checked at run
    // time, so the kinds have to be compared before this is called.
    bool equals(const MHeldMaths& other) const override
    {
        return m_value == static_cast<const MHeldMathsOf<T>&>(other).m_value;
    }
    bool isIllegal() const override;
    bool containsKind(int nodeKind) const override { return m_value.containsKind(nodeKind); }
    bool largestNumber(double& out) const override { return m_value.largestNumber(out); }
    void invalidateLayout() override { m_value.invalidateLayout(); }
    bool transform(MTransformOp operation, MTransformOptions* options) override;
    bool isMathKind() const override;
    bool mayGiveMarkup() const override;
    // Serves the classes whose draw takes a font directly, the pair and the n-tuple. The relations
    // and the solution set replace it with specialisations, because their drawing functions have
    // other names.
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const override
    {
        return m_value.draw(painter, position, font, measureOnly);
    }
    void write(CArchive& ar) const override;
    void read(CArchive& ar) override;

    T& value() { return m_value; }

private:
    T m_value;
};

} // namespace

// ---- ordered pair, kind 908 ----

template <> qint32 MHeldMathsOf<MOrderedPair>::kind() const
{
    return MMathObject::OrderedPairKind;
}
template <> CString MHeldMathsOf<MOrderedPair>::text() const
{
    return m_value.toLinearText();
}
template <> CString MHeldMathsOf<MOrderedPair>::bracketText() const
{
    return m_value.toBracketText();
}
template <> bool MHeldMathsOf<MOrderedPair>::canWriteBracketText() const
{
    return true;
}
template <> qint32 MHeldMathsOf<MOrderedPair>::hash() const
{
    return m_value.hashCode();
}
// Transforms both coordinates in place through references. The pair's own layout is then dropped,
// since its measurements were taken from the coordinates as they stood before.
template <> bool MHeldMathsOf<MOrderedPair>::transform(MTransformOp operation, MTransformOptions* options)
{
    m_value.xRef().transform(operation, options);
    m_value.yRef().transform(operation, options);
    m_value.invalidateLayout();
    return true;
}
template <> bool MHeldMathsOf<MOrderedPair>::isIllegal() const
{
    return m_value.isIllegal();
}
template <> bool MHeldMathsOf<MOrderedPair>::isMathKind() const
{
    return true;
}
template <> bool MHeldMathsOf<MOrderedPair>::mayGiveMarkup() const
{
    return true;
}
// Serialize is one function for both directions, called by read as well, and so is not const. The
// cast lets the const write use it.
template <> void MHeldMathsOf<MOrderedPair>::write(CArchive& ar) const
{
    const_cast<MOrderedPair&>(m_value).Serialize(ar);
}
template <> void MHeldMathsOf<MOrderedPair>::read(CArchive& ar)
{
    m_value.Serialize(ar);
}

// ---- n-tuple, kind 1308 ----

template <> qint32 MHeldMathsOf<MOrderedNTuple>::kind() const
{
    return MMathObject::NTupleKind;
}
template <> CString MHeldMathsOf<MOrderedNTuple>::text() const
{
    return m_value.toLinearText();
}
template <> CString MHeldMathsOf<MOrderedNTuple>::bracketText() const
{
    return m_value.toBracketText();
}
template <> bool MHeldMathsOf<MOrderedNTuple>::canWriteBracketText() const
{
    return true;
}
template <> qint32 MHeldMathsOf<MOrderedNTuple>::hash() const
{
    return m_value.hashCode();
}
// The same steps as for a pair, over a variable number of components. A tuple without components
// has nothing to transform and answers false.
template <> bool MHeldMathsOf<MOrderedNTuple>::transform(MTransformOp operation, MTransformOptions* options)
{
    // Components are counted from 0 here, in step with the setComponent calls in readTuple.
    for (int i = 0; i < m_value.count(); ++i)
        m_value.component(i)->transform(operation, options);
    m_value.invalidateLayout();
    return m_value.count() > 0;
}
template <> bool MHeldMathsOf<MOrderedNTuple>::isIllegal() const
{
    return m_value.isIllegal();
}
template <> bool MHeldMathsOf<MOrderedNTuple>::isMathKind() const
{
    return true;
}
template <> bool MHeldMathsOf<MOrderedNTuple>::mayGiveMarkup() const
{
    return true;
}
template <> void MHeldMathsOf<MOrderedNTuple>::write(CArchive& ar) const
{
    const_cast<MOrderedNTuple&>(m_value).Serialize(ar);
}
template <> void MHeldMathsOf<MOrderedNTuple>::read(CArchive& ar)
{
    m_value.Serialize(ar);
}

// ---- equation 208, inequality 308, compound inequality 808, approximation 1408 ----
// The relations name their texts toText and draw in a font through drawWithFont.

#define KELBOR_RELATION_ADAPTER(Class, tag)                                                                  \
    template <> qint32 MHeldMathsOf<Class>::kind() const                                                     \
    {                                                                                                        \
        return tag;                                                                                          \
    }                                                                                                        \
    template <> CString MHeldMathsOf<Class>::text() const                                                    \
    {                                                                                                        \
        return m_value.toText();                                                                             \
    }                                                                                                        \
    template <> CString MHeldMathsOf<Class>::bracketText() const                                             \
    {                                                                                                        \
        return m_value.toBracketText();                                                                      \
    }                                                                                                        \
    template <> qint32 MHeldMathsOf<Class>::hash() const                                                     \
    {                                                                                                        \
        return m_value.hash();                                                                               \
    }                                                                                                        \
    template <> bool MHeldMathsOf<Class>::transform(MTransformOp operation, MTransformOptions* options)      \
    {                                                                                                        \
        m_value.transformSides(operation, options);                                                          \
        m_value.invalidateLayout();                                                                          \
        return true;                                                                                         \
    }                                                                                                        \
    template <> bool MHeldMathsOf<Class>::isIllegal() const                                                  \
    {                                                                                                        \
        return m_value.isIllegal();                                                                          \
    }                                                                                                        \
    template <> bool MHeldMathsOf<Class>::isMathKind() const                                                 \
    {                                                                                                        \
        return true;                                                                                         \
    }                                                                                                        \
    template <> bool MHeldMathsOf<Class>::mayGiveMarkup() const                                              \
    {                                                                                                        \
        return true;                                                                                         \
    }                                                                                                        \
    template <>                                                                                              \
    MBoxSize MHeldMathsOf<Class>::draw(                                                                      \
        QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const                   \
    {                                                                                                        \
        return m_value.drawWithFont(painter, position, font, measureOnly);                                   \
    }

// The tags are plain numbers, while the registration below uses the constants of MMathObject; the
// two must agree, or an adapter would report a kind other than the one its factory is registered
// under. The macro leaves out canWriteBracketText, write and read, which differ among the four
// relations and follow one by one.
KELBOR_RELATION_ADAPTER(MEquation, 208)
KELBOR_RELATION_ADAPTER(MInequality, 308)
KELBOR_RELATION_ADAPTER(MCompoundInequality, 808)
KELBOR_RELATION_ADAPTER(MApproximation, 1408)
#undef KELBOR_RELATION_ADAPTER

template <> bool MHeldMathsOf<MEquation>::canWriteBracketText() const
{
    return true;
}
template <> bool MHeldMathsOf<MInequality>::canWriteBracketText() const
{
    return true;
}
template <> bool MHeldMathsOf<MApproximation>::canWriteBracketText() const
{
    return true;
}
// A compound inequality that does not pass its own test would not read back as written.
template <> bool MHeldMathsOf<MCompoundInequality>::canWriteBracketText() const
{
    return m_value.isValid();
}

// Equations, inequalities and approximations are stored by free functions in matching write and
// read pairs, whereas the compound inequality has a Serialize of its own. A change to the record
// on one side of a pair has to be made on the other side too.
template <> void MHeldMathsOf<MEquation>::write(CArchive& ar) const
{
    writeEquation(ar, m_value);
}
template <> void MHeldMathsOf<MEquation>::read(CArchive& ar)
{
    readEquation(ar, m_value);
}
template <> void MHeldMathsOf<MInequality>::write(CArchive& ar) const
{
    writeInequality(ar, m_value);
}
template <> void MHeldMathsOf<MInequality>::read(CArchive& ar)
{
    readInequality(ar, m_value);
}
template <> void MHeldMathsOf<MCompoundInequality>::write(CArchive& ar) const
{
    const_cast<MCompoundInequality&>(m_value).Serialize(ar);
}
template <> void MHeldMathsOf<MCompoundInequality>::read(CArchive& ar)
{
    m_value.Serialize(ar);
}
template <> void MHeldMathsOf<MApproximation>::write(CArchive& ar) const
{
    writeApproximation(ar, m_value);
}
template <> void MHeldMathsOf<MApproximation>::read(CArchive& ar)
{
    readApproximation(ar, m_value);
}

// ---- solution set, kind 408 ----

template <> qint32 MHeldMathsOf<MSolutionSet>::kind() const
{
    return MMathObject::SolutionSetKind;
}
template <> CString MHeldMathsOf<MSolutionSet>::text() const
{
    return m_value.toText();
}
template <> CString MHeldMathsOf<MSolutionSet>::bracketText() const
{
    return m_value.toBracketText();
}
template <> bool MHeldMathsOf<MSolutionSet>::canWriteBracketText() const
{
    return true;
}
template <> qint32 MHeldMathsOf<MSolutionSet>::hash() const
{
    return m_value.hash();
}
// A solution set holds its solutions in the form its solver gave them.
template <> bool MHeldMathsOf<MSolutionSet>::transform(MTransformOp operation, MTransformOptions* options)
{
    (void)operation;
    (void)options;
    // The answer false tells the caller that nothing was transformed; the layout can stay because
    // the contents did not change.
    return false;
}
template <> bool MHeldMathsOf<MSolutionSet>::isIllegal() const
{
    return m_value.isIllegal();
}
// An empty set prints as words, not maths.
template <> bool MHeldMathsOf<MSolutionSet>::isMathKind() const
{
    return m_value.count() > 0;
}
// Stricter than isMathKind: the set must hold solutions and also be in the List state. A set in
// another state gives no markup even when its count is above 0.
template <> bool MHeldMathsOf<MSolutionSet>::mayGiveMarkup() const
{
    return m_value.state() == MSolutionSet::List && m_value.count() > 0;
}
// This specialisation has to stand before makeHeld and holdMaths, which instantiate the adapter.
// C++ requires it to be declared before the first use that would otherwise instantiate the general
// draw.
template <>
MBoxSize MHeldMathsOf<MSolutionSet>::draw(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    return m_value.layout(painter, position, font, measureOnly);
}
template <> void MHeldMathsOf<MSolutionSet>::write(CArchive& ar) const
{
    writeSolutionSet(ar, m_value);
}
template <> void MHeldMathsOf<MSolutionSet>::read(CArchive& ar)
{
    readSolutionSet(ar, m_value);
}

namespace {

// ---- Registration ----

template <class T> std::unique_ptr<MHeldMaths> makeHeld()
{
    // The value is default-constructed and means nothing until read() has filled it.
    return std::make_unique<MHeldMathsOf<T>>();
}

// The constant exists for its initialiser, which registers the factories during static
// initialisation. The calls are joined by &&, so a registration that answers false keeps the ones
// after it from running.
const bool kKindsRegistered = MHeldMaths::registerKind(MMathObject::OrderedPairKind, &makeHeld<MOrderedPair>)
    && MHeldMaths::registerKind(MMathObject::NTupleKind, &makeHeld<MOrderedNTuple>)
    && MHeldMaths::registerKind(MMathObject::EquationKind, &makeHeld<MEquation>)
    && MHeldMaths::registerKind(MMathObject::InequalityKind, &makeHeld<MInequality>)
    && MHeldMaths::registerKind(MMathObject::SolutionSetKind, &makeHeld<MSolutionSet>)
    && MHeldMaths::registerKind(MMathObject::CompoundInequalityKind, &makeHeld<MCompoundInequality>)
    && MHeldMaths::registerKind(MMathObject::ApproximationKind, &makeHeld<MApproximation>);

} // namespace

// The overloads from here on differ in the class they take. Each copies its argument into a new
// adapter and gives the caller ownership; later changes to the argument do not reach the copy.
std::unique_ptr<MHeldMaths> holdMaths(const MOrderedPair& pair)
{
    return std::make_unique<MHeldMathsOf<MOrderedPair>>(pair);
}

std::unique_ptr<MHeldMaths> holdMaths(const MOrderedNTuple& tuple)
{
    return std::make_unique<MHeldMathsOf<MOrderedNTuple>>(tuple);
}

std::unique_ptr<MHeldMaths> holdMaths(const MEquation& equation)
{
    return std::make_unique<MHeldMathsOf<MEquation>>(equation);
}

std::unique_ptr<MHeldMaths> holdMaths(const MInequality& inequality)
{
    return std::make_unique<MHeldMathsOf<MInequality>>(inequality);
}

std::unique_ptr<MHeldMaths> holdMaths(const MSolutionSet& set)
{
    return std::make_unique<MHeldMathsOf<MSolutionSet>>(set);
}

std::unique_ptr<MHeldMaths> holdMaths(const MCompoundInequality& compound)
{
    return std::make_unique<MHeldMathsOf<MCompoundInequality>>(compound);
}

std::unique_ptr<MHeldMaths> holdMaths(const MApproximation& approximation)
{
    return std::make_unique<MHeldMathsOf<MApproximation>>(approximation);
}

// ---- The container's typed constructors ----

MMathObject::MMathObject(const MEquation& equation)
    : MMathObject(holdMaths(equation))
{
}

// Delegates to the constructor that takes a holder, as the other typed constructors here do. They
// are defined in this place because holdMaths needs the complete class of the value.
MMathObject::MMathObject(const MInequality& inequality)
    : MMathObject(holdMaths(inequality))
{
}

MMathObject::MMathObject(const MSolutionSet& set)
    : MMathObject(holdMaths(set))
{
}

MMathObject::MMathObject(const MCompoundInequality& compound)
    : MMathObject(holdMaths(compound))
{
}

MMathObject::MMathObject(const MOrderedPair& pair)
    : MMathObject(holdMaths(pair))
{
}

MMathObject::MMathObject(const MOrderedNTuple& tuple)
    : MMathObject(holdMaths(tuple))
{
}

MMathObject::MMathObject(const MApproximation& approximation)
    : MMathObject(holdMaths(approximation))
{
}

// ---- Relations, pairs and tuples read from typed text ----

namespace {

// Tries the relations in a fixed order: approximation, then the signs < and >, then =. The order
// matters because "~=" and "<=" both contain "=" and would otherwise be split as equations. The
// signs are located in t2, while the inequality classes parse t1 themselves. A result comes with
// Taken; a null pointer comes with Unreadable when a sign was found but its sides did not read, or
// with NoRelation when there was no sign to split at.
std::unique_ptr<MHeldMaths> readRelation(const CString& t1, const CString& t2, MHeldMaths::RelationRead& read)
{
    int at = t2.find("~=");
    // A sign at index 0 has no left side, so it counts as not found here and in the tests below.
    // Either spelling is two characters long: "x~=3" gives at = 1, left "x" and right "3", which
    // starts at index 3.
    if (at <= 0)
        at = t2.find("=~");
    if (at > 0) {
        MExpression left;
        MExpression right;
        if (!MMathObject::readTidiedExpression(t2.substring(0, at), left)
            || !MMathObject::readTidiedExpression(t2.substringFrom(at + 2), right)) {
            read = MHeldMaths::RelationRead::Unreadable;
            return nullptr;
        }
        read = MHeldMaths::RelationRead::Taken;
        return holdMaths(MApproximation(left, right));
    }

    // Leaves in less the position of whichever sign comes first. With "<" at 5 and ">" at 2 it
    // becomes 2; with no "<" at all it takes the position of ">", which is -1 if that is missing
    // too.
    int less = t2.find('<');
    const int greater = t2.find('>');
    if (less < 0 || (greater >= 0 && greater < less))
        less = greater;
    if (less > 0) {
        // The chain is tried before the simple inequality, which splits at the first sign only: it
        // would take "1<x<5" as 1 on the left and "x<5" on the right.
        const MCompoundInequality compound(t1);
        // "<>" is the not-equal sign of a simple inequality, never a part of a chain.
        if (compound.isValid() && t1.find("<>") <= 0 && !compound.isIllegal()) {
            read = MHeldMaths::RelationRead::Taken;
            return holdMaths(compound);
        }
        // Takes what is not a chain, including "<>".
        const MInequality inequality(t1.constData());
        if (inequality.isValid() && !inequality.isIllegal()) {
            read = MHeldMaths::RelationRead::Taken;
            return holdMaths(inequality);
        }
        // Stops here instead of going on to the "=" search, where "x<=3" would be split into "x<"
        // and "3".
        read = MHeldMaths::RelationRead::Unreadable;
        return nullptr;
    }

    int equals = t2.find('=');
    // An "=" at the very start has nothing on its left and is reported as no relation, the same as
    // text without the sign.
    if (equals <= 0) {
        read = MHeldMaths::RelationRead::NoRelation;
        return nullptr;
    }
    // Each "=" in turn: "f(x=1) = 2" splits at the second one.
    for (; equals >= 0; equals = t2.find('=', equals + 1)) {
        // Fresh expressions for each attempt, so a half-read split leaves nothing behind for the
        // next one.
        MExpression left;
        MExpression right;
        if (MMathObject::readTidiedExpression(t2.substring(0, equals), left)
            && MMathObject::readTidiedExpression(t2.substringFrom(equals + 1), right)) {
            read = MHeldMaths::RelationRead::Taken;
            return holdMaths(MEquation(left, right));
        }
    }
    // Every "=" was tried and none had a readable expression on both sides.
    read = MHeldMaths::RelationRead::Unreadable;
    return nullptr;
}

// Splits text at its outermost commas and reads each piece as a component. For "(1,f(2,3))" the
// outer parentheses go first, leaving "1,f(2,3)"; the comma at index 1 splits, the one at index 5
// lies inside parentheses and does not, so the result is the pair of 1 and f(2,3). A null pointer
// means that the text is no tuple or that a piece did not read; unlike readRelation, it does not
// say which.
std::unique_ptr<MHeldMaths> readTuple(const CString& input)
{
    CString text = input;
    // Without this step the outer parentheses would put the separating commas at depth 1, and none
    // of them would be recorded.
    if (isWrappedInParentheses(text.constData())) {
        text.removeRange(0, 1);
        if (text.endsWith(")"))
            text.chopEnd(1);
    }
    std::vector<int> commas;
    int parentheses = 0;
    int brackets = 0;
    const int n = text.length();
    for (int i = 0; i < n; ++i) {
        switch (text.charAt(i)) {
        case '(':
            ++parentheses;
            break;
        case ')':
            --parentheses;
            break;
        case '[':
            ++brackets;
            break;
        case ']':
            --brackets;
            break;
        case ',':
            // A comma within parentheses or square brackets belongs to a function call or some
            // other inner part, not to the tuple.
            if (parentheses == 0 && brackets == 0)
                commas.push_back(i);
            break;
        default:
            break;
        }
        // The totals at the end are not enough: "1)+(2,3" closes before it opens, yet ends at
        // depth 0 with its comma at depth 0.
        if (parentheses < 0 || brackets < 0)
            return nullptr;
    }
    // Text without an outer comma is a single expression and is left to other readers.
    if (parentheses != 0 || brackets != 0 || commas.empty())
        return nullptr;

    // One more piece than commas, so there are at least two components from here on.
    std::vector<MExpression> components(commas.size() + 1);
    int start = 0;
    for (size_t k = 0; k < components.size(); ++k) {
        // The last piece has no comma after it and runs to the end of the text. In "1,f(2,3)", of
        // length 8, the pieces are 0 to 1 and 2 to 8, end not included.
        const int end = k < commas.size() ? commas[k] : n;
        // An empty piece is a typing slip, not the component 0.
        if (!MMathObject::readTidiedExpression(text.substring(start, end - start), components[k]))
            return nullptr;
        start = end + 1;
    }
    // Two components make the ordered pair, a class and kind of its own; the n-tuple made here has
    // three or more.
    if (components.size() == 2)
        return holdMaths(MOrderedPair(components[0], components[1]));
    MOrderedNTuple tuple;
    // The count is set first so that the components exist before they are assigned.
    tuple.setCount(int(components.size()));
    for (size_t k = 0; k < components.size(); ++k)
        tuple.setComponent(int(k), components[k]);
    return holdMaths(tuple);
}

// The comma operator turns the registration call into an initialiser with the value true, so the
// readers are registered during static initialisation.
const bool kReadersRegistered = (MHeldMaths::registerTextReaders(&readRelation, &readTuple), true);

} // namespace

// ---- The expression a graph plots ----

namespace {

// A side that is exactly that letter.
bool isLetter(const MExpression& side, const char* letter)
{
    // Compares the whole side with the bare letter, so "2y" or "y+1" does not count as y.
    return side == MExpression(letter);
}

// The letter must also be missing from the other side: y = y + x has y alone on the left but does
// not give y as a function of x.
bool isAloneOpposite(const MExpression& side, const MExpression& other, const char* letter)
{
    return isLetter(side, letter) && !other.hasVariable(letter[0]);
}

} // namespace

// out and inTermsOfX are set only when the result is true. The message is optional and is written
// for the two refusals that have a text; an object that is neither an expression nor an equation
// gives false and leaves it alone.
bool graphExpression(const MMathObject& object, MExpression& out, int& inTermsOfX, CString* message)
{
    if (object.kind() == MMathObject::Expression) {
        const int count = object.expression().variableCount(true, true);
        if (count == 1 && object.expression().variableLetters(true, true) == "y") {
            out = object.expression();
            inTermsOfX = 0;
            return true;
        }
        // Covers constants and any single letter other than "y". The expression 5 has no variables
        // and is plotted as y = 5; t^2 is treated as if t were x.
        if (count <= 1) {
            out = object.expression();
            inTermsOfX = 1;
            return true;
        }
        if (message)
            *message = "Too many variables";
        return false;
    }
    // Null when the object holds something other than an equation.
    const MEquation* e = object.equation();
    if (!e)
        return false;
    const MExpression& l = e->leftRef();
    const MExpression& r = e->rightRef();
    struct Rule
    {
        // References to the two sides of the equation, so the table copies no expressions. It is
        // valid as long as the object passed in.
        const MExpression& alone;
        const MExpression& other;
        const char* lower;
        const char* upper;
        int inX;
    };
    // The rules for y come first and decide when both letters stand alone: x = y matches the
    // second rule and is plotted as y = x, with inTermsOfX 1. For x = 3 both y rules fail, and the
    // third gives out = 3 with inTermsOfX 0, a vertical line.
    const Rule rules[] = {
        {l, r, "y", "Y", 1},
        {r, l, "y", "Y", 1},
        {l, r, "x", "X", 0},
        {r, l, "x", "X", 0},
    };
    for (const Rule& rule : rules) {
        if (isAloneOpposite(rule.alone, rule.other, rule.lower)
            || isAloneOpposite(rule.alone, rule.other, rule.upper)) {
            out = rule.other;
            inTermsOfX = rule.inX;
            return true;
        }
    }
    // Reached when no rule fits, as for x + y = 1, where neither side is a bare letter.
    if (message)
        *message = "Isolate x or y on one side";
    return false;
}
