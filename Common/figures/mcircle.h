#pragma once
// The figure of one circle: its first child is the drawn circle, further children are the parts added
// to it (a dot at the centre, labels).  Built from the name n it is n + " Group", the circle n.
//
// Lengths are layout units (twips), y up.
#include "figures/mshape.h"

class MPoint;
class MPointElement;
class MSimpleCircle;

class MCircle : public MShape
{
    KELBOR_DECLARE_SERIAL(MCircle)
public:
    static constexpr qint32 kVersion = 1;

    // Centre (0, 0), radius 0.
    explicit MCircle(const CString& name = CString());
    MCircle(double cx, double cy, double radius, const CString& name);

    void Serialize(CArchive& ar) override;

    // Child 0 when it is a circle; null on a figure without one.
    MSimpleCircle* circle() const { return m_circle; }
    bool hasCircle() const { return m_circle != nullptr; }
    // (0, 0) without a circle.
    MPoint center() const;
    // The first dot among the children that sits on the centre; null when the centre is not shown.
    // Found rather than stored, so copies and loaded figures keep it without a record of their own.
    MPointElement* centerElement() const;

private:
    // Not owned: child 0 of the list.
    MSimpleCircle* m_circle = nullptr;
};
