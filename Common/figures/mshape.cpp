/*
 * Implements the tree node that holds other geometry elements and is one itself, so transforms,
 * painting, extents and dumps pass from a shape to its children in order. Children that are shapes
 * are recognised by dynamic_cast, and searches, leaf counts and ordering keys descend into them.
 * Children added as raw pointers are owned from then on; null ones are skipped, and the loops rely
 * on that. Markup comes from one process-wide function that has to be installed first.
 */
#include "figures/mshape.h"

#include "figures/mfiguredata.h"
#include "foundation/objects/carchive.h"
#include "values/mpoint.h"

#include <QPainter>

#include <atomic>

KELBOR_IMPLEMENT_SERIAL(MShape, CObject, 1)

namespace {
// Installed during static initialisation, read by painters and exporters on any thread.
std::atomic<MFigureMarkupWriter> g_markupWriter {nullptr};

// Sum and count of the leaves' keys, wrapping in 32 bits.
void addLeafKeys(const MShape& shape, quint32& sum, quint32& count)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* child = shape.childAt(i);
        if (const auto* sub = dynamic_cast<const MShape*>(child)) {
            addLeafKeys(*sub, sum, count);
        } else {
            // Unsigned arithmetic wraps where signed overflow would be undefined; a negative key
            // is converted modulo 2^32.
            sum += quint32(child->orderingKey());
            ++count;
        }
    }
}
} // namespace

MShape::MShape(const CString& name)
    : MGeometryElement(name)
{
}

MShape::MShape(MGeometryElement* firstChild, const CString& name)
    : MGeometryElement(name)
{
    addChild(firstChild);
}

MShape::~MShape()
{
    deleteAllChildren();
}

void MShape::deleteAllChildren()
{
    // Front first, as the children were painted.
    for (auto& child : m_children)
        child.reset();
    m_children.clear();
}

void MShape::Serialize(CArchive& ar)
{
    MGeometryElement::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kShapeVersion);
        ar.writeElementCount(qint64(m_children.size()));
        for (const auto& child : m_children)
            ar.writeOwnedObject(child.get());
        ar.writeInt32(m_baselineMode);
        return;
    }
    const qint32 version = ar.readInt32();
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kShapeVersion)
        throwFutureVersion();
    const int count = ar.readElementCount();
    // Every reference takes at least two bytes.
    ar.requireItems(count, 2);
    std::vector<std::unique_ptr<MGeometryElement>> loaded;
    loaded.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // Checked by class before anything is made: a document may hold any object here.
        std::unique_ptr<MGeometryElement> child(ar.readObjectOf<MGeometryElement>());
        // Null references are dropped, because the loops over the children use them without a
        // test.
        if (child)
            loaded.push_back(std::move(child));
    }
    // Records before version 2 end after the children and get the hanging mode. The stored number
    // is taken as it is; drawInline lays out one it does not know as hanging.
    const qint32 mode = version >= 2 ? ar.readInt32() : qint32(HangsBelowBaseline);
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // Parts a subclass's constructor built are replaced by the stored ones.
    deleteAllChildren();
    m_children = std::move(loaded);
    m_baselineMode = mode;
}

void MShape::scale(double factor)
{
    for (auto& child : m_children)
        child->scale(factor);
}

void MShape::rotate(const MPoint& centre, double degrees)
{
    // A copy: the centre may be a point of one of the children.
    const MPoint c(centre);
    for (auto& child : m_children)
        child->rotate(c, degrees);
}

void MShape::translate(double dx, double dy)
{
    for (auto& child : m_children)
        child->translate(dx, dy);
}

void MShape::reflect(const MSimpleLineSegment& mirror)
{
    for (auto& child : m_children)
        child->reflect(mirror);
}

void MShape::rotate3D(double z, double angleX, double angleY)
{
    for (auto& child : m_children)
        child->rotate3D(z, angleX, angleY);
}

void MShape::mapToBasis(const MVector& u, const MVector& v)
{
    const MVector cu(u), cv(v);
    for (auto& child : m_children)
        child->mapToBasis(cu, cv);
}

