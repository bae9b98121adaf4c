// Reshaping a built coordinate plane by the names buildAxes gave its parts: the statistics charts and
// the recentred plane remove labels, grid lines and arrowheads this way.
#include "graphs/mgeometrygraph.h"

#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "notation/mlabel.h"

#include <cstdlib>
#include <vector>

namespace {

void collectLeaves(const MShape& shape, std::vector<MGeometryElement*>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        MGeometryElement* child = shape.childAt(i);
        if (const MShape* sub = dynamic_cast<const MShape*>(child))
            collectLeaves(*sub, out);
        else
            out.push_back(child);
    }
}

template <class T> std::vector<T*> leavesOf(const MShape& tree)
{
    std::vector<MGeometryElement*> all;
    collectLeaves(tree, all);
    std::vector<T*> out;
    for (MGeometryElement* e : all)
        if (T* t = dynamic_cast<T*>(e))
            out.push_back(t);
    return out;
}

// The position of the pattern when it stands after the first character; -1 otherwise, so that the
// parts of a graph without a name are left alone.
int innerMatch(const CString& name, const char* pattern)
{
    const int p = name.find(pattern);
    return p > 0 ? p : -1;
}

// A grid line's value: the number after the last space of "G x = 2.5".
double gridLineValue(const CString& name)
{
    const int space = name.findLast(' ');
    return std::atof(name.constData() + space + 1);
}

// A tick label's value: the word after " x = " of "G x = 2.5 Label".
double tickLabelValue(const CString& name, int p)
{
    const CString rest(name.constData() + p + 5);
    const int space = rest.find(' ');
    return std::atof(space >= 0 ? CString(rest.constData(), space).constData() : rest.constData());
}

} // namespace

MShape* MGeometryGraph::findXAxis() const
{
    MShape* axis = childAtAs<MShape>(0);
    return axis && axis->name().find("X-Axis") >= 0 ? axis : nullptr;
}

MShape* MGeometryGraph::findYAxis() const
{
    MShape* axis = childAtAs<MShape>(1);
    return axis && axis->name().find("Y-Axis") >= 0 ? axis : nullptr;
}

void MGeometryGraph::removeAxisArrowheads()
{
    if (MShape* x = findXAxis())
        takePolygons(*x, nullptr);
    if (MShape* y = findYAxis())
        takePolygons(*y, nullptr);
}

void MGeometryGraph::takeXTickLabels(MShape* into)
{
    takeLabelsNamed(*this, "x = ", true, into);
}

void MGeometryGraph::takeYTickLabels(MShape* into)
{
    takeLabelsNamed(*this, "y = ", true, into);
}

void MGeometryGraph::takeXGridLines(MShape* into)
{
    takeSegmentsNamed(*this, " x = ", true, into);
}

void MGeometryGraph::extendHorizontalGridLines(int left, int right)
{
    for (MSimpleLineSegment* s : leavesOf<MSimpleLineSegment>(*this)) {
        if (innerMatch(s->name(), " y = ") < 0)
            continue;
        s->extendStart(left);
        s->extendEnd(right);
    }
}

void MGeometryGraph::removeFractionalXGridLines()
{
    for (MSimpleLineSegment* s : leavesOf<MSimpleLineSegment>(*this)) {
        if (innerMatch(s->name(), " x = ") >= 0 && !isNearInteger(gridLineValue(s->name()), 400))
            deleteChild(s);
    }
}

void MGeometryGraph::removeFractionalXTickLabels()
{
    for (MLabel* label : leavesOf<MLabel>(*this)) {
        const int p = innerMatch(label->name(), " x = ");
        if (p >= 0 && !isNearInteger(tickLabelValue(label->name(), p), 400))
            deleteChild(label);
    }
}
