#pragma once
// Whether a reader can tell the labels of a figure apart from everything else painted with them:
// no label overlaps another, none stands among the numbers of an axis or in their row or column,
// and no drawn line, arc, dot or mark runs through one.  Lengths are layout units (twips), y up.
#include <functional>
#include <vector>

class MGeometryElement;
class MLabel;
class MShape;

// What an element of the figure is to a reader.  A shape's role covers its whole tree unless it is
// Mark, which lets its children speak for themselves.
enum class MPaintedRole {
    Label, // text placed for the figure: a letter, a measure, an axis name
    XNumber, // a number of a horizontal scale, laid out by the scale itself
    YNumber, // a number of a vertical scale
    AxisName, // the name of a scale: kept from labels as a number is, outside its row or column
    Mark, // anything drawn: a side, an axis, a tick, an arrowhead, a dot, an arc
    Ignored, // drawn under everything, crossed freely (grid lines)
};
using MRoleOf = std::function<MPaintedRole(const MGeometryElement&)>;

struct MLabelClash
{
    const MLabel* label = nullptr;
    // The label, number or drawn leaf it runs into; null for a row or column of numbers.
    const MGeometryElement* other = nullptr;
    const char* what = ""; // "label", "number", "row of numbers", "column of numbers" or "mark"
};

// The clear space kept around a label's box, on every side of both boxes where two boxes meet.
struct MClearance
{
    int label = 0; // from another label
    int number = 0; // from a number of a scale, and from the row or column of them
    int mark = 0; // from drawn ink (the label's box alone grows)
};

// Every clash of a label (role Label) in the tree: with another label or a number when their
// boxes grown by the margins meet; with the row of the x numbers or the column of the y numbers
// (from the first number to the last, across the height or width of them all); with a drawn leaf
// that meets its box grown by the mark margin.  Touching counts.  Numbers meet only labels: the
// scale that placed them keeps them off its own axis and ticks.  Without roleOf every label is a
// Label and every other element a Mark.
std::vector<MLabelClash> labelClashes(
    const MShape& figure, const MClearance& clearance, const MRoleOf& roleOf = MRoleOf());

// The same questions asked one label at a time while a figure is being lettered: the figure is
// read once (its numbers measured, its ink listed), then labels and marks are added as they are
// placed.  The figure and everything added must outlive the check and stay where they are.
class MLabelClearanceCheck
{
public:
    MLabelClearanceCheck(
        const MShape& figure, const MClearance& clearance, const MRoleOf& roleOf = MRoleOf());
    ~MLabelClearanceCheck();
    MLabelClearanceCheck(const MLabelClearanceCheck&) = delete;
    MLabelClearanceCheck& operator=(const MLabelClearanceCheck&) = delete;

    // The clashes of a label where it stands now, with what the check holds (itself left out).
    std::vector<MLabelClash> clashesOf(const MLabel& label) const;
    bool isClear(const MLabel& label) const { return clashesOf(label).empty(); }
    // Everything of another tree that is painted with the figure (an answer over its work plane).
    void addFigure(const MShape& figure);
    void addLabel(const MLabel& label);
    void addMark(const MGeometryElement& mark);
    // The labels held, in the order they were met or added.
    std::vector<const MLabel*> labels() const;

private:
    struct Held;
    Held* m_held;
};
