#pragma once
// The maths object that an expression node of kind 18, 19, 31, 37, 42, 43 or 44 wraps: matrix,
// summation, evaluation bar, integral, vector variable, 2-D and 3-D vector.  The node owns it and
// hands it every question about its contents.  Each class registers its kind once, so the node's
// store and the linear-text reader can make one without knowing the class.

#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"
#include "values/mprintable.h"
#include "values/mtransformop.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class CArchive;
class MExpression;
class QFont;
class QPainter;

class MAttachedObject : public MPrintable
{
public:
    MAttachedObject() = default;
    MAttachedObject(const MAttachedObject&) = default;
    MAttachedObject& operator=(const MAttachedObject&) = default;
    ~MAttachedObject() override;

    // The node kind that carries this object (18, 19, 31, 37, 42, 43 or 44).
    virtual int attachedKind() const = 0;
    virtual std::unique_ptr<MAttachedObject> clone() const = 0;
    // Takes a deep copy of other's contents; other has the same attached kind.
    virtual void assign(const MAttachedObject& other) = 0;

    // Complete: every part the notation needs is present.  Valid: complete, and no part is illegal.
    virtual bool isComplete() const { return isValid(); }
    virtual bool isValid() const = 0;
    // Prints on one line.
    virtual bool isFlat() const { return false; }
    // other has the same attached kind (the node checks kinds first).
    virtual bool equals(const MAttachedObject& other) const = 0;
    virtual qint32 hash() const = 0;
    // Whether any of its expressions holds a node of that kind.
    virtual bool containsKind(int kind) const = 0;
    virtual bool largestNumber(double& out) const = 0;
    virtual void invalidateLayout() = 0;
    // Numeric value with one letter bound; false for objects without one.
    virtual bool evaluate(double& out, char variable, double value) const
    {
        Q_UNUSED(out)
        Q_UNUSED(variable)
        Q_UNUSED(value)
        return false;
    }
    // The evaluation bar carried out: true with the result in out when it can be; false (out
    // untouched) otherwise and for every other kind of object.
    virtual bool evaluateTo(MExpression& out) const
    {
        Q_UNUSED(out)
        return false;
    }

    virtual CString linearText() const = 0;
    virtual CString bracketText() const;

    // The expression painter's convention: y up, origin on the baseline, measure-only neither
    // paints nor moves the origin; painting advances origin.x by the width.
    virtual MBoxSize drawWithFont(
        QPainter* painter, MIntPoint& origin, const QFont& font, bool measureOnly) const = 0;
    // In baseFont().
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;

    // The object's own record, written in place of the node's children: no class record, no
    // count, version first.  Loading a newer version raises the archive's future-version exception.
    virtual void Serialize(CArchive& ar) = 0;

    // Passes of the algebra over the object's expressions; objects without such parts ignore them.
    virtual void transformParts(MTransformOp operation) { Q_UNUSED(operation) }
    // True when the object reports that its value changed form (the matrix does).
    virtual bool removeDoubleNegation() { return false; }
    virtual void setDisplayOption(int code) { Q_UNUSED(code) }

    // Arithmetic between objects that the simplifiers carry out (matrices): this becomes this + other,
    // this × right, or factor × this (factorFirst) or this × factor, unsimplified.  False, unchanged,
    // when the object has no such arithmetic or the sizes do not fit.
    virtual bool addInSum(const MAttachedObject& other)
    {
        Q_UNUSED(other)
        return false;
    }
    virtual bool multiplyInProduct(const MAttachedObject& right)
    {
        Q_UNUSED(right)
        return false;
    }
    virtual bool scaleBy(const MExpression& factor, bool factorFirst)
    {
        Q_UNUSED(factor)
        Q_UNUSED(factorFirst)
        return false;
    }
    // An evaluation bar at one value, f(x)|x=a: it groups like a function call in products.
    virtual bool isEvaluatedAtOneValue() const { return false; }
    // A matrix read between bars stands for its determinant; false for other objects.
    virtual bool setDeterminantForm() { return false; }
    // The length of a vector as an expression; false for other objects.
    virtual bool lengthExpression(MExpression& out) const
    {
        Q_UNUSED(out)
        return false;
    }

    // ---- The kind registry ----
    using Maker = std::unique_ptr<MAttachedObject> (*)();
    // Null unless the text reads as a valid object of the kind.
    using TextReader = std::unique_ptr<MAttachedObject> (*)(const CString& text);
    // From the arguments of the function form ("eval(f, a, b)", "integral(f, x, a, b)",
    // "vector(a, b)"); null when the count or the parts do not fit.
    using ArgumentReader = std::unique_ptr<MAttachedObject> (*)(const std::vector<MExpression>& arguments);

    struct KindEntry
    {
        int kind;
        Maker make;
        TextReader readText;
        ArgumentReader readArguments;
    };
    // Called once per kind from a static registrar in the class's own source file.
    static bool registerKind(const KindEntry& entry);
    // Null for a kind no class has registered.
    static std::unique_ptr<MAttachedObject> make(int kind);
    static std::unique_ptr<MAttachedObject> readText(int kind, const CString& text);
    static std::unique_ptr<MAttachedObject> readArguments(
        int kind, const std::vector<MExpression>& arguments);
    static bool isRegistered(int kind);
};

// Registry entries written once: a default object of T, and T read from its text form (T(const
// char*)), kept only when complete.
template <class T> std::unique_ptr<MAttachedObject> makeAttached()
{
    return std::make_unique<T>();
}
template <class T> std::unique_ptr<MAttachedObject> readCompleteAttached(const CString& text)
{
    auto object = std::make_unique<T>(text.constData());
    if (!object->isComplete())
        return nullptr;
    return object;
}

// The kind-bound half of an attached object, written once: T is the class itself and brings a copy
// constructor, an assignment and operator==.
template <class T, int Kind> class MAttachedKind : public MAttachedObject
{
public:
    static constexpr int kKind = Kind;

    int attachedKind() const override { return Kind; }
    std::unique_ptr<MAttachedObject> clone() const override { return std::make_unique<T>(self()); }
    void assign(const MAttachedObject& other) override
    {
        if (other.attachedKind() == Kind)
            static_cast<T&>(*this) = static_cast<const T&>(other);
    }
    bool equals(const MAttachedObject& other) const override
    {
        return other.attachedKind() == Kind && self() == static_cast<const T&>(other);
    }

private:
    const T& self() const { return static_cast<const T&>(*this); }
};
