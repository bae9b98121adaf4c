#pragma once
// Helpers of the coordinate-plane tests: the names of a figure's tree, its leaves of one class, and
// the points of the curve pieces in graph units.
#include "figures/mshape.h"
#include "figures/msimplepolyline.h"
#include "graphs/mgeometrygraph.h"
#include "planefigures/mpolyline.h"
#include "values/mpoint.h"

#include <string>
#include <vector>

namespace graphtest {

inline std::vector<std::string> childNames(const MShape& shape)
{
    std::vector<std::string> out;
    for (int i = 0; i < shape.childCount(); ++i)
        out.emplace_back(shape.childAt(i)->name().constData());
    return out;
}

template <class T> void collect(const MShape& shape, std::vector<T*>& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        MGeometryElement* child = shape.childAt(i);
        if (T* t = dynamic_cast<T*>(child))
            out.push_back(t);
        if (const MShape* sub = dynamic_cast<const MShape*>(child))
            collect(*sub, out);
    }
}

template <class T> std::vector<T*> all(const MShape& shape)
{
    std::vector<T*> out;
    collect(shape, out);
    return out;
}

// Each piece of a curve group as its points in graph units.
inline std::vector<std::vector<MPoint>> pieces(const MGeometryGraph& graph, const MShape& curve)
{
    std::vector<std::vector<MPoint>> out;
    for (MPolyLine* piece : all<MPolyLine>(curve)) {
        std::vector<MPoint> pts;
        for (MPoint p : piece->line()->points())
            pts.push_back(graph.pointToGraph(p));
        out.push_back(pts);
    }
    return out;
}

} // namespace graphtest
