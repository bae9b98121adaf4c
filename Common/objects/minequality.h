#pragma once
// The inequality left < right, > , <=, >= or <> (not equal), with its relation code.  Printable,
// not a stored class: the free functions below write its record for the container.

#include "objects/mbinaryrelation.h"

class MInequality : public MBinaryRelation
{
public:
    // The relation codes, shared with compound inequalities, linear inequalities and piecewise
    // functions.  Any other value behaves as Invalid in the texts.
    enum Relation : qint32 {
        Less = 40,
        Greater = 50,
        LessOrEqual = 60,
        GreaterOrEqual = 70,
        Invalid = 80,
        NotEqual = 100,
    };

    // 0 <= 0.
    MInequality();
    // A code other than 40, 50, 60, 70 or 100 is stored as 80.
    MInequality(const MExpression& left, int code, const MExpression& right);
    MInequality(const MInequality& other);
    // Spaces removed; the first "<" or ">" after the first character splits the text ("<>", "<=",
    // ">=", "<", ">").  A text without such a sign gives illegal sides (isValid false).
    explicit MInequality(const char* text);
    MInequality& operator=(const MInequality& other);
    ~MInequality() override;

    void setZero();
    int relationCode() const { return m_relation; }
    // Only 40, 50, 60 and 70; anything else leaves the code.
    void setRelation(int code);
    bool isLessType() const;
    bool isGreaterType() const;
    bool isInclusive() const;
    // True with isLess 1 for < and <=, 0 for > and >=; false for other codes.
    bool direction(int& isLess) const;
    // < and > exchange, <= and >= exchange; the sides stay.
    void reverse();
    // The code reverse() turns this one into; any other code is itself.
    static int reversedCode(int code);
    // Exchanges the sides and reverses, so the meaning is kept: a < b becomes b > a.
    void swapSides();

    // Both sides legal and a code from the table.
    bool isValid() const;
    // False also when the substituted difference does not evaluate.
    bool isSatisfiedBy(const MExpression& value, const MExpression& variable) const;
    // A linear inequality in one variable as variable code value; false with out untouched otherwise.
    bool solve(MInequality& out) const;

    CString toText() const;
    CString toBracketText() const;
    CString markup(MarkupFormat format) const override;
    bool hasMarkup(MarkupFormat format) const override;
    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const override;
    // a < b and b > a hash alike.
    qint32 hash() const;
    // Same code and equal sides in order: a < b is not equal to b > a.
    bool operator==(const MInequality& other) const;
    bool operator!=(const MInequality& other) const { return !(*this == other); }

    // The sign texts of a code: " < " in plain text, "<" in bracket text; "?" for other codes.
    static const char* plainSign(int code);
    static const char* bracketSign(int code);
    // The drawn sign; "?" for other codes.
    static QString relationGlyph(int code);
    static bool isKnownCode(int code);

private:
    qint32 m_relation = LessOrEqual;

    friend void readInequality(CArchive& ar, MInequality& inequality);
};

// Version 1, left, right, the relation code as it is.
void writeInequality(CArchive& ar, const MInequality& inequality);
void readInequality(CArchive& ar, MInequality& inequality);
