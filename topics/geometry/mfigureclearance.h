#pragma once
// Whether the labels of a figure can be read: no two of them overlap and none is crossed by a drawn
// line, arrowhead, mark or arc of the figure.  The angle topics of the chapter draw again until
// their labels are clear.  Lengths are layout units (twips), y up.
class MShape;

// No drawn leaf of the shape (labels aside) meets the layout box of a label grown by margin on every
// side, and no two labels overlap.
bool labelsAreClear(const MShape& shape, int margin);
