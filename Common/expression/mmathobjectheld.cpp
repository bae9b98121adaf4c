/*
 * Puts seven maths classes behind the one MHeldMaths interface, so that a holder can copy,
 * compare, draw and store them without knowing which it has. A template adapter keeps the value
 * and forwards the calls that are spelled alike in all the classes; specialisations supply the
 * rest. The kind number ties it together: holdMaths wraps a copy of a known value, while make
 * builds a blank adapter from a stored number, which read must then fill.
 */
#include "expression/mmathobjectheld.h"

#include "foundation/objects/carchive.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"
#include "objects/msolutionset.h"

MHeldMaths::~MHeldMaths() = default;

namespace {

// The adapter of one class; the members that differ between classes are defined per class below.
template <class T> class MHeldMathsOf final : public MHeldMaths
{
public:
    // Copies the value, so the adapter does not depend on the lifetime of the caller's object.
    explicit MHeldMathsOf(const T& value)
        : m_value(value)
    {
    }
    // Leaves a default value for read to fill; make uses this form.
    MHeldMathsOf() = default;

    // The number must match the case in make that builds the same adapter, or a stored object
    // would come back as another class.
    qint32 kind() const override;
    // Runs the copying constructor, so the clone has a value of its own and later changes to one
    // do not go through the adapter to the other.
    std::unique_ptr<MHeldMaths> clone() const override { return std::make_unique<MHeldMathsOf<T>>(m_value); }
    // The pointer has lost its type: cast it to exactly the class that kind() stands for, not to a
    // base of it. It stays good only as long as this adapter lives.
    void* address() override { return &m_value; }
    // Compiles only for classes that derive from MPrintable, which every held class therefore has
    // to do.
    MPrintable& printable() override { return m_value; }
    CString text() const override;
    CString bracketText() const override;
    bool canWriteBracketText() const override;
    qint32 hash() const override;
    // The cast is unchecked, so the caller must have found both kinds equal first. Passing an
    // inequality (308) to an equation's adapter (208) would read the object as the wrong class.
    bool equals(const MHeldMaths& other) const override
    {
        return m_value == static_cast<const MHeldMathsOf<T>&>(other).m_value;
    }
    bool isIllegal() const override;
    bool containsKind(int nodeKind) const override { return m_value.containsKind(nodeKind); }
    bool largestNumber(double& out) const override { return m_value.largestNumber(out); }
    void invalidateLayout() override { m_value.invalidateLayout(); }
    bool isMathKind() const override;
    bool mayGiveMarkup() const override;
    // This general form serves the pair and the n-tuple. The relations and the solution set
    // replace it, since their drawing methods have other names. The position is passed by
    // reference, so the held class can move it on for the caller.
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const override
    {
        return m_value.draw(painter, position, font, measureOnly);
    }
    // Stores the value alone: the kind number is not part of it, so whoever writes must record the
    // number as well to be able to call make later.
    void write(CArchive& ar) const override;
    // Expects the archive to stand where write of the same kind began.
    void read(CArchive& ar) override;

    T& value() { return m_value; }

private:
    // Held by value, so it is destroyed with the adapter.
    T m_value;
};

} // namespace

// ---- ordered pair, kind 908 ----

template <> qint32 MHeldMathsOf<MOrderedPair>::kind() const
{
    return 908;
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
template <> void MHeldMathsOf<MOrderedPair>::write(CArchive& ar) const
{
    // One Serialize call serves both writing and reading and so is not const, while write is; the
    // cast bridges the two. The same is done for the n-tuple and the compound inequality.
    const_cast<MOrderedPair&>(m_value).Serialize(ar);
}
template <> void MHeldMathsOf<MOrderedPair>::read(CArchive& ar)
{
    // The same Serialize as in write, so the pair's record has its layout in one place.
    m_value.Serialize(ar);
}

// ---- n-tuple, kind 1308 ----

template <> qint32 MHeldMathsOf<MOrderedNTuple>::kind() const
{
    return 1308;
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
    // Replaces the default n-tuple that make created with the stored one.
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

// Each use defines eight members for one relation. Whether bracket text can be written, and the
// write and read pair, differ between the relations and follow separately, so a new relation needs
// those three as well as a line here and a case in make. The draw specialisations have to stand
// above make and holdMaths, because creating an adapter there would otherwise instantiate the
// general draw first.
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
    // Asked anew at each call, so the answer follows the present value. The other kinds answer
    // true whatever they hold.
    return m_value.isValid();
}

template <> void MHeldMathsOf<MEquation>::write(CArchive& ar) const
{
    // Equation, inequality, approximation and solution set are stored by free functions, with a
    // separate one for each direction, so no const has to be cast away here.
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
    // Unlike the other relations, this one stores itself through its own Serialize, in both
    // directions.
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
    return 408;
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
template <> bool MHeldMathsOf<MSolutionSet>::isIllegal() const
{
    return m_value.isIllegal();
}
// An empty set prints as words, not maths.
template <> bool MHeldMathsOf<MSolutionSet>::isMathKind() const
{
    // Depends on the contents, not the class: the same set changes its answer when its first
    // member is added or its last one removed.
    return m_value.count() > 0;
}
template <> bool MHeldMathsOf<MSolutionSet>::mayGiveMarkup() const
{
    // Stricter than isMathKind: the set must also be in the List state. A set with two members in
    // another state counts as maths but gives no markup.
    return m_value.state() == MSolutionSet::List && m_value.count() > 0;
}
template <>
MBoxSize MHeldMathsOf<MSolutionSet>::draw(
    QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const
{
    // The set's drawing method is called layout; it takes the same arguments and also handles the
    // measuring call.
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

// Turns a stored kind number into a blank adapter ready for read. A number without a case gives
// null, which the caller has to test before use. That includes 108 and 508, the expression and
// text kinds, which MMathObject keeps in its own members.
std::unique_ptr<MHeldMaths> MHeldMaths::make(qint32 kind)
{
    switch (kind) {
    case 908:
        return std::make_unique<MHeldMathsOf<MOrderedPair>>();
    case 1308:
        return std::make_unique<MHeldMathsOf<MOrderedNTuple>>();
    case 208:
        return std::make_unique<MHeldMathsOf<MEquation>>();
    case 308:
        return std::make_unique<MHeldMathsOf<MInequality>>();
    case 408:
        return std::make_unique<MHeldMathsOf<MSolutionSet>>();
    case 808:
        return std::make_unique<MHeldMathsOf<MCompoundInequality>>();
    case 1408:
        return std::make_unique<MHeldMathsOf<MApproximation>>();
    default:
        return nullptr;
    }
}

// In this and the overloads below, the argument's class picks the adapter and with it the kind
// number, so callers never name a number: a pair becomes 908, an equation 208. Each result owns a
// copy of the argument and is never null.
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

// The compound inequality is wrapped even when it is not valid; only canWriteBracketText looks at
// that.
std::unique_ptr<MHeldMaths> holdMaths(const MCompoundInequality& compound)
{
    return std::make_unique<MHeldMathsOf<MCompoundInequality>>(compound);
}

std::unique_ptr<MHeldMaths> holdMaths(const MApproximation& approximation)
{
    return std::make_unique<MHeldMathsOf<MApproximation>>(approximation);
}
