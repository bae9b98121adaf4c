// Sorting the elements of a shape tree out by class or name: the inequality plotting and the axis
// edits take arrowheads, curves, labels and grid lines out of a figure this way.
#include "graphs/mgeometrygraph.h"

#include "figures/mpointelement.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "notation/mlabel.h"

#include <functional>
#include <vector>

namespace {

using Selector = std::function<bool(const MGeometryElement&)>;

// Depth first in child order; a selected element is not entered.  The tree itself is never taken.
void collect(const MShape& shape, const Selector& selected, std::vector<MGeometryElement*>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        MGeometryElement* child = shape.childAt(i);
        if (selected(*child))
            out.push_back(child);
        else if (const MShape* sub = dynamic_cast<const MShape*>(child))
            collect(*sub, selected, out);
    }
}

// The whole list is gathered before anything moves, so detaching does not disturb the walk.
void takeSelected(MShape& tree, MShape* into, const Selector& selected)
{
    std::vector<MGeometryElement*> found;
    collect(tree, selected, found);
    for (MGeometryElement* e : found) {
        std::unique_ptr<MGeometryElement> owned = tree.detachChild(e);
        if (owned && into)
            into->addChild(owned.release());
    }
}

bool nameContains(const MGeometryElement& e, const CString& text, bool caseSensitive)
{
    return caseSensitive ? e.name().find(text.constData()) >= 0 : e.name().findNoCase(text.constData()) >= 0;
}

} // namespace

void takePolylines(MShape& tree, MShape* into)
{
    takeSelected(
        tree, into, [](const MGeometryElement& e) { return dynamic_cast<const MSimplePolyLine*>(&e); });
}

void takePolygons(MShape& tree, MShape* into)
{
    takeSelected(
        tree, into, [](const MGeometryElement& e) { return dynamic_cast<const MSimplePolygon*>(&e); });
}

void takePointElements(MShape& tree, MShape* into)
{
    takeSelected(
        tree, into, [](const MGeometryElement& e) { return dynamic_cast<const MPointElement*>(&e); });
}

void takeLabelsNamed(MShape& tree, const CString& text, bool caseSensitive, MShape* into)
{
    takeSelected(tree, into, [&](const MGeometryElement& e) {
        return dynamic_cast<const MLabel*>(&e) && nameContains(e, text, caseSensitive);
    });
}

void takeSegmentsNamed(MShape& tree, const CString& text, bool caseSensitive, MShape* into)
{
    takeSelected(tree, into, [&](const MGeometryElement& e) {
        return dynamic_cast<const MSimpleLineSegment*>(&e) && nameContains(e, text, caseSensitive);
    });
}