MIntPoint MShape::paint(QPainter* painter, const MIntPoint* origin, bool measureOnly) const
{
    if (!measureOnly && painter)
        for (const auto& child : m_children)
            child->paint(painter, origin, false);
    return size();
}

bool MShape::bounds(
    int originX, int originY, int* left, int* right, int* bottom, int* top, bool inkBounds) const
{
    bool any = false;
    int l = 0, r = 0, b = 0, t = 0;
    for (const auto& child : m_children) {
        int cl = 0, cr = 0, cb = 0, ct = 0;
        // A child without extent is passed over, so that its zeros do not stretch the result.
        if (!child->bounds(originX, originY, &cl, &cr, &cb, &ct, inkBounds))
            continue;
        if (!any) {
            l = cl, r = cr, b = cb, t = ct;
            any = true;
        } else {
            l = qMin(l, cl);
            r = qMax(r, cr);
            b = qMin(b, cb);
            t = qMax(t, ct);
        }
    }
    if (!any)
        return false;
    *left = l;
    *right = r;
    *bottom = b;
    *top = t;
    return true;
}

qint32 MShape::orderingKey() const
{
    quint32 sum = 0, count = 0;
    addLeafKeys(*this, sum, count);
    // Leaves with keys 3 and 5 give 21 * 8 + 2 = 170, however they are grouped or ordered; a shape
    // without leaves gives 0.
    return qint32(21u * sum + count);
}

CString MShape::dump(int indent) const
{
    CString text = MGeometryElement::dump(indent);
    for (const auto& child : m_children)
        text.append(child->dump(indent + 1));
    return text;
}

MIntPoint MShape::paintAt(QPainter* painter, const MIntPoint* position, bool measureOnly) const
{
    const MIntPoint at = position ? *position : MIntPoint();
    MIntPoint origin = at;
    int left = 0, right = 0, bottom = 0, top = 0;
    // With left -5, top 20 and position (100, 50) the origin becomes (105, 30), which puts the
    // left edge at 100 and the top at 50. The differences are taken in 64 bits since they can
    // leave the int range.
    if (bounds(0, 0, &left, &right, &bottom, &top, false))
        origin.set(clampToInt(qint64(at.x) - left), clampToInt(qint64(at.y) - top));
    return paint(painter, &origin, measureOnly);
}

MBoxSize MShape::drawInline(QPainter* painter, MIntPoint* position, bool measureOnly) const
{
    MIntPoint at = position ? *position : MIntPoint();
    int left = 0, right = 0, bottom = 0, top = 0;
    // Without extent nothing is painted and the position stays, even if the shape has children.
    if (!bounds(0, 0, &left, &right, &bottom, &top, false))
        return MBoxSize(0, 0, 0);
    const int w = spanOf(left, right);
    const int h = spanOf(bottom, top);
    MBoxSize box;
    MIntPoint origin;
    const int x0 = clampToInt(qint64(at.x) - left);
    // The third value of the box is the part below the baseline: none of the height when standing,
    // all of it when hanging.
    switch (m_baselineMode) {
    case StandsOnBaseline:
        box.set(w, h, 0);
        origin.set(x0, clampToInt(qint64(at.y) - bottom));
        break;
    case OwnZeroIsBaseline:
        // The box has to reach the baseline even if the figure does not. From bottom 5 to top 30
        // it is 30 high with nothing below; from -30 to -5 it is 30 high, all below; from -10 to
        // 30 it has the full span with 10 below.
        if (bottom > 0)
            box.set(w, top, 0);
        else if (top < 0)
            box.set(w, clampToInt(-qint64(bottom)), clampToInt(-qint64(bottom)));
        else
            box.set(w, h, clampToInt(-qint64(bottom)));
        origin.set(x0, at.y);
        break;
    default:
        box.set(w, h, h);
        origin.set(x0, clampToInt(qint64(at.y) - top));
        break;
    }
    if (!measureOnly && painter) {
        paint(painter, &origin, false);
        if (position)
            position->x = clampToInt(qint64(position->x) + w);
    }
    return box;
}

