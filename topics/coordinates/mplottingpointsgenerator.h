#pragma once
// Points on the coordinate plane: one to ten lettered lattice points, whose quadrants or axes are
// named, which are plotted on a grid, or whose coordinates are read from a graph.  Wrong answers
// mix the points with mistaken versions of them (exchanged, negated or shifted coordinates).
#include "framework/topic/mtopicgenerator.h"
#include "objects/morderedpair.h"
#include "topics/coordinates/mplottingpointsoptions.h"

#include <memory>

class MGeometryGraph;
class MMathList;

class MPlottingPointsGenerator : public MTopicGenerator<MPlottingPointsSettings, MPlottingPointsOptions>
{
    KELBOR_DECLARE_SERIAL(MPlottingPointsGenerator)
public:
    static constexpr int kMaxPoints = 10;

    MPlottingPointsGenerator();

    MQuestion* generateQuestion() override;

    // The working state of the question being built.
    int units() const { return m_units; }
    // The side of the question's grid in twips.
    double planeSide() const { return m_units * m_unitSize; }
    int pointCount() const { return m_count; }
    const MOrderedPair& point(int i) const { return m_points[i]; }
    const CString& letters() const { return m_letters; }
    // Whether the points of this question stay in the first quadrant (never for quadrant questions).
    bool firstQuadrant() const;

    MOrderedPair randomPoint() const;
    MOrderedPair wrongPoint(const MOrderedPair& p) const;
    // A blank grid of the given side in twips.
    std::unique_ptr<MGeometryGraph> makeGraph(double size) const;
    // The first count points (n when count <= 0), dots of the colour, lettered when more than one
    // or when coordinates are asked; a letter is moved to another corner of its dot when it would
    // touch one placed before.
    void plotPoints(MGeometryGraph& graph, const MOrderedPair* points, int colour, int count) const;
    MMathList quadrantAnswer(const MOrderedPair* points) const;
    MMathList pointColumns(const MOrderedPair* points, bool problemLayout) const;
    MMathList buildAnswer(const MOrderedPair* points) const;
    // The plane of a plotting answer, smaller than the question's.
    std::unique_ptr<MGeometryGraph> plottedAnswer(const MOrderedPair* points) const;

private:
    bool drawPoints();
    bool drawWrongPoints();
    bool mixedWrongAnswer(MMathList& out) const;
    bool lettered() const { return m_nComplexity == StateCoordinates || m_count > 1; }

    int m_units = 5;
    int m_count = 1;
    double m_unitSize = 576.0;
    MOrderedPair m_points[kMaxPoints];
    MOrderedPair m_wrongPoints[kMaxPoints];
    CString m_letters;
};

// A label (at any depth) near another, near an axis's number or name, in the row of the x numbers
// or the column of the y numbers, or over an axis, a dot or a line.
bool hasOverlappingLabels(const MShape& shape);
