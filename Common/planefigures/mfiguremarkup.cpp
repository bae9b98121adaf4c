/*
 * Turns a bracketed figure phrase such as "angle ABC" into LaTeX or AsciiMath. The text is
 * unwrapped, then goes either to the piecewise parser or to the first matching row of a prefix
 * table, which supplies the command for the name. An empty result means there is no markup, and
 * the function is installed as the figure markup writer during static initialisation.
 */
#include "planefigures/mfiguremarkup.h"

#include "figures/mshape.h"
#include "foundation/text/mscanning.h"
#include "objects/mcasewisefunction.h"
#include "values/mmarkup.h"

namespace {

// Group passes the name through latexGroup(), Join hands it over as it is, and Bare writes it
// without a command.
enum class Cover { Group, Join, Bare, None };

// One notation word: its LaTeX command and how the name follows it; its AsciiMath command (empty:
// none) and whether the name goes in parentheses.
struct Notation
{
    const char* prefix;
    const char* latex;
    Cover latexCover;
    const char* asciiMath;
    bool asciiParenthesized;
};

// Tested in this order; the first prefix the lower-case text starts with decides.
const Notation kNotations[] = {
    {"line ", "\\overleftrightarrow", Cover::Group, "oversetharr", true},
    {"ray ", "\\overrightarrow", Cover::Group, "vec", true},
    {"segment ", "\\overline", Cover::Group, "bar", true},
    {"arc ", "\\overarc", Cover::Group, nullptr, false},
    {"triangle ", "\\triangle", Cover::Join, nullptr, false},
    {"angle ", "\\angle", Cover::Join, "/_", false},
    {"circle ", "\\circledot", Cover::Join, nullptr, false},
    {"measure of segment ", "", Cover::Bare, "", false},
    {"measure of arc ", "m\\overarc", Cover::Group, nullptr, false},
    {"length of arc ", "l\\overarc", Cover::Group, nullptr, false},
    {"measure of angle ", "m\\angle", Cover::Join, "m/_", false},
};

CString notationMarkup(const Notation& n, const CString& name, MarkupFormat format)
{
    const CString arg = nameMarkup(format, name);
    if (arg.isEmpty())
        return CString();
    if (format == MarkupFormat::AsciiMath) {
        // Null means the notation has no AsciiMath form; the empty string of "measure of segment"
        // does have one.
        if (!n.asciiMath)
            return CString();
        // The length is in bytes of the finished markup: A stays bare under bar, while AB becomes
        // (AB).
        const bool wrap = n.asciiParenthesized && arg.length() > 1;
        return joinMarkup(format, n.asciiMath, wrap ? "(" + arg + ")" : arg);
    }
    switch (n.latexCover) {
    case Cover::Group:
        return joinMarkup(format, n.latex, latexGroup(arg));
    case Cover::Join:
        return joinMarkup(format, n.latex, arg);
    default:
        return arg;
    }
}

CString piecewiseMarkup(const CString& inner, MarkupFormat format)
{
    MPiecewiseFunction f;
    // The parser receives the whole inner text, keyword and original capitals included.
    if (!f.parse(inner) || !f.hasMarkup(format))
        return CString();
    return f.markup(format);
}

const bool kWriterInstalled = (setFigureMarkupWriter(&figureNotationMarkup), true);

} // namespace

CString figureNotationMarkup(const CString& manualEditText, MarkupFormat format)
{
    (void)kWriterInstalled;
    if (!isWrappedInBrackets(manualEditText.constData()))
        return CString();
    // Drops one byte at each end: 11 bytes leave 9.
    const CString inner = manualEditText.substring(1, manualEditText.length() - 2);
    CString key = inner;
    key.toLowerCase();
    if (key.startsWith("piecewise"))
        return piecewiseMarkup(inner, format);
    for (const Notation& n : kNotations) {
        if (!key.startsWith(n.prefix))
            continue;
        // Matching uses the lower-case key, but the name is cut from inner to keep its capitals:
        // "Angle ABC" matches six bytes and leaves ABC.
        CString name = inner.substringFrom(int(qstrlen(n.prefix)));
        name.trimLeading(" \t\n");
        name.trimTrailing(" \t\n");
        // The first match ends the search, even when its notation gives an empty result.
        return notationMarkup(n, name, format);
    }
    return CString();
}
