#pragma once
// The measure of a laid-out item: width, full height and the depth below the baseline, in layout units
// (twips on a painter prepared by setupPainter).
#include "foundation/painting/mintrect.h"

class CString;

class MBoxSize
{
public:
    MBoxSize() = default;
    MBoxSize(int width, int height, int depth)
        : m_width(width)
        , m_height(height)
        , m_depth(depth)
    {
    }

    void clear() { set(0, 0, 0); }
    void set(int width, int height, int depth)
    {
        m_width = width;
        m_height = height;
        m_depth = depth;
    }
    void assign(const MBoxSize& other) { *this = other; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depth() const { return m_depth; }
    // The part above the baseline is never stored, so it cannot disagree with height and depth.
    int ascent() const { return m_height - m_depth; }

    void grow(int dw, int dh, int dd)
    {
        m_width += dw;
        m_height += dh;
        m_depth += dd;
    }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    void setDepth(int depth) { m_depth = depth; }
    // Keeps the depth.
    void setAscent(int ascent) { m_height = ascent + m_depth; }

    MIntPoint sizePair() const { return MIntPoint(m_width, m_height); }

    // This box followed by the other on one baseline: ascents and depths are maximised separately,
    // so the result may be taller than either box.
    MBoxSize beside(const MBoxSize& other) const
    {
        MBoxSize result(*this);
        result.extendBeside(other);
        return result;
    }
    MBoxSize& extendBeside(const MBoxSize& other)
    {
        const int top = qMax(ascent(), other.ascent());
        m_depth = qMax(m_depth, other.m_depth);
        m_height = m_depth + top;
        m_width += other.m_width;
        return *this;
    }

    // "H:height (ascent/depth)  W:width"
    CString debugText() const;

    bool operator==(const MBoxSize& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_depth == other.m_depth;
    }
    bool operator!=(const MBoxSize& other) const { return !(*this == other); }

private:
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
};
