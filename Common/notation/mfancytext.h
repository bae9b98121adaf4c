#pragma once
// One run of text in one style, stored, laid out and exported as rich text.  It is the words of
// figure labels and of the large-operator painters, and the kind of a maths object that holds
// styled text.
//
// Sizes are in points (the QFont carries twentieths of them as its pixel size, since the painter
// works in twips).  Colours are 0x00BBGGRR, 0 is black.  A run in the family "Symbol" holds that
// font's own one-byte codes (0x61 is alpha), not Unicode; loading converts Unicode symbols to them.
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"

#include <QFont>

class CArchive;

class MFancyText : public CObject, public MPrintable
{
    KELBOR_DECLARE_SERIAL(MFancyText)
public:
    enum StyleBits { Bold = 1, Italic = 2, Underline = 4, Overline = 8 };
    static constexpr qint32 kVersion = 1;

    MFancyText();
    MFancyText(const CString& text, int style, int size, const CString& fontFamily, int colour);
    // The font's pixel size is read as twips.
    MFancyText(const CString& text, const QFont& font);
    MFancyText(const MFancyText& other);
    MFancyText& operator=(const MFancyText& other);
    ~MFancyText() override;

    // Bracket text the reader could not take as maths keeps this style, so that it can be written
    // back unchanged: underlined orange 12-point "Times New Roman".
    static MFancyText unreadBracketText(const CString& text);
    bool isUnreadBracketStyle() const;

    bool operator==(const MFancyText& other) const;
    bool operator!=(const MFancyText& other) const { return !(*this == other); }

    const CString& text() const { return m_text; }
    int style() const { return m_style; }
    int size() const { return m_size; }
    const CString& fontFamily() const { return m_fontFamily; }
    int colour() const { return m_colour; }
    void setText(const CString& text) { m_text = text; }
    void setStyle(int style) { m_style = style; }
    void setSize(int size) { m_size = size; }
    void setFontFamily(const CString& family) { m_fontFamily = family; }
    void setColour(int colour) { m_colour = colour; }

    // Pixel size in twips, clamped to 1-1000 points so that a size from a file can neither overflow
    // nor ask the platform for an absurd face.  Overline is no font property: draw paints it.
    QFont font() const;

    // Version 1.  Loading a "Symbol" run converts the Unicode symbols in it to Symbol codes.
    void Serialize(CArchive& ar) override;

    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    // HTML for question texts: the escaped text, in a styled span unless the run is plain 12-point
    // black "Times New Roman"; a "Symbol" run only when it is one of the few symbols that have maths.
    CString delimitedMarkup(DelimitedForm form) const override;

    // The maths of the few "Symbol" runs that stand for a sign (" = ", "±", "± "); empty otherwise.
    CString symbolMarkup(DelimitedForm form) const;
    // Called after loading; exposed for the tests of the code tables.
    void convertToSymbolFont();

    // The Symbol code of a Unicode character, 0 when the encoding has none.
    static int symbolCodeFor(char32_t unicode);
    // A family name that may stand in a style attribute: letters, digits, space, "_" and "-".
    static bool isSafeFamilyName(const CString& family);

private:
    bool isPlainSymbolRun() const;

    CString m_text;
    qint32 m_style = 0;
    qint32 m_size = 12;
    CString m_fontFamily;
    qint32 m_colour = 0;
};