QList<MPrintable*> MShape::children() const
{
    QList<MPrintable*> all;
    for (const auto& child : m_children)
        all.append(child->children());
    return all;
}

void setFigureMarkupWriter(MFigureMarkupWriter writer)
{
    g_markupWriter.store(writer);
}

bool MShape::hasMarkup(MarkupFormat format) const
{
    return !markup(format).isEmpty();
}

CString MShape::markup(MarkupFormat format) const
{
    // Loaded once, so that the test and the call use the same function even if another thread
    // installs one in between.
    const MFigureMarkupWriter writer = g_markupWriter.load();
    const CString text = manualEditText();
    if (!writer || text.isEmpty())
        return CString();
    return writer(text, format);
}

MGeometryElement* MShape::addChild(MGeometryElement* element)
{
    // The element must not have another owner, or it would be deleted twice.
    if (element)
        m_children.emplace_back(element);
    return element;
}

MGeometryElement* MShape::insertChildAt(int index, MGeometryElement* element)
{
    if (!element)
        return nullptr;
    if (index >= 0 && index < childCount())
        m_children.emplace(m_children.begin() + index, element);
    else
        m_children.emplace_back(element);
    return element;
}

MGeometryElement* MShape::childAt(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return m_children[size_t(index)].get();
}

std::unique_ptr<MGeometryElement> MShape::takeChildAt(int index)
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Moved out first, as erase would otherwise delete the child; the later ones then move down by
    // one index.
    std::unique_ptr<MGeometryElement> child = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    return child;
}

MGeometryElement* MShape::findChildByName(const CString& name, bool ignoreCase) const
{
    if (hasName(name, ignoreCase))
        return const_cast<MShape*>(this);
    for (const auto& child : m_children) {
        // A child's name is tested before its own subtree, and that whole subtree before the next
        // sibling.
        if (child->hasName(name, ignoreCase))
            return child.get();
        if (const auto* sub = dynamic_cast<const MShape*>(child.get()))
            if (MGeometryElement* found = sub->findChildByName(name, ignoreCase))
                return found;
    }
    return nullptr;
}

std::unique_ptr<MGeometryElement> MShape::takeChildByName(const CString& name, bool ignoreCase)
{
    // A shape cannot unlink itself from its parent. In the recursion this test does not fire,
    // because the caller has just compared the sub-shape's name.
    if (hasName(name, ignoreCase))
        return nullptr;
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->hasName(name, ignoreCase))
            return takeChildAt(int(i));
        if (auto* sub = dynamic_cast<MShape*>(m_children[i].get()))
            if (std::unique_ptr<MGeometryElement> found = sub->takeChildByName(name, ignoreCase))
                return found;
    }
    return nullptr;
}

std::unique_ptr<MGeometryElement> MShape::detachChild(MGeometryElement* element)
{
    if (!element || element == this)
        return nullptr;
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Compared by address, so an equal but separate element is not found.
        if (m_children[i].get() == element)
            return takeChildAt(int(i));
        if (auto* sub = dynamic_cast<MShape*>(m_children[i].get()))
            if (std::unique_ptr<MGeometryElement> found = sub->detachChild(element))
                return found;
    }
    return nullptr;
}

int MShape::deleteChild(MGeometryElement* element)
{
    // The returned pointer is dropped at the end of this statement, which deletes the element with
    // everything below it.
    return detachChild(element) ? 1 : 0;
}

void MShape::takeChildren(MShape& other)
{
    if (&other == this)
        return;
    // This shape must not lie inside other, or it would come to own itself.
    for (auto& child : other.m_children)
        m_children.push_back(std::move(child));
    // The moved-from entries are null and have to go before other is used again.
    other.m_children.clear();
}

int MShape::leafCount() const
{
    int count = 0;
    for (const auto& child : m_children) {
        if (const auto* sub = dynamic_cast<const MShape*>(child.get()))
            count += sub->leafCount();
        else
            ++count;
    }
    return count;
}
