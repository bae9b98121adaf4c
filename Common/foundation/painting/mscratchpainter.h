#pragma once
// The painter for measuring without one: font metrics need a paint device even when nothing is drawn.

class QPainter;

// When painter is null, points it at a twips painter (setupPainter, scale 1) on a small image of its
// own for as long as this object lives; otherwise leaves it alone.  Every scratch painter has its own
// image, so a measurement nested inside another (a subscript inside a term) cannot collide with it.
class MScratchPainter
{
public:
    explicit MScratchPainter(QPainter*& painter);
    ~MScratchPainter();
    MScratchPainter(const MScratchPainter&) = delete;
    MScratchPainter& operator=(const MScratchPainter&) = delete;

    // True when the painter is this object's own: the caller can only measure.
    bool isScratch() const { return m_scratch != nullptr; }

    struct Scratch;

private:
    Scratch* m_scratch = nullptr;
};
