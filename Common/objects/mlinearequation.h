#pragma once
// Straight lines of the coordinate plane as three integers, A x + B y = C, and the linear
// inequality that adds a relation to such a line; the random lines, systems and wrong-answer
// variants the line questions draw are declared at the end.
//
// Normal form (normalize): the common divisor of the coefficients removed (a lone x or y term becomes
// a unit one) and A > 0, or A = 0 and B > 0 (or B = 0 alone).  A line that
// cannot be an exact integer line is refused, never stored half-made: setFromExpressions returns
// false and leaves the line as it was.
#include "foundation/objects/cobject.h"

class CArchive;
class MEquation;
class MExpression;
class MInequality;
class MOrderedPair;

class MLinearEquation : public CObject
{
    KELBOR_DECLARE_SERIAL(MLinearEquation)
public:
    static constexpr qint32 kVersion = 1;

    MLinearEquation(); // 0 x + 0 y = 0
    MLinearEquation(int a, int b, int c, bool normalizeNow);
    // setFromExpressions; 0 x + 0 y = 0 when the coefficients are refused.
    MLinearEquation(const MExpression& a, const MExpression& b, const MExpression& c);
    // -m x + y = b; a slope without value (1/0) gives x = 0 whatever the intercept.
    MLinearEquation(const MExpression& slope, const MExpression& intercept);
    // Through the point with the slope; a slope without value gives x = point.x.
    MLinearEquation(const MOrderedPair& point, const MExpression& slope);
    // Through both points; equal x (or equal points) give x = P.x.
    MLinearEquation(const MOrderedPair& p, const MOrderedPair& q);
    MLinearEquation(const MLinearEquation& other) = default;
    MLinearEquation& operator=(const MLinearEquation& other) = default;

    void normalize();
    // Exact rational coefficients without variables (decimals are read as the fraction they equal,
    // 0.5 as 1/2) scaled to the least integers; false, the line unchanged, for anything else
    // (a variable, an irreducible root, a coefficient beyond the int range).
    bool setFromExpressions(const MExpression& a, const MExpression& b, const MExpression& c);
    void coefficients(int& a, int& b, int& c) const;
    int a() const { return m_a; }
    int b() const { return m_b; }
    int c() const { return m_c; }
    bool operator==(const MLinearEquation& other) const
    {
        return m_a == other.m_a && m_b == other.m_b && m_c == other.m_c;
    }
    bool operator!=(const MLinearEquation& other) const { return !(*this == other); }
    // A x + B y = C holds exactly at the integer point.
    bool passesThrough(int x, int y) const;

    // -A / B in the expanded form; the illegal node when B is 0.
    MExpression slope() const;
    // C / B in the expanded form (the illegal node when B is 0).
    MExpression yIntercept() const;
    // A x + B y = C.
    void toStandardForm(MEquation& out) const;
    // y = m x + b (x replaced by a copy of xReplacement when given); x = C / A for a vertical line.
    void toSlopeInterceptForm(MEquation& out, const MExpression* xReplacement = nullptr) const;
    // y - y1 = m (x - x1); y - y1 = 0 for slope 0; 0 = x - x1 for a vertical line.
    void toPointSlopeForm(MEquation& out, const MOrderedPair& point) const;

    // An equivalent equation with the terms spread over both sides at random.
    void toScrambledForm(MEquation& out) const;
    // A normalised line made from this one by random sign changes, exchanges and new coefficients
    // (mild: fewer changes); it may equal this line.
    MLinearEquation randomVariant(bool mild) const;

    // Version 1: A, B, C.
    void Serialize(CArchive& ar) override;

protected:
    qint32 m_a = 0;
    qint32 m_b = 0;
    qint32 m_c = 0;
};

class MLinearInequality : public MLinearEquation
{
    KELBOR_DECLARE_SERIAL(MLinearInequality)
public:
    static constexpr qint32 kVersion = 1;

    MLinearInequality(); // 0 x + 0 y < 0
    // A relation other than 40, 50, 60 or 70 is stored as 40.
    MLinearInequality(const MLinearEquation& line, int relation);
    // A random line through two integer points (randomLineThroughPoints) with a random relation.
    MLinearInequality(MOrderedPair& p, MOrderedPair& q, int specialPercent, bool firstOnYAxis, int range);
    MLinearInequality(const MLinearInequality& other) = default;
    MLinearInequality& operator=(const MLinearInequality& other) = default;

    int relation() const { return m_relation; }
    void setRelation(int relation);
    bool operator==(const MLinearInequality& other) const
    {
        return MLinearEquation::operator==(other) && m_relation == other.m_relation;
    }

    // A x + B y (relation) C.
    void toStandardForm(MInequality& out) const;
    // y (relation) m x + b, the relation reversed when B < 0; x (relation) C / A for B = 0 with the
    // relation reversed when A < 0.
    void toSlopeInterceptForm(MInequality& out) const;

    // The line's record, then version 1 and the relation.
    void Serialize(CArchive& ar) override;

private:
    qint32 m_relation = 40;
};

// ---- Random lines and systems ----------------------------------------------------------------
// Every draw comes from the calling thread's programRand() in a fixed order.  Ranges too small to
// hold what is asked are raised to the least that does (range >= 1 for lines, >= 3 for systems), and
// every redraw loop gives up after a bounded number of tries.

// Outcomes of randomLinearSystem: one solution, the same line twice, parallel lines.
enum MLinearSystemOutcome { OneSolution = 25, SameLine = 30, ParallelLines = 35 };

// A quotient of two integers from -5 to 5 (never 0); with specialPercent a vertical (illegal node)
// or horizontal (0) slope instead.
MExpression randomSlope(int specialPercent);
// The acute angle between the lines in whole degrees (each line's angle truncated first).
int angleBetweenLines(const MLinearEquation& first, const MLinearEquation& second);
// The line through two random integer points of -range ... range; P and Q are left with them.
// Slanted unless the specialPercent chance makes it vertical or horizontal.
MLinearEquation randomLineThroughPoints(
    MOrderedPair& p, MOrderedPair& q, int specialPercent, bool firstOnYAxis, int range);
MLinearEquation randomLine(int specialPercent, bool firstOnYAxis, int range);
// Two lines and their outcome; solution is the common point for OneSolution.  The outcome always
// tells what the lines are: a parallel pair never coincides, and two lines that end up equal are
// reported as SameLine.
void randomLinearSystem(MLinearEquation& first, MLinearEquation& second, int& outcome, MOrderedPair& solution,
    int parallelPercent, int sameLinePercent, int axisPercent, bool pointsOnYAxis, int range,
    int minimumAngle);
// One of 40, 60, 50, 70, each with chance 1/4.
int randomInequalitySign();
MLinearInequality randomLinearInequality(int specialPercent, bool firstOnYAxis, int range);
