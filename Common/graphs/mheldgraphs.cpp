/*
 * Lets the printable graph and the number line live inside a maths container by wrapping a copy of
 * either in one template. Kind number, storage and the fixed answers to text and markup questions
 * are shared, while equality, answer colouring and drawing are specialised per type. Both kinds
 * are registered with a factory at start-up, holdMaths wraps a value, and heldGraph and
 * heldLineGraph lead back to the wrapped object after checking its kind.
 */
#include "graphs/mheldgraphs.h"

#include "foundation/objects/carchive.h"
#include "graphs/mgraph.h"
#include "graphs/mlinegraph.h"
#include "notation/mheldmaths.h"
#include "notation/mmathobject.h"

#include <QPainter>

namespace {

constexpr qint32 kGraphKind = 608;
constexpr qint32 kLineGraphKind = 708;

// Graphs are pictures, not maths: no text forms, no markup, and they draw in their own fonts.
template <class T, qint32 Kind> class MHeldGraphOf final : public MHeldMaths
{
public:
    MHeldGraphOf() = default;
    explicit MHeldGraphOf(const T& value)
        : m_value(value)
    {
    }
    qint32 kind() const override { return Kind; }
    std::unique_ptr<MHeldMaths> clone() const override { return std::make_unique<MHeldGraphOf>(m_value); }
    // Gives untyped access to the value; heldGraph and heldLineGraph cast it back after comparing
    // the kind.
    void* address() override { return &m_value; }
    MPrintable& printable() override { return m_value; }
    CString text() const override { return CString(Kind == kGraphKind ? "(GRAPH)" : "(LINE GRAPH)"); }
    CString bracketText() const override { return CString("Internal error 76."); }
    bool canWriteBracketText() const override { return false; }
    qint32 hash() const override { return Kind; }
    bool equals(const MHeldMaths& other) const override;
    bool isIllegal() const override { return false; }
    bool containsKind(int) const override { return false; }
    bool largestNumber(double&) const override { return false; }
    void invalidateLayout() override { }
    bool isMathKind() const override { return false; }
    bool mayGiveMarkup() const override { return false; }
    MBoxSize draw(QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const override;
    void markAsAnswer() override;
    // Serialize handles both directions and is not const, so the cast is needed for storing. The
    // archive must be a storing one here, or the value would be overwritten.
    void write(CArchive& ar) const override { const_cast<T&>(m_value).Serialize(ar); }
    void read(CArchive& ar) override { m_value.Serialize(ar); }

private:
    T m_value;
};

// The feature tests match each feature here to one there; the container's equality asks it both
// ways, so that equal objects stay equal whichever side is asked.
template <> bool MHeldGraphOf<MGraph, kGraphKind>::equals(const MHeldMaths& other) const
{
    // The cast is unchecked: the caller must pass an object of the same kind.
    const MGraph& b = static_cast<const MHeldGraphOf&>(other).m_value;
    return m_value.sameFeatures(b) && b.sameFeatures(m_value);
}

template <> bool MHeldGraphOf<MLineGraph, kLineGraphKind>::equals(const MHeldMaths& other) const
{
    const MLineGraph& b = static_cast<const MHeldGraphOf&>(other).m_value;
    return m_value.sameIntervals(b) && b.sameIntervals(m_value);
}

template <> void MHeldGraphOf<MGraph, kGraphKind>::markAsAnswer()
{
    m_value.setAnswerColouring(true);
}

template <> void MHeldGraphOf<MLineGraph, kLineGraphKind>::markAsAnswer()
{
    m_value.setColourMode(MLineGraph::AnswerColours);
}

template <>
MBoxSize MHeldGraphOf<MGraph, kGraphKind>::draw(
    QPainter* painter, MIntPoint& position, const QFont&, bool measureOnly) const
{
    const MIntPoint size = m_value.paintGraph(painter, position, measureOnly);
    // Measuring leaves the position alone; only painting moves it past the graph.
    if (!measureOnly)
        position.x += size.x;
    return MBoxSize(size.x, size.y, size.y);
}

template <>
MBoxSize MHeldGraphOf<MLineGraph, kLineGraphKind>::draw(
    QPainter* painter, MIntPoint& position, const QFont&, bool measureOnly) const
{
    MIntPoint zero(0, 0);
    // Measured first in both cases, because the ascent is needed to place the line and the width
    // to move on.
    const MBoxSize box = m_value.draw(painter, zero, true);
    if (!measureOnly) {
        // The line's box top is its origin: raised by the ascent it sits on the baseline.
        MIntPoint at(position.x, position.y + box.ascent());
        m_value.draw(painter, at, false);
        position.x += box.width();
    }
    return box;
}

using HeldGraph = MHeldGraphOf<MGraph, kGraphKind>;
using HeldLineGraph = MHeldGraphOf<MLineGraph, kLineGraphKind>;

// Makes an empty object of the kind, whose value read() can then fill from an archive.
template <class H> std::unique_ptr<MHeldMaths> makeHeld()
{
    return std::make_unique<H>();
}

// Runs during static initialisation. The second kind is registered only if the first succeeds.
const bool kGraphKindsRegistered = MHeldMaths::registerKind(kGraphKind, &makeHeld<HeldGraph>)
    && MHeldMaths::registerKind(kLineGraphKind, &makeHeld<HeldLineGraph>);

} // namespace

std::unique_ptr<MHeldMaths> holdMaths(const MGraph& graph)
{
    // The wrapper keeps its own copy, so later changes to the argument don't reach it.
    return std::make_unique<HeldGraph>(graph);
}

std::unique_ptr<MHeldMaths> holdMaths(const MLineGraph& line)
{
    return std::make_unique<HeldLineGraph>(line);
}

MGraph* heldGraph(const MMathObject& object)
{
    MHeldMaths* held = object.heldMaths();
    // The kind check is what makes the cast from void* valid. The pointer leads into the held
    // object and must not outlive it.
    return held && held->kind() == kGraphKind ? static_cast<MGraph*>(held->address()) : nullptr;
}

MLineGraph* heldLineGraph(const MMathObject& object)
{
    MHeldMaths* held = object.heldMaths();
    return held && held->kind() == kLineGraphKind ? static_cast<MLineGraph*>(held->address()) : nullptr;
}
