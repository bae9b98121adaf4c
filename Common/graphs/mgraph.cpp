/*
 * Keeps the description of a graph: its window, size in inches, display flags, shade colour and
 * three lists of features it owns, namely functions, vertical lines and points. Features come in
 * by reference and are stored as copies, so the caller's originals stay independent. Copying,
 * comparing and recolouring dereference the list entries without a test, so no list may hold a
 * null. Drawing and measuring both go through paintGraph.
 */
#include "graphs/mgraph.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearequation.h"

KELBOR_IMPLEMENT_SERIAL(MGraph, CObject, 1)

namespace {

// The count goes ahead of the entries because readList relies on it to know where the list ends.
template <class T> void writeList(CArchive& ar, const std::vector<std::unique_ptr<T>>& list)
{
    ar.writeElementCount(qint64(list.size()));
    for (const auto& item : list)
        ar.writeOwnedObject(item.get());
}

// A list record as a stored object list writes it; null entries are passed over.
template <class T> void readList(CArchive& ar, std::vector<std::unique_ptr<T>>& list)
{
    const int count = ar.readElementCount();
    for (int i = 0; i < count; ++i) {
        // The unique_ptr takes the object at once, so it is freed if push_back throws. Passing
        // over nulls keeps the lists free of them, which means a list can end up shorter than the
        // stored count.
        std::unique_ptr<T> item(ar.readObjectOf<T>());
        if (item)
            list.push_back(std::move(item));
    }
}

// Makes a new object for each entry, so two graphs never share a feature. It appends, so the
// target has to be emptied first, as copyFeaturesFrom does.
template <class T>
void copyList(const std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<T>>& to)
{
    for (const auto& item : from)
        to.push_back(std::make_unique<T>(*item));
}

// Order plays no part: after the sizes agree, each entry of mine has to find an entry of theirs
// that same accepts. Lists (p, q) and (q, p) match, (p) and (p, q) fail on size, and two empty
// lists match. The work grows with the product of the two lengths.
template <class T, class Same>
bool listMatches(
    const std::vector<std::unique_ptr<T>>& mine, const std::vector<std::unique_ptr<T>>& theirs, Same same)
{
    if (mine.size() != theirs.size())
        return false;
    for (const auto& a : mine) {
        bool found = false;
        for (const auto& b : theirs)
            if (same(*a, *b)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

} // namespace

MGraph::MGraph() = default;

MGraph::MGraph(int xmin, int xmax, int ymin, int ymax, double heightInches, double widthInches)
    : m_xmin(xmin)
    , m_xmax(xmax)
    , m_ymin(ymin)
    , m_ymax(ymax)
    , m_height(heightInches)
    , m_width(widthInches)
{
}

MGraph::MGraph(const MGraph& other)
    : CObject(other)
    , MPrintable(other)
    , m_xmin(other.m_xmin)
    , m_xmax(other.m_xmax)
    , m_ymin(other.m_ymin)
    , m_ymax(other.m_ymax)
    , m_height(other.m_height)
    , m_width(other.m_width)
    , m_showGrid(other.m_showGrid)
    , m_showNumbers(other.m_showNumbers)
    , m_answerColouring(other.m_answerColouring)
{
    // Lists of unique_ptr cannot be copied in the initialiser list, so the features are cloned
    // here, and the shade colour comes with them.
    copyFeaturesFrom(other);
}

MGraph& MGraph::operator=(const MGraph& other)
{
    if (this == &other)
        return *this;
    m_xmin = other.m_xmin;
    m_xmax = other.m_xmax;
    m_ymin = other.m_ymin;
    m_ymax = other.m_ymax;
    m_height = other.m_height;
    m_width = other.m_width;
    m_showGrid = other.m_showGrid;
    m_showNumbers = other.m_showNumbers;
    m_answerColouring = other.m_answerColouring;
    copyFeaturesFrom(other);
    return *this;
}

MGraph::~MGraph() = default;

void MGraph::setWindow(int xmin, int xmax, int ymin, int ymax)
{
    m_xmin = xmin;
    m_xmax = xmax;
    m_ymin = ymin;
    m_ymax = ymax;
}

void MGraph::setSize(double heightInches, double widthInches)
{
    m_height = heightInches;
    m_width = widthInches;
}

void MGraph::addFunction(const MGraphFunction& f)
{
    m_functions.push_back(std::make_unique<MGraphFunction>(f));
}

void MGraph::addVerticalLine(const MVerticalLine& line)
{
    m_verticalLines.push_back(std::make_unique<MVerticalLine>(line));
}

void MGraph::addPoint(const MGraphPoint& point)
{
    m_points.push_back(std::make_unique<MGraphPoint>(point));
}

void MGraph::addLinearEquation(const MLinearEquation& line)
{
    int a = 0, b = 0, c = 0;
    line.coefficients(a, b, c);
    constexpr int kLineColour = 0xD20000;
    // A line with b other than 0 can be solved for y and becomes a function of x. With b = 0 only
    // a vertical line is left, and with a = b = 0 there is no line, so nothing is added.
    if (b != 0) {
        MEquation form;
        line.toSlopeInterceptForm(form);
        addFunction(MGraphFunction(form.rightRef(), kLineColour, 25, MGraphFeature::kSolidStyle, 90));
    } else if (a != 0) {
        // The casts keep the fraction that int division would drop: 2x = 5 gives x = 2.5, not 2.
        addVerticalLine(
            MVerticalLine(double(c) / double(a), kLineColour, 25, MGraphFeature::kSolidStyle, 90));
    }
}

void MGraph::deleteFeatures()
{
    m_functions.clear();
    m_verticalLines.clear();
    m_points.clear();
}

// Replaces the features and the shade colour but leaves window, size and display flags alone, so a
// graph can take over another's content within its own frame.
void MGraph::copyFeaturesFrom(const MGraph& other)
{
    // Without this test, deleteFeatures would empty the very lists that are about to be copied.
    if (this == &other)
        return;
    deleteFeatures();
    m_shadeColour = other.m_shadeColour;
    copyList(other.m_functions, m_functions);
    copyList(other.m_verticalLines, m_verticalLines);
    copyList(other.m_points, m_points);
}

bool MGraph::sameFeatures(const MGraph& other) const
{
    // Only the three feature lists count; graphs with different windows, sizes or shade colours
    // can still be the same here. The comparison stops at the first kind that differs.
    return listMatches(m_verticalLines, other.m_verticalLines,
               [](const MVerticalLine& a, const MVerticalLine& b) { return a.sameLine(b); })
        && listMatches(m_functions, other.m_functions,
            [](const MGraphFunction& a, const MGraphFunction& b) { return a.sameFunction(b); })
        && listMatches(m_points, other.m_points,
            [](const MGraphPoint& a, const MGraphPoint& b) { return a.samePoint(b); });
}

void MGraph::setAnswerColouring(bool on)
{
    // Recolouring happens only on the change from off to on. Asking for on a second time does not
    // touch features added in between.
    if (on == m_answerColouring)
        return;
    m_answerColouring = on;
    if (on)
        applyAnswerColours();
}

// Overwrites the colours in the stored features and keeps no record of the earlier ones. Each kind
// gets its own shade.
void MGraph::applyAnswerColours()
{
    m_shadeColour = kAnswerShadeColour;
    for (auto& f : m_functions)
        f->setColour(0x0A0AFF);
    for (auto& line : m_verticalLines)
        line->setColour(0x0505F0);
    for (auto& point : m_points)
        point->setColour(0x0000FF);
}

bool MGraph::hasMarkup(MarkupFormat) const
{
    return false;
}

MBoxSize MGraph::draw(QPainter* painter, MIntPoint& position, int measureOnly) const
{
    // Measuring takes the same path as painting, so both report the same kind of size; any
    // non-zero measureOnly asks for measuring.
    const MIntPoint size = paintGraph(painter, position, measureOnly != 0);
    return MBoxSize(size.x, size.y, size.y);
}

void MGraph::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeInt32(kVersion);
        ar.writeInt32(m_xmin);
        ar.writeInt32(m_xmax);
        ar.writeInt32(m_ymin);
        ar.writeInt32(m_ymax);
        ar.writeDouble(m_height);
        ar.writeDouble(m_width);
        ar.writeInt32(m_showGrid ? 1 : 0);
        ar.writeInt32(m_showNumbers ? 1 : 0);
        writeList(ar, m_functions);
        writeList(ar, m_verticalLines);
        writeList(ar, m_points);
        return;
    }
    const qint32 version = ar.readInt32();
    // Tested before the version is looked at, because a number read past the end says nothing
    // about the record.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (version > kVersion)
        throwFutureVersion();
    m_xmin = ar.readInt32();
    m_xmax = ar.readInt32();
    m_ymin = ar.readInt32();
    m_ymax = ar.readInt32();
    m_height = ar.readDouble();
    m_width = ar.readDouble();
    m_showGrid = ar.readInt32() != 0;
    m_showNumbers = ar.readInt32() != 0;
    // A record cut short in the fixed fields is refused here, before a list count is read from it.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    // The lists carry no tag to tell them apart, so they must be read in the order in which they
    // were written.
    readList(ar, m_functions);
    readList(ar, m_verticalLines);
    readList(ar, m_points);
}
