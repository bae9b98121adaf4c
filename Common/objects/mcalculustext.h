#pragma once
// Pieces shared by the summation, integral and evaluation objects: reading their verbal bracket
// forms, writing their parts as text and markup, the red notice of an incomplete object and the
// presence ints of their records.
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"
#include "values/mmarkupformat.h"

#include <memory>

class CArchive;
class MExpression;
class MMathList;
class QFont;
class QPainter;

namespace calculustext {

// Verbal forms nest through the linear-text reader ("[sum ... of [[sum ...]]]"); each level keeps
// one of these alive, and a level beyond the limit reads as nothing.
class NestingGuard
{
public:
    static constexpr int kMaxNesting = 32;
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool tooDeep() const;
};

// Spaces trimmed, one enclosing "[...]" pair removed, and (with retrim) spaces trimmed again.
CString verbalText(const char* text, bool retrim);
bool startsWithNoCase(const CString& text, const char* prefix);
// The text inside the "[...]" that follows the keyword at bracket depth 0; false without one.
bool keywordPart(const CString& text, const char* keyword, CString& inside);
// Linear text read and tidied (TidyLeaves).
std::unique_ptr<MExpression> readPart(const CString& text);
// Bracket text read into a line 8640 twips wide, each item normalised.
std::unique_ptr<MMathList> readValueList(const CString& text);

// The expression's bracket text, with or without the "[ " and " ]" wrapping.
CString partBracketText(const MExpression& e, bool wrap);
CString expressionMarkup(const MExpression& e, MarkupFormat format, bool parenthesize);
// The markup of a value list at the default size: its single item's, empty otherwise.
CString listMarkup(const MMathList& list, MarkupFormat format);
// Whether a list gives markup: asked in LaTeX for form 2, in the format itself otherwise.
bool listHasMarkup(const MMathList& list, int format);

// The red notice in the font at the origin; painting moves the origin past it.
MBoxSize drawNotice(
    QPainter* painter, MIntPoint& origin, const QFont& font, const char* text, bool measureOnly);

// Presence flags of the records: 0 or 1, anything else raises the archive exception.
void writePresence(CArchive& ar, bool present);
bool readPresence(CArchive& ar);
// A schema above the known one raises the future-version exception; a truncated record the
// end-of-file exception.
void readSchema(CArchive& ar, qint32 known);

template <class T> std::unique_ptr<T> copyOf(const std::unique_ptr<T>& part)
{
    return part ? std::make_unique<T>(*part) : nullptr;
}

} // namespace calculustext
