#pragma once
// The tagged maths container, as far as variable subscripts use it: it holds an expression (kind
// 108) or a plain text (kind 508) with its text style, and stores itself in the container's record.
// The other held kinds, markup and drawing of the container come with the maths objects.

#include "expression/mexpression.h"
#include "foundation/text/cstring.h"

#include <memory>

class CArchive;

class MMathObject
{
public:
    enum HeldKind : qint32 { None = 0, Expression = 108, Text = 508 };

    explicit MMathObject(const MExpression& e);
    explicit MMathObject(const CString& text);
    MMathObject(const MMathObject& other) = default;
    MMathObject& operator=(const MMathObject& other) = default;

    // Null when the linear text does not read as a valid expression.
    static std::unique_ptr<MMathObject> fromLinearText(const CString& text);

    int kind() const { return m_kind; }
    const MExpression& expression() const { return m_expression; }
    MExpression& expressionRef() { return m_expression; }
    const CString& textValue() const { return m_text; }

    // Same kind and the same text, or structurally the same expression once sums and products are
    // flattened (terms compare as terms, so "ny" equals "yn").
    bool operator==(const MMathObject& other) const;
    bool operator!=(const MMathObject& other) const { return !(*this == other); }

    // Expression questions; false for the text kind.
    bool containsKind(int nodeKind) const;
    bool containsLargeOperator() const;
    bool toInteger(int& out) const;
    bool isFlatExpression() const;

    // The expression's linear text, or the text itself.
    CString text() const;
    CString bracketText() const;
    int maxDigitCount() const;
    int maxDecimalPlaces() const;

    // Pixel size of the text style (0: the standard size).
    int size() const { return m_size; }
    void setSize(int size) { m_size = size < 0 ? -size : size; }

    // The container's record, version 3.
    void write(CArchive& ar) const;
    // A new object, or an archive exception (the future-version one for a newer record).
    static std::unique_ptr<MMathObject> read(CArchive& ar);

private:
    qint32 m_kind = Expression;
    MExpression m_expression;
    CString m_text;
    qint32 m_size = 0;
    qint32 m_colour = 0;
    qint32 m_weight = 400;
    qint32 m_italic = 0;
    qint32 m_underline = 0;
};
