#pragma once
// The questions asked of the labels of a figure: collecting them, whether two collide, what their
// maths holds.  Every walk is depth first in child order, a sub-shape's labels in its place.
#include <vector>

class MLabel;
class MShape;

// Every label of the tree; the shape keeps owning them.
std::vector<MLabel*> collectLabels(const MShape& shape);
void appendLabelsTo(const MShape& shape, std::vector<MLabel*>& out);
// Some pair of labels overlaps once both boxes are grown by margin on every side (touching counts);
// inkBounds measures the ink instead of the layout box.  Labels without extent collide with nothing.
bool hasOverlappingLabels(const MShape& shape, int margin, bool inkBounds);
// Some label holds an illegal maths item.
bool hasInvalidContent(const MShape& shape);
// Some label holds an expression node of that kind.
bool containsNodeType(const MShape& shape, int kind);
// Every label forgets its cached text layout, so the next measure follows changed fonts.
void invalidateTextLayout(MShape& shape);
// The largest number any label shows; false without labels or as soon as one label shows none.
bool largestNumber(const MShape& shape, double& out);
