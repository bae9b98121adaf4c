#pragma once
// The line and fill style of one drawn figure element: colour with alpha, line width in twips and style
// bits, turned into the QPen and QBrush with which the element paints.
//
// Style bits keep the numeric codes of stored documents (the classic pen-style values):
//   low nibble 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 7 big dash (5 on, 4 off);
//   0x0F00 cap: 0x000 round, 0x100 square, 0x200 flat;  0xF000 join: 0x0000 round, 0x1000 bevel,
//   0x2000 miter.
// Values outside these are kept and written back unchanged; painting then leaves that pen property as
// the previous pen had it.
//
// Colours enter and leave as 0x00BBGGRR ints (red in the low byte) plus a separate alpha 0-255.
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"

#include <QBrush>
#include <QColor>
#include <QPen>

class CArchive;

class MElementStyle : public CObject
{
    KELBOR_DECLARE_SERIAL(MElementStyle)
public:
    enum StyleBits {
        SolidLine = 0,
        DashLine = 1,
        DotLine = 2,
        DashDotLine = 3,
        DashDotDotLine = 4,
        BigDashLine = 7,
        PenStyleMask = 0x000F,
        RoundCap = 0x000,
        SquareCap = 0x100,
        FlatCap = 0x200,
        CapMask = 0x0F00,
        RoundJoin = 0x0000,
        BevelJoin = 0x1000,
        MiterJoin = 0x2000,
        JoinMask = 0xF000,
    };
    static constexpr int kDefaultWidth = 10;
    static constexpr int kDefaultStyleBits = MiterJoin;
    static constexpr qint32 kVersion = 2;

    MElementStyle();
    // colour 0x00BBGGRR, opaque; penStyleCode as setLineStyle takes it.
    MElementStyle(int colour, int width, int penStyleCode);
    MElementStyle(const QColor& colour, int width, int penStyleCode);
    // Without this, Qt::red would pick the int overload and become the colour value 7.
    MElementStyle(Qt::GlobalColor colour, int width, int penStyleCode)
        : MElementStyle(QColor(colour), width, penStyleCode)
    {
    }
    MElementStyle(const MElementStyle& other);
    MElementStyle& operator=(const MElementStyle& other);

    void Serialize(CArchive& ar) override;

    void setDefaults();
    MElementStyle& setColor(int colour, int alpha = 255);
    MElementStyle& setColor(const QColor& colour);
    // 0x00BBGGRR without the alpha.
    int colorValue() const;
    int alpha() const { return m_colour.alpha(); }
    QColor color() const { return m_colour; }

    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    // Rounded to the nearest int, halves away from zero.
    void scaleWidth(double factor);

    int styleBits() const { return m_styleBits; }
    // Codes 0-4 and 7 get flat caps and miter joins, -1 is solid with round caps and miter joins, any
    // other value is taken as complete style bits.
    MElementStyle& setLineStyle(int code);

    // Colour with alpha, width and style bits; the caches are not compared.
    bool equals(const MElementStyle& other) const;

    // The pen for painting: width (widthOverride when positive) times the line-weight factor, truncated.
    QPen pen(int widthOverride = 0) const;
    // A solid brush of the style colour.
    QBrush brush() const;

    // Debug texts of the figure dump.
    CString colorName() const;
    CString lineStyleName() const;
    CString description() const;

private:
    QColor m_colour;
    qint32 m_width = kDefaultWidth;
    qint32 m_styleBits = kDefaultStyleBits;
    // Rebuilt from the fields at every request; unknown codes leave the previous pen's property.
    mutable QPen m_pen;
    mutable QBrush m_brush;
};
