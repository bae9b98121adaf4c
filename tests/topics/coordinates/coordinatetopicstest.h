#pragma once
// Helpers of the coordinate-plane topic tests: filling a set as the workers do, presets taken as OK
// takes them, and a question's choices as the AsciiMath the answer checker reads back.
#include "figures/mpointelement.h"
#include "figures/mpointlistelement.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "graphs/mgeometrygraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace coordinatetest {

// Up to count accepted questions, stopping after tries generated ones; returns the number accepted.
inline int fillSet(MGenerator& set, int count, int tries = 2000)
{
    for (int i = 0; i < tries && set.questionCount() < count; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

inline std::unique_ptr<MExpQuestion> generated(MGenerator& set)
{
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(set.generateQuestion()));
}

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

enum class Preset { Default, Easy, Medium, Hard };
inline void applyPreset(MGenerator& set, Preset preset)
{
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    if (preset == Preset::Easy)
        dialog->setEasyOptions();
    else if (preset == Preset::Medium)
        dialog->setMediumOptions();
    else if (preset == Preset::Hard)
        dialog->setHardOptions();
    set.dialogToSettings();
}

inline std::string ascii(const MMathObject* item)
{
    return item ? text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

// A list as a student reads it: maths as AsciiMath, words as themselves, stacked lines inside
// "[...]" with " / " between the lines.
inline std::string reading(const MMathList& list);
inline std::string reading(const MMathObject* item)
{
    if (!item)
        return std::string();
    if (const MVerticalList* lines = item->verticalList()) {
        std::string out = "[";
        for (int i = 0; i < lines->lineCount(); ++i)
            out += (i ? " / " : "") + reading(*lines->lineAt(i));
        return out + "]";
    }
    const std::string maths = ascii(item);
    return maths.empty() ? text(item->textValue()) : maths;
}
inline std::string reading(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += reading(list.itemAt(i));
    return out;
}

// Every item of a list as AsciiMath, joined without separators.
inline std::string ascii(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += ascii(list.itemAt(i));
    return out;
}

// What a plane shows, read back in graph units: the dots, and the ends of every drawn run of points
// in the colour (the plotted lines).
struct PlaneReading
{
    std::vector<MPoint> dots;
    std::vector<MPoint> lineEnds;
};

inline void readElements(const MGeometryGraph& graph, const MShape& shape, int lineColour, PlaneReading& out)
{
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            MPoint p = dot->position();
            out.dots.push_back(graph.pointToGraph(p));
        } else if (const auto* run = dynamic_cast<const MPointListElement*>(e)) {
            if (run->style.colorValue() == lineColour && run->pointCount() >= 2) {
                MPoint a = run->points().front(), b = run->points().back();
                out.lineEnds.push_back(graph.pointToGraph(a));
                out.lineEnds.push_back(graph.pointToGraph(b));
            }
        } else if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            readElements(graph, *inner, lineColour, out);
        }
    }
}

// The first plane a list holds, or null.
inline const MGeometryGraph* planeOf(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i)
        if (const auto* g = dynamic_cast<const MGeometryGraph*>(list.itemAt(i)->shape()))
            return g;
    return nullptr;
}

// A question's own figure (a plain shape drawn as the plane frame is) read in the frame's units.
inline PlaneReading readIn(const MGeometryGraph& frame, const MShape* shape, int lineColour)
{
    PlaneReading r;
    if (shape)
        readElements(frame, *shape, lineColour, r);
    return r;
}

// "x,y;x,y|x,y;x,y" (dots | line ends) rounded to thousandths; "-" without a plane.
inline std::string planeData(const MGeometryGraph* graph, int lineColour, const MShape* shape = nullptr)
{
    if (!graph)
        return "-";
    PlaneReading r;
    readElements(*graph, shape ? *shape : *graph, lineColour, r);
    std::ostringstream out;
    auto put = [&](const std::vector<MPoint>& points) {
        for (size_t i = 0; i < points.size(); ++i)
            out << (i ? ";" : "") << std::round(points[i].x * 1000) / 1000 << ","
                << std::round(points[i].y * 1000) / 1000;
    };
    put(r.dots);
    out << "|";
    put(r.lineEnds);
    return out.str();
}

} // namespace coordinatetest
