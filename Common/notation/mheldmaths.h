#pragma once
// The maths objects a tagged container holds besides expressions, texts and the stored printables
// of the lines of maths: pairs, tuples and (as their classes join) relations and solution sets.
// Each kind is one small adapter, so the container asks one interface whatever it holds; the
// classes keep their own names for the questions.
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"
#include "values/mtransformop.h"

#include <memory>

class CArchive;
class MApproximation;
class MCompoundInequality;
class MEquation;
class MInequality;
class MOrderedNTuple;
class MOrderedPair;
class MSolutionSet;
class MPrintable;
class MTransformOptions;
class QFont;
class QPainter;

class MHeldMaths
{
public:
    virtual ~MHeldMaths();
    virtual qint32 kind() const = 0;
    virtual std::unique_ptr<MHeldMaths> clone() const = 0;
    // The held object itself (of the class of kind()).
    virtual void* address() = 0;
    virtual MPrintable& printable() = 0;
    const MPrintable& printable() const { return const_cast<MHeldMaths*>(this)->printable(); }

    virtual CString text() const = 0;
    virtual CString bracketText() const = 0;
    virtual bool canWriteBracketText() const { return true; }
    virtual qint32 hash() const = 0;
    // other is of the same kind.
    virtual bool equals(const MHeldMaths& other) const = 0;
    virtual bool isIllegal() const = 0;
    virtual bool containsKind(int nodeKind) const = 0;
    virtual bool largestNumber(double& out) const = 0;
    virtual void invalidateLayout() = 0;
    // MExpression::transform on every expression the object holds; false for a kind that holds none.
    virtual bool transform(MTransformOp operation, MTransformOptions* options)
    {
        (void)operation;
        (void)options;
        return false;
    }
    // Written as maths markup (a solution set only when it holds a solution).
    virtual bool isMathKind() const { return true; }
    // Whether the container may give the held markup (a solution set only as an explicit list).
    virtual bool mayGiveMarkup() const { return true; }
    virtual MBoxSize draw(
        QPainter* painter, MIntPoint& position, const QFont& font, bool measureOnly) const = 0;
    // The record the container stores for this kind; reading raises the archive exceptions.
    // Gives the object the colouring of a shown answer; most kinds have none.
    virtual void markAsAnswer() { }
    virtual void write(CArchive& ar) const = 0;
    virtual void read(CArchive& ar) = 0;

    // ---- The kind registry: the objects layer registers its kinds and its text readers ----
    using Maker = std::unique_ptr<MHeldMaths> (*)();
    // Called once per kind from a static registrar.
    static bool registerKind(qint32 kind, Maker make);
    // A default object of the kind (what loading starts from), null for a kind no class registered.
    static std::unique_ptr<MHeldMaths> make(qint32 kind);

    // How a text with a relation sign read: Taken (a relation came back), NoRelation (no relation
    // sign) or Unreadable (a sign but no valid relation).
    enum class RelationRead { Taken, NoRelation, Unreadable };
    // t1 is the typed text, t2 the same without blanks.
    using RelationReader
        = std::unique_ptr<MHeldMaths> (*)(const CString& t1, const CString& t2, RelationRead& read);
    // "(a, b)" or "a, b, c": a pair or a tuple, null otherwise.
    using TupleReader = std::unique_ptr<MHeldMaths> (*)(const CString& text);
    static void registerTextReaders(RelationReader relation, TupleReader tuple);
    // NoRelation and null while no reader is registered.
    static std::unique_ptr<MHeldMaths> readRelation(const CString& t1, const CString& t2, RelationRead& read);
    static std::unique_ptr<MHeldMaths> readTuple(const CString& text);
};

// Copies of the object in an adapter (objects/mheldobjects.cpp).
std::unique_ptr<MHeldMaths> holdMaths(const MOrderedPair& pair);
std::unique_ptr<MHeldMaths> holdMaths(const MOrderedNTuple& tuple);
std::unique_ptr<MHeldMaths> holdMaths(const MEquation& equation);
std::unique_ptr<MHeldMaths> holdMaths(const MInequality& inequality);
std::unique_ptr<MHeldMaths> holdMaths(const MSolutionSet& set);
std::unique_ptr<MHeldMaths> holdMaths(const MCompoundInequality& compound);
std::unique_ptr<MHeldMaths> holdMaths(const MApproximation& approximation);
