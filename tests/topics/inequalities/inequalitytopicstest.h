#pragma once
// Helpers of the inequality-topic tests: filling a set as the workers do, and a question's choices
// and number lines as data the answer checker reads back.
#include "figures/mpointlistelement.h"
#include "figures/mshape.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mheldgraphs.h"
#include "graphs/mlinegraph.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace inequalitytest {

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

// A question the set refuses (the topic found nothing to ask) has no choices.
inline bool refused(const MExpQuestion& q)
{
    return q.choiceRef(0).count() == 0;
}

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// The preset of the set's dialog, taken into the set as OK would.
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

// The first number line a choice holds, or null.
inline const MLineGraph* lineOf(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i)
        if (const MLineGraph* l = heldLineGraph(*list.itemAt(i)))
            return l;
    return nullptr;
}

// "min,max,n[,lowClosed,low,high,highClosed]..." of a drawn line, "-" for none.
inline std::string lineData(const MLineGraph* line)
{
    if (!line)
        return "-";
    std::ostringstream out;
    out.precision(17);
    out << line->min() << "," << line->max() << "," << line->intervals().size();
    for (const auto& iv : line->intervals())
        out << "," << int(iv->lowClosed()) << "," << iv->low() << "," << iv->high() << ","
            << int(iv->highClosed());
    return out.str();
}

// The coordinate plane a choice draws, or null.
inline const MGeometryGraph* planeOf(const MMathList& list)
{
    for (int i = 0; i < list.count(); ++i)
        if (const auto* g = dynamic_cast<const MGeometryGraph*>(list.itemAt(i)->shape()))
            return g;
    return nullptr;
}

// What a drawn inequality shows, in graph units: "<d>|x,y;x,y...|x,y;..." with d 1 when the
// boundary is dashed, then each shading polygon's vertices; "-" without a drawn inequality.
inline std::string planeData(const MGeometryGraph* plane)
{
    const MGeometryElement* found = plane ? plane->findChildByName("Inequality") : nullptr;
    const auto* drawn = dynamic_cast<const MShape*>(found);
    if (!drawn)
        return "-";
    const auto* curves = dynamic_cast<const MShape*>(drawn->findChildByName("Curve Group"));
    const auto* shading = dynamic_cast<const MShape*>(drawn->findChildByName("Shading"));
    std::ostringstream out;
    out.precision(6);
    out << ((curves && (curves->style.styleBits() & 0xF) != 0) ? 1 : 0);
    std::function<void(const MShape&)> polygons = [&](const MShape& shape) {
        for (int i = 0; i < shape.childCount(); ++i) {
            const MGeometryElement* child = shape.childAt(i);
            if (const auto* list = dynamic_cast<const MPointListElement*>(child)) {
                out << "|";
                bool first = true;
                for (MPoint p : list->points()) {
                    plane->pointToGraph(p);
                    out << (first ? "" : ";") << p.x << "," << p.y;
                    first = false;
                }
            } else if (const auto* sub = dynamic_cast<const MShape*>(child)) {
                polygons(*sub);
            }
        }
    };
    if (shading)
        polygons(*shading);
    return out.str();
}

} // namespace inequalitytest
