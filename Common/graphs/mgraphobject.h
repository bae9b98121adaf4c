#pragma once
// A coordinate plane inside a maths container for a question's text or answer.  The container's
// figure kind (1208) stores its figure by the figure's own record but loads it back as a plain
// shape, so a plane stands in it as the only child of a plain shape: children are stored with their
// class, and the plane comes back as a plane.
#include <memory>

class MGeometryGraph;
class MMathObject;

// Takes the graph over; the container owns it from then on.
std::unique_ptr<MMathObject> makeGraphObject(std::unique_ptr<MGeometryGraph> graph);
// The plane such a container holds; null for any other content.
MGeometryGraph* heldGeometryGraph(const MMathObject& object);
