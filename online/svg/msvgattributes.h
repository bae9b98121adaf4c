#pragma once
// The SVG presentation attributes that the clean-up knows: their initial values and whether a group
// passes them on to what it holds.  Defaults compare as text ("1" is not "1.0"); the font family has
// a placeholder no real value equals, so it is never dropped as a default.
#include <QString>

struct SvgAttributeInfo
{
    QString name;
    QString defaultValue;
    bool inherited = false;
};

// The 19 records in their fixed order (16 inherited, then "transform", "vector-effect", "xml:space").
constexpr int kSvgAttributeCount = 19;
const SvgAttributeInfo* svgAttributeTable();
// The record of a name, or null.  Read-only after buildSvgAttributeIndex, so any thread may ask.
const SvgAttributeInfo* findSvgAttribute(const QString& name);
// Builds the name index; also done on first use, so calling it at start-up only moves the cost.
void buildSvgAttributeIndex();
