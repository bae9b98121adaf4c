#pragma once
// One side of the equality (MExpression::operator==) held while it is compared with many trees in
// turn: a factor against every factor across a fraction bar, or of another factor list.  The
// equality copies, expands and collects each side it is given, so such a loop made those forms of a
// side again for every pair, and its work grew with the pairs times the sides' sizes.  A held side
// makes them at its first comparison and reads them at the next; a form read again spends the steps
// its making took, so the work budget runs out where it did, and the answers are the equality's.
// The tree must not change while its side is in use: reset() forgets the forms when it does.

#include <memory>

class MExpression;

class MComparedSide
{
public:
    explicit MComparedSide(const MExpression& tree);
    ~MComparedSide();
    MComparedSide(MComparedSide&& other) noexcept;
    MComparedSide& operator=(MComparedSide&& other) noexcept;
    MComparedSide(const MComparedSide&) = delete;
    MComparedSide& operator=(const MComparedSide&) = delete;

    const MExpression& tree() const { return *m_tree; }
    void reset();
    // realConstantValue, collectsNothing and isRealRadicalConstant of the tree, each worked out
    // once: a held side meets many others.
    int constantValue(double& out);
    bool treeCollectsNothing();
    bool treeIsRadicalConstant();
    // isRealRadicalConstant of the collected form of place, made just before; worked out once for
    // each making of that form.
    bool collectedIsRadicalConstant(int place);

    // Changes whenever the equality's store of expanded copies starts again.  Work that skips
    // comparisons is exact only while it stays the same: a comparison made again after the store
    // started again would have filled it again, and a full hit spends its steps at once.
    static unsigned long storeGeneration();

    // Alike node for node in all that the comparison and the simplifiers read and a copy keeps:
    // kinds, states, options and terms as stored, coefficients field for field.  False for objects,
    // live or stale, and subscripts.
    static bool alike(const MExpression& a, const MExpression& b);

    // a.tree() == b.tree(), with a in the equality's left place and b in its right.
    friend bool sameValue(MComparedSide& a, MComparedSide& b);
    // The same, and in treesAlone whether the trees as they stand decided it, before any form was
    // made and without a step: two pairs of alike trees (alike()) then get one answer.
    friend bool sameValue(MComparedSide& a, MComparedSide& b, bool& treesAlone);

    struct Forms;

private:
    // The forms the equality compares in its left place (0) or right (1); the collected form is
    // made from the expanded one of its place.
    const MExpression& expanded(int place);
    const MExpression& collected(int place, const MExpression& from);

    const MExpression* m_tree;
    // Made at the first form: most comparisons are decided by the tests below alone.
    std::unique_ptr<Forms> m_forms;
    // realConstantValue of the tree, 2 before it is asked, and the value it found; the tree's
    // other tests, -1 before they are asked.
    double m_value = 0.0;
    signed char m_constant = 2;
    signed char m_collectsNothing = -1;
    signed char m_radical = -1;
};

bool sameValue(MComparedSide& a, MComparedSide& b);
bool sameValue(MComparedSide& a, MComparedSide& b, bool& treesAlone);
