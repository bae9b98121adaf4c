/*
 * Helpers that turn bracket text into expressions and value lists, turn those back into text,
 * markup or a drawing, and handle the small integers that frame a record. A caller can strip the
 * outer brackets with verbalText, cut out parts with keywordPart and hand each to readPart or
 * readValueList. partBracketText and listMarkup work on copies, so the caller's objects stay as
 * they were. The only shared state is the nesting count of the current thread, kept by
 * NestingGuard.
 */
#include "objects/mcalculustext.h"
#include "notation/mbrackettext.h"

#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mscanning.h"
#include "notation/mexpressionmarkup.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"

#include <QFont>

namespace calculustext {

namespace {

thread_local int tNesting = 0;

// Width of the value and limit lines: six inches of twips, wide enough never to wrap a limit.
constexpr int kValueLineWidth = 8640;
constexpr int kNoticeColour = 255; // red, 0x00BBGGRR

} // namespace

NestingGuard::NestingGuard()
{
    ++tNesting;
}

NestingGuard::~NestingGuard()
{
    --tNesting;
}

bool NestingGuard::tooDeep() const
{
    // The count includes this guard, so the 32nd nested level passes and the 33rd is too deep. The
    // guard only reports; the caller has to stop reading.
    return tNesting > kMaxNesting;
}

CString verbalText(const char* text, bool retrim)
{
    CString s(text ? text : "");
    s.trim(' ');
    // The length test keeps the index reads off an empty string. "[ x ]" becomes " x ", and "x"
    // with retrim.
    if (s.length() >= 2 && s[0] == '[' && s[s.length() - 1] == ']') {
        s.chopEnd(1);
        s.removeRange(0, 1);
        if (retrim)
            s.trim(' ');
    }
    return s;
}

bool startsWithNoCase(const CString& text, const char* prefix)
{
    const int n = int(qstrlen(prefix));
    return text.length() >= n && text.firstChars(n).compareNoCase(prefix) == 0;
}

bool keywordPart(const CString& text, const char* keyword, CString& inside)
{
    int open = -1;
    int close = -1;
    if (!findKeywordBrackets(text, keyword, open, close, -1) || open < 0 || close <= open)
        return false;
    // An empty pair has close = open + 1 and still counts, giving a zero-length part. On failure
    // inside is left untouched.
    inside = text.substring(open + 1, close - open - 1);
    return true;
}

std::unique_ptr<MExpression> readPart(const CString& text)
{
    auto e = std::make_unique<MExpression>(text.constData());
    e->transform(MTransformOp::TidyLeaves);
    return e;
}

std::unique_ptr<MMathList> readValueList(const CString& text)
{
    auto list = std::make_unique<MMathList>();
    list->setBracketText(text, kValueLineWidth, nullptr);
    list->transform(MTransformOp::TidyLeaves, nullptr);
    return list;
}

CString partBracketText(const MExpression& e, bool wrap)
{
    // The writer turns fraction leaves into quotients on the tree it writes, so it gets a copy.
    MExpression copy(e);
    CString out;
    toBracketText(copy, out, wrap);
    return out;
}

CString expressionMarkup(const MExpression& e, MarkupFormat format, bool parenthesize)
{
    CString out;
    MExpressionMarkup::markup(e, out, format, parenthesize);
    return out;
}

CString listMarkup(const MMathList& list, MarkupFormat format)
{
    MMathList copy(list);
    copy.setFontSize(0);
    return copy.markup(format);
}

bool listHasMarkup(const MMathList& list, int format)
{
    const MarkupFormat asked = format == 2 ? MarkupFormat::Latex : static_cast<MarkupFormat>(format);
    return !listMarkup(list, asked).isEmpty();
}

MBoxSize drawNotice(
    QPainter* painter, MIntPoint& origin, const QFont& font, const char* text, bool measureOnly)
{
    MFancyText notice(text, font);
    notice.setColour(kNoticeColour);
    if (measureOnly) {
        // Measuring moves only this copy, so the caller's position stays put.
        MIntPoint at = origin;
        return notice.draw(painter, at, 1);
    }
    return notice.draw(painter, origin, 0);
}

void writePresence(CArchive& ar, bool present)
{
    ar.writeInt32(present ? 1 : 0);
}

bool readPresence(CArchive& ar)
{
    const qint32 flag = ar.readInt32();
    if (ar.hasReadPastEnd() || (flag != 0 && flag != 1))
        MArchiveEndOfFile().raise();
    return flag == 1;
}

void readSchema(CArchive& ar, qint32 known)
{
    const qint32 schema = ar.readInt32();
    // Tested before the comparison, so a number read past the end is never judged as a schema.
    if (ar.hasReadPastEnd())
        MArchiveEndOfFile().raise();
    if (schema > known)
        throwFutureVersion();
}

} // namespace calculustext
