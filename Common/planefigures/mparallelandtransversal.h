#pragma once
// One, two or three horizontal parallel lines cut by a slanted transversal, all with arrowheads at
// both ends, and the twelve numbered angles where they cross.  Child 0 is the transversal
// ("n Transversal"), children 1..count the lines ("n Parallel Line i"), each a line figure.
//
// The line count is not part of the stored record: a loaded figure draws and moves like the stored
// one but answers no lines, angles or crossings.
//
// Lengths are layout units (twips), y up; angles degrees.
#include "figures/manglepoints.h"
#include "figures/mshape.h"

class MLineSegment;

class MParallelAndTransversal : public MShape
{
    KELBOR_DECLARE_SERIAL(MParallelAndTransversal)
public:
    // No lines: the figure a loader fills.
    explicit MParallelAndTransversal(const CString& name = CString());
    // Line 1 from (0, 0) to (length, 0), line 2 gap1 below it, line 3 gap2 below that; the transversal
    // at the angle through the middle, a quarter line length past the outer lines.  A count outside
    // 1..3 gives 2 lines, an angle outside 1..179 gives 70.
    MParallelAndTransversal(
        int lines, double gap1, double gap2, double length, double angle, const CString& name);
    MParallelAndTransversal(const MParallelAndTransversal& other);
    MParallelAndTransversal& operator=(const MParallelAndTransversal&) = delete;

    std::unique_ptr<MGeometryElement> clone() const override { return cloneByCopy(*this); }

    int lineCount() const { return m_lines; }
    MLineSegment* transversal() const;
    // Null outside 1..count.
    MLineSegment* parallelLine(int i) const;
    // Where line i crosses the transversal; (0, 0) for no such line.
    MPoint intersection(int i) const;
    // Angle k (1..4 count): at line (k - 1) / 4 + 1, in the order upper left, upper right, lower
    // right, lower left for a transversal rising to the right.  All zero points for another k.
    MAnglePoints angle(int k) const;
    // count marks at t of every line; t = -1 chooses the middle for a steep or a flat transversal,
    // else 0.15.
    void addParallelMarks(int count, double t, double size, int colour);

private:
    int m_lines = 0;
};
