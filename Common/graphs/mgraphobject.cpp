/*
 * Packs a plane into a maths container under a plain frame shape; on the way back it accepts that
 * frame or a container whose figure is itself the plane.
 */
#include "graphs/mgraphobject.h"

#include "graphs/mgeometrygraph.h"
#include "notation/mmathobject.h"

std::unique_ptr<MMathObject> makeGraphObject(std::unique_ptr<MGeometryGraph> graph)
{
    if (!graph)
        return nullptr;
    auto frame = std::make_unique<MShape>();
    frame->addChild(graph.release());
    return std::make_unique<MMathObject>(frame.release());
}

MGeometryGraph* heldGeometryGraph(const MMathObject& object)
{
    MShape* frame = object.shape();
    if (!frame)
        return nullptr;
    if (auto* graph = dynamic_cast<MGeometryGraph*>(frame))
        return graph;
    return frame->childCount() == 1 ? frame->childAtAs<MGeometryGraph>(0) : nullptr;
}
