#pragma once
// A named vector in an expression (node kind 42): one letter or symbol with an optional subscript,
// printed bold or under an arrow, or an explicit name such as AB, always under an arrow.

#include "expression/mattachedobject.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"
#include "values/mvariablelist.h"

#include <QtGlobal>

#include <memory>

class CArchive;
class MMathObject;
class QFont;
class QPainter;

// How vector variables named by a letter are shown: 0 bold upright letters, 1 letters under an
// arrow.  Process-wide, set once from the settings before worker threads run.
int vectorStyle();
// Any nonzero value becomes 1, as the stored setting is read.
void setVectorStyle(int style);

class MVectorVar : public CObject, public MAttachedKind<MVectorVar, 42>
{
    KELBOR_DECLARE_SERIAL(MVectorVar)
public:
    static constexpr qint32 kVersion = 1;

    // The symbol code 48 ("0"), exponent 1, no subscript, no name.
    MVectorVar();
    // Takes ownership of the subscript (may be null).
    MVectorVar(char symbol, MMathObject* subscript);
    MVectorVar(const MVectorVar& other);
    MVectorVar& operator=(const MVectorVar& other);
    ~MVectorVar() override;

    // A single letter, a term of one variable to the power 1, or a name of two or more characters
    // beginning with a letter; false, nothing changed, for anything else.
    bool setFromText(const CString& text);

    const MVariableEntry& entry() const { return m_entry; }
    // The explicit name; empty when the entry names the vector.
    const CString& text() const { return m_text; }
    // The linear text: the explicit name or the entry's name.
    CString name() const;
    bool hasSubscript() const;

    // The entries compare; the explicit names do not.
    bool operator==(const MVectorVar& other) const;
    bool operator!=(const MVectorVar& other) const { return !(*this == other); }

    // Lays out (and unless measureOnly paints) the vector in font; out receives the box too.
    MBoxSize layout(
        MBoxSize& out, QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const;

    // ---- The attached-object side ----
    bool isValid() const override;
    bool isFlat() const override;
    qint32 hash() const override;
    bool containsKind(int kind) const override;
    bool largestNumber(double& out) const override;
    void invalidateLayout() override;
    CString linearText() const override { return name(); }
    CString bracketText() const override;
    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const override;
    bool removeDoubleNegation() override;
    void Serialize(CArchive& ar) override;

    // ---- Printable ----
    using MAttachedObject::draw;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

private:
    MVariableEntry m_entry;
    CString m_text;
};
