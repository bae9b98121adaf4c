#include "expression/mmathobjectheld.h"

#include "foundation/objects/carchive.h"
#include "objects/morderedpair.h"

MHeldMaths::~MHeldMaths() = default;

namespace {

// The adapter of one class; the members that differ between classes are defined per class below.
template <class T> class MHeldMathsOf final : public MHeldMaths
{
public:
    explicit MHeldMathsOf(const T& value)
        : m_value(value)
    {
    }
    MHeldMathsOf() = default;

    qint32 kind() const override;
    std::unique_ptr<MHeldMaths> clone() const override { return std::make_unique<MHeldMathsOf<T>>(m_value); }
    void* address() override { return &m_value; }
    MPrintable& printable() override { return m_value; }
    CString text() const override;
    CString bracketText() const override;
    bool canWriteBracketText() const override;
    qint32 hash() const override;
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
    const_cast<MOrderedPair&>(m_value).Serialize(ar);
}
template <> void MHeldMathsOf<MOrderedPair>::read(CArchive& ar)
{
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
    m_value.Serialize(ar);
}

std::unique_ptr<MHeldMaths> MHeldMaths::make(qint32 kind)
{
    switch (kind) {
    case 908:
        return std::make_unique<MHeldMathsOf<MOrderedPair>>();
    case 1308:
        return std::make_unique<MHeldMathsOf<MOrderedNTuple>>();
    default:
        return nullptr;
    }
}

std::unique_ptr<MHeldMaths> holdMaths(const MOrderedPair& pair)
{
    return std::make_unique<MHeldMathsOf<MOrderedPair>>(pair);
}

std::unique_ptr<MHeldMaths> holdMaths(const MOrderedNTuple& tuple)
{
    return std::make_unique<MHeldMathsOf<MOrderedNTuple>>(tuple);
}
