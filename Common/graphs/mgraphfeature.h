#pragma once
// What a printable graph plots: a curve y = f(x), a vertical line x = a and a point, each with the
// colour (0x00BBGGRR), pen width (layout units, used as it is) and style code they are painted with.
// Curves and vertical lines carry a relation code that makes them the boundary of a shaded region:
// 40 below / left and dashed, 50 above / right and dashed, 60 below / left, 70 above / right, 90 none.
#include "expression/mexpression.h"
#include "foundation/objects/cobject.h"
#include "objects/morderedpair.h"

#include <QBrush>
#include <QPen>

class CArchive;

class MGraphFeature : public CObject
{
    KELBOR_DECLARE_SERIAL(MGraphFeature)
public:
    static constexpr qint32 kVersion = 1;
    // Style 10 paints a solid pen and brush; any other a dashed pen and a cross-hatched brush.
    static constexpr qint32 kSolidStyle = 10;
    static constexpr qint32 kStrictStyle = 20;
    enum Relation : qint32 { Below = 40, Above = 50, BelowOrOn = 60, AboveOrOn = 70, Plain = 90 };

    MGraphFeature() = default;
    MGraphFeature(int colour, int width, int style);
    MGraphFeature(const MGraphFeature& other) = default;
    MGraphFeature& operator=(const MGraphFeature& other) = default;

    int colour() const { return m_colour; }
    void setColour(int colour) { m_colour = colour; }
    int width() const { return m_width; }
    int style() const { return m_style; }

    virtual QPen pen() const;
    virtual QBrush brush() const;

    // Version 1: colour, width, style.
    void Serialize(CArchive& ar) override;

    static bool isStrictRelation(int relation) { return relation == Below || relation == Above; }
    static bool shadesBelow(int relation) { return relation == Below || relation == BelowOrOn; }
    static bool shadesAbove(int relation) { return relation == Above || relation == AboveOrOn; }

protected:
    qint32 m_colour = 0xFF0000;
    qint32 m_width = 18;
    qint32 m_style = kSolidStyle;
};

class MVerticalLine : public MGraphFeature
{
    KELBOR_DECLARE_SERIAL(MVerticalLine)
public:
    MVerticalLine() = default;
    // A strict relation makes the style 20 whatever style was given.
    MVerticalLine(double x, int colour, int width, int style, int relation);
    MVerticalLine(const MVerticalLine& other) = default;

    double x() const { return m_x; }
    int relation() const { return m_relation; }
    // The x values exactly equal; nothing else is compared.
    bool sameLine(const MVerticalLine& other) const { return m_x == other.m_x; }

    // The feature's record, then version 1, x, relation.
    void Serialize(CArchive& ar) override;

private:
    double m_x = -1.0;
    qint32 m_relation = Plain;
};

class MGraphFunction : public MGraphFeature
{
    KELBOR_DECLARE_SERIAL(MGraphFunction)
public:
    MGraphFunction();
    // setExpression, then the relation (a refused expression keeps the given relation).
    MGraphFunction(const MExpression& f, int colour, int width, int style, int relation);
    MGraphFunction(const MGraphFunction& other) = default;

    const MExpression& expression() const { return m_expression; }
    char variable() const { return m_variable; }
    int relation() const { return m_relation; }
    void setRelation(int relation) { m_relation = relation; }
    // False for two or more variables (e and pi not counted): the function becomes y = 1, relation 90.
    bool setExpression(const MExpression& f);
    // The value at x; false (out untouched) where the function has none.
    bool valueAt(double x, double& out) const;
    // Equal relations and equal expressions once each one's variable is renamed x.
    bool sameFunction(const MGraphFunction& other) const;

    // The feature's record, then version 1, the expression, the variable byte, relation.
    void Serialize(CArchive& ar) override;

private:
    MExpression m_expression;
    char m_variable = 0;
    qint32 m_relation = Plain;
};

class MGraphPoint : public MGraphFeature
{
    KELBOR_DECLARE_SERIAL(MGraphPoint)
public:
    MGraphPoint() = default;
    MGraphPoint(const MOrderedPair& pair, int colour, int width, int style);
    MGraphPoint(const MGraphPoint& other) = default;

    MOrderedPair pair() const { return m_pair; }
    const MOrderedPair& pairRef() const { return m_pair; }
    bool samePoint(const MGraphPoint& other) const { return m_pair == other.m_pair; }

    // The feature's record, then version 1 and the pair's own record (no class tag).
    void Serialize(CArchive& ar) override;

private:
    MOrderedPair m_pair;
};
