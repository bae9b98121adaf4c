#pragma once
// What a student would dispute in a seeded set, counted over whole sets: problems printed twice,
// multiple-choice questions that show fewer choices than asked or two choices printed alike, wrapped
// lines that start with a blank.  Chapters add their own classes through the counts.
#include "archivesupport.h"

#include "figures/mpointelement.h"
#include "figures/mshape.h"
#include "figures/msimplelinesegment.h"
#include "figures/msimplepolygon.h"
#include "figures/msimplepolyline.h"
#include "foundation/numbers/mrandom.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace setaudit {

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// The items of a list as they read, wrapped lines joined by a line break.
inline std::string flat(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MVerticalList* rows = item->verticalList()) {
            for (int r = 0; r < rows->lineCount(); ++r)
                out += (r ? "\n" : "") + flat(*rows->lineAt(r));
        } else {
            out += text(item->text());
        }
    }
    return out;
}

// Every text the labels of a figure print, in drawing order, one a line.
inline std::string figureTexts(const MShape& shape)
{
    std::string out;
    for (int i = 0; i < shape.childCount(); ++i) {
        if (const auto* label = dynamic_cast<const MLabel*>(shape.childAt(i)))
            out += flat(label->content()) + "\n";
        else if (const auto* child = dynamic_cast<const MShape*>(shape.childAt(i)))
            out += figureTexts(*child);
    }
    return out;
}

inline std::string printedList(const MMathList& list);

// What a figure draws, leaf by leaf: texts at their anchors, dots, polygons, segments and polylines
// (names and hidden records left out: a student sees none).
inline std::string drawing(const MShape& shape)
{
    std::string out;
    auto at = [](const MPoint& p) {
        return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + " ";
    };
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            out += drawing(*inner);
        } else if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            // A label that holds figures (a cell of a laid-out table) prints them too.
            out += "T " + at(label->anchor()) + printedList(label->content()) + "\n";
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            out += "D " + at(dot->position()) + "\n";
        } else if (const auto* polygon = dynamic_cast<const MSimplePolygon*>(e)) {
            out += "P ";
            for (const MPoint& p : polygon->points())
                out += at(p);
            out += "\n";
        } else if (const auto* segment = dynamic_cast<const MSimpleLineSegment*>(e)) {
            out += "L " + at(segment->startPoint()) + at(segment->endPoint()) + "\n";
        } else if (const auto* polyline = dynamic_cast<const MSimplePolyLine*>(e)) {
            out += "C ";
            for (const MPoint& p : polyline->points())
                out += at(p);
            out += "\n";
        } else {
            // Anything else is judged by its record.
            out += "R " + testsupport::storeRecord(*e).toHex().toStdString() + "\n";
        }
    }
    return out;
}

// A list as printed: its texts, and what its figures draw.
inline std::string printedList(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MShape* figure = item->shape())
            out += "[" + drawing(*figure) + "]";
        else if (const MVerticalList* rows = item->verticalList())
            for (int r = 0; r < rows->lineCount(); ++r)
                out += printedList(*rows->lineAt(r)) + "\n";
        else
            out += text(item->text());
    }
    return out;
}

// Wrapped lines whose first item is a text that starts with a blank (a blank line of its own is
// the wrapping's placeholder, not a fault).
inline int linesStartingWithBlank(const MMathList& list)
{
    int found = 0;
    for (int i = 0; i < list.count(); ++i) {
        const MVerticalList* rows = list.itemAt(i)->verticalList();
        if (!rows)
            continue;
        for (int r = 0; r < rows->lineCount(); ++r) {
            const MMathList& line = *rows->lineAt(r);
            if (line.count() == 0)
                continue;
            const std::string first = text(line.itemAt(0)->text());
            if (!first.empty() && first[0] == ' ' && first.find_first_not_of(' ') != std::string::npos)
                ++found;
            found += linesStartingWithBlank(line);
        }
    }
    return found;
}

// What the problem prints: its text, or its record where it holds figures, with the figure printed
// beside it.
inline std::string printedProblem(const MExpQuestion& q)
{
    std::string printed = q.canEditAsText() ? text(q.problemText()) : printedList(q.problemRef());
    if (const MShape* work = q.workShape())
        printed += " [" + drawing(*work) + "]";
    return printed;
}

inline std::string printedChoice(const MExpQuestion& q, int c)
{
    return q.choiceRef(c).canWriteBracketText(true) ? text(q.choiceText(c)) : printedList(q.choiceRef(c));
}

// Faults by class, with the first example of each.
struct Counts
{
    std::map<std::string, int> count;
    std::map<std::string, std::string> example;
    void add(const std::string& what, const std::string& shown)
    {
        if (count[what]++ == 0)
            example[what] = shown;
    }
    int of(const std::string& what) const
    {
        const auto it = count.find(what);
        return it == count.end() ? 0 : it->second;
    }
    std::string report() const
    {
        std::string out;
        for (const auto& [what, n] : count)
            out += what + ": " + std::to_string(n) + " (" + example.at(what) + ")\n";
        return out;
    }
};

// A singular number before a plural noun ("one pieces", "1 pounds"), or "a" before a number read
// with a vowel ("a 85% chance", "a 8 ft").
inline const std::regex& englishFault()
{
    static const std::regex fault(
        R"((^|[^\w.,])(one|1) (?!is\b|was\b|has\b|does\b|plus\b|this\b|of\b)[a-z]*[^su\W]s\b|\b[Aa] (8[\d,.]*|11|18)(?![\d,]))");
    return fault;
}

// Up to count accepted questions, stopping after tries generated ones.
inline int fill(MGenerator& set, int count, int tries)
{
    for (int i = 0; i < tries && set.questionCount() < count; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

// The classes every set can show, added to counts: "printed twice", "fewer than five choices",
// "choices printed alike", "line starts with a blank".
inline void auditSet(const MGenerator& set, Counts& counts)
{
    std::set<std::string> problems;
    for (int i = 0; i < set.questionCount(); ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        if (!q)
            continue;
        const std::string problem = printedProblem(*q);
        const std::string shown = q->canEditAsText() ? problem : text(set.description());
        if (!problems.insert(problem).second)
            counts.add("printed twice", shown);
        if (linesStartingWithBlank(q->problemRef()) > 0)
            counts.add("line starts with a blank", flat(q->problemRef()));
        if (q->answerFormat() != MQuestion::MultipleChoice)
            continue;
        // A pool the topic keeps small on purpose (three correlation words) asks for no more.
        const int asked = std::min(MPreferences::instance().numChoices(), q->choicesAvailable());
        std::set<std::string> choices;
        int filled = 0;
        for (int c = 0; c < q->choicesShown(); ++c) {
            if (q->choiceRef(c).isEmpty())
                continue;
            ++filled;
            if (!choices.insert(printedChoice(*q, c)).second)
                counts.add("choices printed alike", shown);
        }
        if (filled < asked)
            counts.add("fewer than five choices", shown);
    }
}

// Five choices asked for while the object lives.
struct FiveChoices
{
    FiveChoices() { MPreferences::instance().setNumChoices(5); }
    ~FiveChoices() { MPreferences::instance().setNumChoices(m_before); }
    int m_before = MPreferences::instance().numChoices();
};

} // namespace setaudit
