#pragma once
// The evaluation of an expression node of kind 31: f(a) at one value, or f with the evaluation bar
// between a lower and an upper value.  Values are lines of printable maths read from bracket text,
// normally one expression or an equation naming the variable (x = 2).  Read from eval(f, a),
// eval(f, a, b) or the verbal forms "eval [f] at [[a]]" and "evaluate [f] from [[a]] to [[b]]".
#include "expression/mattachedobject.h"
#include "foundation/objects/cobject.h"
#include "foundation/text/cstring.h"

#include <memory>

class CArchive;
class MExpression;
class MMathList;
class QFont;
class QPainter;

class MEvaluation : public CObject, public MAttachedKind<MEvaluation, 31>
{
    KELBOR_DECLARE_SERIAL(MEvaluation)
public:
    static constexpr qint32 kSchema = 1;

    enum Mode : qint32 { At = 1, FromTo = 2 };

    // Empty, mode At.
    MEvaluation();
    // The value becomes a one-item list.
    MEvaluation(const MExpression& expression, const MExpression& value, int mode);
    // Mode FromTo with one-item lists.
    MEvaluation(const MExpression& expression, const MExpression& lower, const MExpression& upper);
    // The verbal form; stays empty when the text does not fit.
    explicit MEvaluation(const char* text);
    MEvaluation(const MEvaluation& other);
    MEvaluation& operator=(const MEvaluation& other);
    ~MEvaluation() override;

    // Deletes the parts; mode At.
    void clear();

    int mode() const { return m_mode; }
    bool isEvaluatedAtOneValue() const override { return m_mode == At; }
    const MExpression* expression() const { return m_expression.get(); }
    const MMathList* firstValue() const { return m_firstValue.get(); }
    const MMathList* secondValue() const { return m_secondValue.get(); }

    // Expression and first value present, mode At or FromTo.
    bool isComplete() const override;
    bool isValid() const override;
    bool largestNumber(double& out) const override;
    void invalidateLayout() override;
    bool containsKind(int kind) const override;
    // Modes, expressions and value lists must agree; an incomplete evaluation equals only another one.
    bool operator==(const MEvaluation& other) const;
    bool operator!=(const MEvaluation& other) const { return !(*this == other); }
    qint32 hash() const override;

    // "eval [ f ] at [a]", "eval [ f ] from [a] to [b]", or "Invalid Evaluation".
    CString toLinearText() const;
    // eval(f, a) or eval(f, a, b) when the values are single expressions, else the verbal form in brackets.
    CString toBracketText() const;

    // Value font size (13/20 of the font's under the bar) and weight on both lists.
    void setValueFonts(const QFont& font);
    // The first value is one flat expression, relation or compound inequality.
    bool isValueFlat() const;
    bool isFlat() const override;

    // A list holding one equation whose left side is a plain variable: its term and a copy of
    // the right side.
    static bool equationBinding(const MMathList& list, MExpression& variable, MExpression& value);
    // Mode FromTo with both values single expressions or both variable equations.
    bool canEvaluate() const;
    // F(upper) - F(lower), not simplified; false with out untouched when it cannot be built.
    bool evaluateTo(MExpression& out) const override;
    // The value of evaluateTo with the letter bound to value.
    bool numericValue(double& out, char variable, double value) const;
    bool evaluate(double& out, char variable, double value) const override
    {
        return numericValue(out, variable, value);
    }

    MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const override;
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    QList<MPrintable*> children() const override;

    // Schema 1, presence, then mode, expression, first list, presence and second list.
    void Serialize(CArchive& ar) override;

    // ---- The attached-object contract ----
    CString linearText() const override { return toLinearText(); }
    CString bracketText() const override { return toBracketText(); }
    void transformParts(MTransformOp operation) override;
    bool removeDoubleNegation() override;
    void setDisplayOption(int code) override;

private:
    // The fonts of setValueFonts on the lists, which painting may change.
    void applyValueFonts(const QFont& font) const;
    // Parenthesised unless a term leaf, power, Lagrange or Leibniz node.
    bool expressionNeedsParentheses() const;

    qint32 m_mode = At;
    std::unique_ptr<MExpression> m_expression;
    std::unique_ptr<MMathList> m_firstValue;
    std::unique_ptr<MMathList> m_secondValue;
};
