#pragma once
// What a variable's subscript is to the variable list: an expression (x_(n+1)) or a text (x_"max").
// The maths container of the notation layer is the one class that implements it; that layer also
// installs the readers below, so a list read from a record or a text gets its subscripts back.
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"

#include <memory>

class CArchive;
class MExpression;
class MPrintable;
class QPainter;

class MSubscript
{
public:
    virtual ~MSubscript();

    virtual std::unique_ptr<MSubscript> copySubscript() const = 0;
    // 108 for an expression, 508 for a text (MSubscriptKind).
    virtual int kind() const = 0;
    virtual bool sameSubscript(const MSubscript& other) const = 0;
    // The container's record.
    virtual void write(CArchive& ar) const = 0;

    // The expression's linear text, or the text itself; the text of the text kind.
    virtual CString text() const = 0;
    virtual const CString& textValue() const = 0;
    virtual CString bracketText() const = 0;
    virtual bool toInteger(int& out) const = 0;
    virtual bool containsKind(int nodeKind) const = 0;
    virtual bool containsLargeOperator() const = 0;
    virtual bool isFlatExpression() const = 0;
    virtual int maxDigitCount() const = 0;
    virtual int maxDecimalPlaces() const = 0;
    // The expression of the expression kind, null for a text.
    virtual MPrintable* expressionPrintable() = 0;
    // At pixelSize, y up from the baseline; a null painter measures.
    virtual MBoxSize drawSubscript(QPainter* painter, MIntPoint& origin, int pixelSize, bool measureOnly) = 0;

    // ---- Readers, installed by the layer that implements the interface ----
    struct Readers
    {
        // Reads the container's record; raises the archive exceptions.
        std::unique_ptr<MSubscript> (*read)(CArchive& ar);
        // Null unless the linear text reads as a valid expression.
        std::unique_ptr<MSubscript> (*fromLinearText)(const CString& text);
        std::unique_ptr<MSubscript> (*fromText)(const CString& text);
        std::unique_ptr<MSubscript> (*fromExpression)(const MExpression& expression);
    };
    static void installReaders(const Readers& readers);
    // Each is null (read raises the bad-format error) while no reader is installed.
    static std::unique_ptr<MSubscript> read(CArchive& ar);
    static std::unique_ptr<MSubscript> fromLinearText(const CString& text);
    static std::unique_ptr<MSubscript> fromText(const CString& text);
    static std::unique_ptr<MSubscript> fromExpression(const MExpression& expression);
};
