#pragma once
// The node of an expression tree: a term leaf, an inner node owning its children, or (later) a
// wrapper of an attached maths object. Builders never simplify; the algebra passes rewrite trees in
// place and mark them raw.

#include "expression/mattachedobject.h"
#include "foundation/objects/marchivelimits.h"
#include "foundation/objects/mpointerarray.h"
#include "foundation/painting/mboxsize.h"
#include "values/mnumber.h"
#include "values/mprintable.h"
#include "values/mterm.h"
#include "values/mtransformop.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <vector>

class CArchive;
class CString;
class MIntegerPolynomial;
class MTransformOptions;

// The one list of node kinds: X(name, value, children a record stores). Arity -1 means the record
// stores the count; 0 covers leaves, attached objects and the illegal node.
#define KELBOR_EXPRESSION_KINDS(X)                                                                           \
    X(Illegal, -99, 0)                                                                                       \
    X(Sum, 10, -1)                                                                                           \
    X(Product, 11, -1)                                                                                       \
    X(Quotient, 12, 2)                                                                                       \
    X(Power, 13, 2)                                                                                          \
    X(TermLeaf, 14, 0)                                                                                       \
    X(Absolute, 15, 1)                                                                                       \
    X(Root, 16, 2)                                                                                           \
    X(Log, 17, 2)                                                                                            \
    X(Matrix, 18, 0)                                                                                         \
    X(Summation, 19, 0)                                                                                      \
    X(Sin, 20, 1)                                                                                            \
    X(Cos, 21, 1)                                                                                            \
    X(Tan, 22, 1)                                                                                            \
    X(Sec, 23, 1)                                                                                            \
    X(Csc, 24, 1)                                                                                            \
    X(Cot, 25, 1)                                                                                            \
    X(ArcSin, 26, 1)                                                                                         \
    X(ArcCos, 27, 1)                                                                                         \
    X(ArcTan, 28, 1)                                                                                         \
    X(Limit, 29, -1)                                                                                         \
    X(Composition, 30, -1)                                                                                   \
    X(Evaluation, 31, 0)                                                                                     \
    X(PrimeNotation, 32, -1)                                                                                 \
    X(LeibnizNotation, 33, 3)                                                                                \
    X(ArcSec, 34, 1)                                                                                         \
    X(ArcCsc, 35, 1)                                                                                         \
    X(ArcCot, 36, 1)                                                                                         \
    X(Integral, 37, 0)                                                                                       \
    X(GreatestInteger, 38, 1)                                                                                \
    X(Factorial, 39, 1)                                                                                      \
    X(Permutations, 40, 2)                                                                                   \
    X(Combinations, 41, 2)                                                                                   \
    X(VectorVariable, 42, 0)                                                                                 \
    X(Vector2D, 43, 0)                                                                                       \
    X(Vector3D, 44, 0)                                                                                       \
    X(Norm, 45, 1)

// Final, so that dropping a node calls its destructor directly instead of through the table.
class MExpression final : public MPrintable
{
public:
    enum Kind : qint32 {
#define KELBOR_EXPRESSION_KIND_ENUM(name, value, arity) name = value,
        KELBOR_EXPRESSION_KINDS(KELBOR_EXPRESSION_KIND_ENUM)
#undef KELBOR_EXPRESSION_KIND_ENUM
    };
    static constexpr int kindCount = 37;

    // Display option codes, five groups; every node carries one code of each.
    enum DisplayOption : qint32 {
        QuotientStacked = 101,
        QuotientInline = 102,
        QuotientStackedLeaves = 103, // stacked only over two term leaves without mixed numbers
        ProductDot = 201, // a dot where a product needs a sign
        ProductCross = 202, // a cross where a product needs a sign
        ProductParenthesized = 203, // every factor in parentheses, no signs
        NegativeConstantsParenthesized = 301,
        NegativeConstantsPlain = 302,
        ImaginaryParenthesized = 401, // imaginary term leaves
        ImaginaryPlain = 402,
        Degrees = 90,
        Radians = 91,
    };

    // Normal-form state: raw, after simplifier A, after simplifier B.
    enum NormalForm : qint32 { NormalRaw = 850, NormalA = 851, NormalB = 852 };

    // Mode of a rewriting step: the simplifier it hands the rewritten node to, the factored (B) or
    // the expanded (A) one.  Steps take any other mode as expanded unless they say otherwise.
    enum StepMode : qint32 { FactoredMode = 800, ExpandedMode = 801 };

    // Depth of nesting readExpression accepts; deeper records raise MArchiveTooDeep.
    static constexpr int maxReadDepth = archivelimits::maxExpressionDepth;

    // Constructors (each starts as a term leaf with default options, no children).
    MExpression(); // leaf 0, state 851
    explicit MExpression(const MTerm& term); // state 850
    // A built term moves in, its letters without a second list.
    explicit MExpression(MTerm&& term); // state 850
    explicit MExpression(const MNumber& number); // state 850
    explicit MExpression(int n); // state 851
    // Non-finite values give the illegal node (state 850); else state 851.
    explicit MExpression(double value);
    // Takes ownership of both children (either may be null: then it is left out).
    MExpression(int kind, MExpression* first, MExpression* second);
    MExpression(const MIntegerPolynomial& polynomial, char letter, bool ascending);
    // 1 * letter^exponent, the letter carrying a copy of the subscript expression.
    MExpression(char letter, const MExpression& subscript, int exponent);
    // A node of the object's attached kind wrapping it (a null object gives the illegal node); raw.
    explicit MExpression(std::unique_ptr<MAttachedObject> object);
    // The linear-text reader (notation/mlineartext.cpp): the illegal node for text it cannot read.
    explicit MExpression(const char* text);
    MExpression(const MExpression& other);
    MExpression(MExpression&& other) noexcept;
    ~MExpression() override;

    // Nodes come and go by the thousand in every simplification: each thread keeps the freed ones
    // for its next nodes instead of handing them back to the general allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size) noexcept;

    MExpression& operator=(const MExpression& other);
    MExpression& operator=(MExpression&& other) noexcept;

    // Writes this node into target without clearing it: kind, term, options, state; copies of the
    // children are appended.
    void copyInto(MExpression& target) const;
    // Like move assignment, but only this node's children are deleted first.
    void takeOver(MExpression& source);
    // takeOver of a node outside this tree that is discarded next: its term moves instead of
    // being copied.
    void takeOverDetached(MExpression& source);
    // Like assigning a copy of source, which lives outside this tree: the copy is made in place,
    // without a root of its own to hand over.
    void copyDetached(const MExpression& source);
    // Deletes the children; kind -99, state 850. Term and options stay.
    void clear();

    // Arithmetic builders: new raw nodes with default options around copies of the operands.
    MExpression operator+(const MExpression& b) const;
    MExpression operator-() const;
    MExpression operator-(const MExpression& b) const;
    MExpression operator*(const MExpression& b) const;
    MExpression operator/(const MExpression& b) const;
    MExpression operator^(const MExpression& b) const;
    MExpression& operator+=(const MExpression& b);
    MExpression& operator/=(const MExpression& b);
    // Flat: a product gets b appended, any other node first becomes a one-factor product.
    MExpression& operator*=(const MExpression& b);

    // Fields.
    int kind() const
    {
        return m_kind;
    }
    void setKind(int kind);
    const MTerm& term() const
    {
        return m_term;
    }
    MTerm& termRef()
    {
        return m_term;
    }
    void setTerm(const MTerm& term);
    // Deletes the children and becomes the term leaf of term; raw.
    void makeTermLeaf(const MTerm& term);
    void makeTermLeaf(MTerm&& term);
    int childCount() const
    {
        return m_children.count();
    }
    // Null for an index outside the children.
    MExpression* child(int i) const
    {
        return m_children.at(i);
    }
    const MPointerArray<MExpression>& childArray() const
    {
        return m_children;
    }
    // Direct access for rewriting steps; the caller keeps ownership right and marks the node raw.
    MPointerArray<MExpression>& childArrayRef()
    {
        return m_children;
    }
    // Takes ownership; a null pointer is ignored.  Inline: every builder appends node by node.
    void appendChild(MExpression* node)
    {
        if (node)
            m_children.append(node);
    }
    void appendCopy(const MExpression& node);
    // Hands child i to the caller and removes its slot; null outside the children.
    MExpression* takeChild(int i);
    // Deletes child i and stores node (owned) in its place; nothing outside the children.
    void replaceChild(int i, MExpression* node);
    void reserveChildren(int n)
    {
        m_children.reserve(n);
    }

    // Attached objects. A node holds at most one; it is live only while the node's kind is the
    // object's kind, so a node that changed kind keeps a stale object that every query ignores.
    // Null unless the node is of an attached kind and holds its object.
    MAttachedObject* attachedObject() const;
    // The node takes the object and its kind (a null object: the illegal node); raw.
    void setAttachedObject(std::unique_ptr<MAttachedObject> object);
    // The live object as its class T (whose header the caller includes), null unless the node is of
    // T's kind.
    template <class T> T* attachedAs() const
    {
        return m_kind == T::kKind ? static_cast<T*>(attachedObject()) : nullptr;
    }
    // The object, live or stale, for the stale-object tests.
    const MAttachedObject* heldObject() const
    {
        return m_attached.get();
    }

    int quotientStyle() const
    {
        return m_quotientStyle;
    }
    int displayOption2() const
    {
        return m_option2;
    }
    int displayOption3() const
    {
        return m_option3;
    }
    int displayOption4() const
    {
        return m_option4;
    }
    int angleUnit() const
    {
        return m_angleUnit;
    }
    bool isDegrees() const
    {
        return m_angleUnit == Degrees;
    }
    int normalFormState() const
    {
        return m_state;
    }
    void setNormalFormState(int state)
    {
        m_state = state;
    }
    // State 850 and the layout cache forgotten, for this node only.
    void markRaw()
    {
        m_state = NormalRaw;
        m_sizeCached = 0;
    }
    bool isSizeCached() const
    {
        return m_sizeCached != 0;
    }
    const MBoxSize& cachedSize() const
    {
        return m_cachedSize;
    }
    void setCachedSize(const MBoxSize& size) const
    {
        m_cachedSize = size;
        m_sizeCached = 1;
    }

    // Kind tables.
    static const char* kindName(int kind); // "sum", "product", ...; "?" for no kind
    // Inline: both sit on every node visit of the evaluation and store walks.
    static bool isValidKind(int kind)
    {
        switch (kind) {
#define KELBOR_EXPRESSION_KIND_VALID(name, value, arity) case value:
            KELBOR_EXPRESSION_KINDS(KELBOR_EXPRESSION_KIND_VALID)
#undef KELBOR_EXPRESSION_KIND_VALID
            return true;
        }
        return false;
    }
    // Children a record holds for the kind: -1 stored count, 0 none (see the kind list).
    static int storedArity(int kind)
    {
        switch (kind) {
#define KELBOR_EXPRESSION_KIND_ARITY(name, value, arity)                                                     \
    case value:                                                                                              \
        return arity;
            KELBOR_EXPRESSION_KINDS(KELBOR_EXPRESSION_KIND_ARITY)
#undef KELBOR_EXPRESSION_KIND_ARITY
        }
        return 0;
    }
    static bool isAttachedKind(int kind); // 18, 19, 31, 37, 42, 43, 44
    static int inverseTrigKind(int kind); // 0 for a non-trigonometric kind
    bool isTrigKind(int kind = 0) const; // 20-25 (0: this node's kind)
    bool isInverseTrigKind() const; // 26-28, 34-36

    // Identity and structure.
    bool isLegal() const
    {
        return m_kind != Illegal;
    }
    // No illegal node anywhere in the tree.
    bool isValid() const;
    // Bottom-up: sums in sums and products in products merge into their parent, and a sum or product
    // left with one child becomes that child. Raw where something changed.
    void flatten();
    bool isIdenticalTo(const MExpression& other) const;
    int complexity() const;
    bool hasNodeOfKind(int kind) const;
    bool containsKind(int kind) const;
    bool isFunctionNode() const;
    bool containsFunctionNode() const;
    // Appends pointers (not copies) of the outermost function nodes.
    void collectFunctionNodes(MPointerArray<MExpression>& out) const;
    int firstNonLeafChildKind() const;
    int firstNonLeafGrandchildKind() const;
    bool findKindOrPowerOfKind(int kind, MExpression& out) const;
    // Polynomial factoring and the factored normal form (expression/polynomial/mfactor.cpp,
    // expression/simplify/mfactoredform.cpp).
    bool factor(MTransformOptions* options);
    bool factorIntegerPolynomial(int coefficientBound, MTransformOptions* options);
    bool factorCommonFactor(MTransformOptions* options);
    // The factors of the factored form with multiplicity, each owned by the list.
    std::vector<std::unique_ptr<MExpression>> factorList() const;
    bool factorSquareBinomial(MTransformOptions* options);
    bool factorSquareTrinomial(MTransformOptions* options);
    bool factorCubicForm(MTransformOptions* options);
    bool factorByRationalRoots(int degree, MTransformOptions* options);
    bool factorByGrouping();
    void simplifyFactored(MTransformOptions* options);
    void simplifySumFactored(MTransformOptions* options);
    void simplifyProductFactored(MTransformOptions* options);
    void simplifyQuotientFactored(MTransformOptions* options);
    void simplifyPowerFactored(MTransformOptions* options);
    void simplifyRootFactored(MTransformOptions* options);
    void simplifyLogFactored(MTransformOptions* options);
    bool balanceSigns(MTransformOptions* options);
    bool rationalizeDenominator(int mode, MTransformOptions* options);
    // Numeric factor arrangement in products (expression/simplify/mnumericarrangement.cpp); products only.
    void mergeNumericFactors();
    void mergeNumericFractions();
    void absorbNumericFactorsIntoFraction();
    void absorbFractionIntoQuotient();
    // Quotients first, each group in its order; true for every product.
    bool moveQuotientFactorsFirst();

    // Leaves and numbers.
    bool equalsInteger(int n) const;
    bool isConstantLeaf(bool piIsConstant, bool eIsConstant) const;
    bool toInteger(int& out) const;
    bool integerValue(int& out) const
    {
        return toInteger(out);
    }
    bool coefficientAsInteger(int& out) const;
    bool isMixedNumberLeaf() const;
    bool isNegative() const;
    bool startsWithUnitVariable() const;
    bool endsWithRealConstant() const;
    bool isConstantFraction() const;
    bool isSignedConstantFraction() const;
    bool isPlainVariable(bool acceptI, bool countE) const;
    bool isIntegerPolynomialAscending() const;
    bool isStackedQuotient() const;
    bool isConstantInAngleUnit() const;
    bool needsParentheses() const;

    // Variables.
    bool hasVariables(bool countImaginary) const;
    bool hasImaginary() const;
    bool hasVariable(char letter) const;
    // Distinct letters of the tree in list order (no terminating zero in the array's size).
    QByteArray variableLetters(bool excludeE, bool excludePi) const;
    MTerm variablePart(bool dropE, bool dropPi) const;
    char singleVariable() const;
    bool containsVariableOf(const MExpression& other) const;
    int countTermsWithVariable(char letter) const;
    // The first letter absent from every term leaf; 2 when all occur.
    char firstAbsentLetter(const char* letters) const;
    bool hasVariableExponent() const;
    // Quotient and exponent passes (expression/simplify/mquotientpasses.cpp,
    // expression/simplify/mexponentforms.cpp).
    bool divideQuotient(MTransformOptions* options);
    bool cancelCommonFactors(MTransformOp operation, int variant, MTransformOptions* options);
    void moveNegativeExponents(MTransformOp operation, int variant, MTransformOptions* options);
    void distributeAndCollect(MTransformOp operation, MTransformOptions* options);
    void toExponentForm();
    void absorbProductsIntoQuotients();
    bool reduceCoefficients();
    bool splitQuotientOverSum(MTransformOp operation);
    bool foldDecimalQuotient();
    bool absorbIntoQuotient(int mode, MTransformOptions* options);
    // With unit Degrees or Radians, also setDisplayOption(unit) once collecting is done, in the same walk.
    void collectRepeatedFactors(MTransformOptions* options, int unit = 0);
    bool collectFactorsHere(MTransformOptions* options);
    bool rootToPower(MTransformOp operation, MTransformOptions* options);
    void rootsToPowers(MTransformOp operation, MTransformOptions* options, bool onlyWithVariables);
    void combineLikePowers(MTransformOp operation, MTransformOptions* options);
    bool fractionalPowerToRoot();
    void powersToRoots();
    bool rootToFractionalPower();
    void rootsToFractionalPowers();

    // Limits.
    bool isLimitFromLeft() const;
    bool isLimitFromRight() const;
    bool isTwoSidedLimit() const;

    // Differentiation (expression/calculus/mdifferentiate.cpp, expression/calculus/mdifferentiatemodes.cpp).
    // Replaces the tree by its raw derivative by the letter (0: the tree's only letter, e and pi not
    // counted). errorMode 0 gives the right derivative; 101-699 make typical mistakes, and a mistake
    // that comes out right becomes an integer that is not. False with the tree unchanged for the
    // letters e and i or without a single letter; false when some node cannot be differentiated
    // (it is then the illegal node).
    bool differentiate(char variable, int errorMode);
    // The question generators' entry; the third argument is not read.
    bool differentiate(char variable, int errorMode, int reserved);
    // Whether the plain letter occurs in a term leaf of the tree.
    bool containsVariable(char letter) const;
    // The rules of one node kind each, in place; other kinds are left alone.
    void differentiateSum(char variable, int errorMode);
    void differentiateProduct(char variable, int errorMode);
    void differentiateTerm(char variable, int errorMode);
    void differentiateTrig(char variable, int errorMode);
    void differentiateLeibniz(char variable, int errorMode);
    void differentiateQuotient(char variable, int errorMode);
    void differentiatePower(char variable, int errorMode);
    void differentiateRoot(char variable, int errorMode);
    void differentiateLog(char variable, int errorMode);
    // A leaf v^n (coefficient 1, one variable, n not 1) becomes v, a power its base; exponent
    // receives n or the power's exponent. False, unchanged, for anything else.
    bool splitPower(MExpression& exponent);
    // A quotient whose numerator lacks the letter: the letter's power in the denominator moves up
    // with a negated exponent. False, unchanged, when the denominator has no such form.
    bool moveDenominatorPowersUp(char letter);
    // Nested Leibniz derivatives by an equal variable become one, the orders added.
    bool mergeNestedLeibniz();
    // A Leibniz node of order 1 to 9 by a plain letter becomes the simplified derivative; true
    // when the node changed.
    bool evaluateLeibniz(MTransformOptions* options);

    // Display options and layout.
    bool setDisplayOption(int code, bool thisNodeOnly);
    bool setDisplayOption(int code)
    {
        return setDisplayOption(code, false);
    }
    void invalidateLayout();
    // The key of the font and flags the layout (notation/mexpressionlayout.h) measured cachedSize()
    // with; 0: nothing cached.  Any change of the node clears it.
    qint32 cachedLayoutKey() const
    {
        return m_sizeCached;
    }
    void cacheLayout(qint32 key, const MBoxSize& box) const
    {
        m_sizeCached = key;
        m_cachedSize = box;
    }

    // Rewrites the tree in place by one operation (expression/mtransform.cpp).  A null record stands
    // for the defaults; a given one keeps the presets an operation writes into it.  Preparation:
    // fraction coefficients are split first (3/4 x becomes (3x)/4), except by TidyLeaves and the four
    // that run alone.  Restore: at the end every node gets the root's angle unit back, unless said.
    //   ExpandedForm: simplifier A, constant quotients folded, repeated factors collected as powers.
    //   FactoredForm: the canonical form, simplifier B, then the last two steps of ExpandedForm.
    //   ExpandedFormWithDivision: ExpandedForm with quotients of polynomials divided out.
    //   ShortestForm: ExpandedForm, ExpandedFormWithDivision and FactoredForm on copies; the least
    //     complex result is kept, a tie going to the earlier.
    //   ExpandedFormWithExponentRules: ExpandedForm with rational exponents kept as powers, powers
    //     distributed over products and terms, quotient parts kept apart, collected exponents expanded.
    //   FactoredFormNoRationalizing: FactoredForm without the quotient step (no rationalising), the
    //     bars of even roots or middle-term factoring.
    //   FactoredExponentForm: that, with powers of sums kept whole; then roots as powers, powers
    //     cancelled across the bar until nothing cancels, fractional powers written back as roots.
    //   The six exponent forms (see MTransformOp): simplifier A, roots of variables as powers, equal
    //     bases collected and cancelled, negative exponents moved; every node is left raw, no restore.
    //   ExponentFormWithoutRoots: roots as powers, negative exponents below the bar, then tidied;
    //     the angle unit goes back to the root only.
    //   TidyLeaves, TidyProducts: flattened, then the leaves normalised or the products tidied.
    //   Normalize, NormalizeLeaves, DropIdentities: that pass alone.
    //   ArrangeFactors, ArrangeFactorsMultiplyingTerms, ArrangeNumeratorFactors, RemoveDoubleNegation:
    //     that pass alone, without preparation or restore.
    //   Any other value (645, say): preparation and restore only.
    // The result is always true.  Failures are not reported by it but left in the tree as illegal
    // nodes, which callers find with isValid(): an exhausted budget, division by zero, 0^0, a
    // logarithm of a non-positive value or to base 1, a function where it is undefined (tan 90°);
    // an illegal child makes its parent illegal.  A spent work budget (mworkbudget.h) makes the
    // whole tree illegal.  Only the operations that simplify or reach the
    // canonical form can fail, and an illegal tree stays illegal.
    bool transform(MTransformOp operation, MTransformOptions* options = nullptr);
    // Arranging and sign removal, which need no preparation and no restore: false for another
    // operation.
    bool arrangeWithoutPreparation(MTransformOp operation);
    // The shortest of the expanded, divided and factored forms (ties keep the earlier).
    void takeShortestForm(MTransformOptions& record);
    void toFactoredExponentForm(MTransformOptions& record);
    bool normalize();
    // The expanded normal form (expression/simplify/mexpandedform.cpp); illegal nodes mark failures.
    void simplifyExpanded(MTransformOptions* options);
    // A product as typed: its fast paths, then the product rules.
    void simplifyTypedProduct(MTransformOptions* options);
    // The nodes of notation (greatest integer, factorial, arrangements, norms, matrices and
    // vectors, evaluation bars) in the expanded or the factored form; other kinds stay as they are.
    void simplifyNotation(MTransformOp form, MTransformOptions* options);
    // The tree read as a quotient of two polynomials over opaque atoms and written back sorted, one
    // common denominator (expression/polynomial/mpolynomialform.cpp); the equality fallbacks compare these
    // forms.
    void expandAsPolynomial(MTransformOptions* options);
    // Fraction coefficients of term leaves become quotients: 3/4 x gives (3x)/4.
    void splitFractionLeaves();
    // Adding 0, multiplying by 1 and exponent 1 removed (expression/simplify/mfactorarrangement.cpp).
    void dropIdentities();
    // Core rewriting steps, node edits, predicates and queries (area "core";
    // expression/simplify/mfactorarrangement.cpp, mcanonical.cpp, mtreeedits.cpp, mvariablequeries.cpp).
    // Steps mark what they change raw.
    void arrangeFactors(bool multiplyTerms);
    // Cancels -1 against a following negative factor; true when anything changed.
    bool removeDoubleNegation();
    // Matrix and vector steps (expression/simplify/mmatrixsteps.cpp); FactoredMode tidies the cells
    // with FactoredForm, any other mode with ExpandedForm.
    // Equal-size matrices of a sum added into the first.
    bool addMatrixTerms(int mode);
    // Neighbouring matrices of matching size multiplied, a term leaf beside a matrix scaling it.
    bool multiplyMatrixFactors(int mode);
    // Vectors of one dimension in a sum added into the first (2-D and 3-D vectors stay apart).
    bool addVectors(int mode);
    // The term-leaf factors of a product multiplied into its first expression vector.
    bool scaleVectorFactors(int mode);
    // The canonical form's narrower step: only a product of one term leaf and one expression vector.
    bool scaleVector(int mode);
    // One level: children of the node's own kind spliced in place (sums, products, compositions).
    bool mergeNested();
    bool multiplyTermFactors();
    bool coefficientFirst();
    // Roots, then sums, then logs moved to the end of a product, each group in its order.
    bool orderSpecialFactors();
    bool vectorsLast();
    bool combineLikeTerms();
    // The last zero child: dropped from a sum, makes a product 0, a quotient 0 or illegal.
    bool applyZeroRules();
    // One factor 1 (the last) dropped from a product, or a denominator 1 from a quotient.
    bool dropUnitFactors();
    // A quotient of constant leaves holding a decimal becomes one leaf; 2.5/pi stays.
    bool divideConstants();
    // x^0, 0^x, 1^x, x^1; 0^0 and 0 to a negative power are illegal.
    bool applyPowerIdentities();
    bool unwrapSingleChild();
    // The node takes over child index (out of range: nothing).
    void hoistChild(int index);
    // Bottom-up canonical form (Normalize), leaf normalisation (NormalizeLeaves), product tidying
    // (TidyProducts).
    void normalizeTree();
    void normalizeLeaves();
    void tidyProducts();
    // Simplifier A on each child; the node becomes illegal as soon as one child does.
    bool simplifyChildrenA(MTransformOptions* options);

    // Expanded-form simplifier rules (expression/simplify/mexpandedform.cpp).
    void simplifySum(MTransformOptions* options);
    void simplifyProduct(MTransformOptions* options);
    void simplifyQuotient(MTransformOptions* options);
    void simplifyPower(MTransformOptions* options);
    void simplifyRoot(MTransformOptions* options);
    void simplifyLog(MTransformOptions* options);
    void simplifyTrig(MTransformOptions* options);
    void simplifyInverseTrig(MTransformOptions* options);
    void simplifyLimit(MTransformOptions* options);
    void addFractions(int mode, MTransformOptions* options);
    void distributeOverSum(int mode, MTransformOptions* options, bool simplifyRest);
    void combineRootFactors(int mode, MTransformOptions* options);
    void extractRootFactors(int mode, MTransformOptions* options);
    bool evaluateLogarithm();
    void reduceByExponents(int mode, MTransformOptions* options);
    static bool cancelAcross(MExpression& numerator, MExpression& denominator);
    bool resolveAbsoluteNearLimit();
    void evaluateLimitBySubstitution(int mode, MTransformOptions* options);

    // Fraction steps (expression/simplify/mfractionsteps.cpp).
    bool cancelQuotientFactors(MTransformOptions* options);
    void flattenQuotientOfQuotient(int mode, MTransformOptions* options);
    void moveDenominatorSign(MTransformOptions* options);
    bool mergeTwoQuotientFactors();
    bool productToQuotient(int mode, MTransformOptions* options);
    bool splitNumeratorSum(MTransformOp operation);
    bool splitOverTermDenominator(MTransformOptions* options);
    bool splitConstantDenominators(bool includeProducts);
    bool numerator(MExpression& out) const;
    bool denominator(MExpression& out) const;
    void keepNumerator();
    bool toMixedNumber(MExpression& out) const;
    void makeMixedNumbers(int percent);
    bool decimalToFraction();
    void takeFractionFactors(MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator);
    void buildFromFactors(MPointerArray<MExpression>& numerator, MPointerArray<MExpression>& denominator);

    // Power and product steps (expression/simplify/mpowersteps.cpp).
    void mergeNestedPowers(MTransformOptions* options);
    void foldConstantPower();
    bool dropAbsUnderEvenPower();
    bool cancelPowerOfLog();
    void rationalExponentToRoot(int mode, MTransformOptions* options);
    void reduceRootPower(int mode, MTransformOptions* options);
    void distributePowerOverQuotient(int mode, MTransformOptions* options);
    void expandMultinomialPower(MTransformOptions* options);
    bool expandIntegerPower(int mode, MTransformOptions* options);
    void distributePowerOverProduct(int mode, MTransformOptions* options);
    void distributePowerOverTerm(int mode, MTransformOptions* options);
    bool invertNegativePower(int mode, MTransformOptions* options);
    int mergePowersOfEqualBase(MTransformOptions* options);
    bool mergeEqualAbsFactors(int mode, MTransformOptions* options);
    void expandIntegerPowers(MTransformOptions* options);
    // New node owned by the caller; null when nothing was taken out.
    MExpression* extractPowerOf(const MExpression& base, const MExpression& outerExponent);

    // Function, root and log rules (expression/simplify/mfunctionrules.cpp).
    void simplifyAbsA(MTransformOptions* options);
    void simplifyAbsB(MTransformOptions* options);
    void simplifyGreatestIntegerA(MTransformOptions* options);
    void simplifyGreatestIntegerB(MTransformOptions* options);
    void simplifyFactorialA(MTransformOptions* options);
    void simplifyFactorialB(MTransformOptions* options);
    void simplifyPermutationsA(MTransformOptions* options);
    void simplifyPermutationsB(MTransformOptions* options);
    void simplifyCombinationsA(MTransformOptions* options);
    void simplifyCombinationsB(MTransformOptions* options);
    void simplifyNormA(MTransformOptions* options);
    void simplifyNormB(MTransformOptions* options);
    void simplifyTrigB();
    void simplifyInverseTrigB();
    bool evaluateGreatestInteger();
    bool foldFactorial();
    bool foldPermutations();
    bool foldCombinations();
    bool evaluateNorm();
    bool applyLogIdentities();
    void mergeNestedRoots(MTransformOptions* options);
    bool applyRootIdentities(MTransformOptions* options);
    bool splitRootOfQuotient(int mode, MTransformOptions* options);
    void extractRoot(int n, MExpression& outside, MExpression& inside, MTransformOptions* options) const;
    void negateAndTransform(MTransformOp operation, MTransformOptions* options);
    void collapseNestedAbs();
    void removeAbsoluteValues();
    bool resolveAbsAt(char letter, double value);
    void toFraction(MExpression& numerator, MExpression& denominator) const;

    void setNormalFormState(int state, bool includeLeaves);
    void setUnitCoefficients();
    void keepNumericCoefficients();
    void negateFirstCoefficient();
    bool hasChildOfKind(int kind) const;
    bool containsVariableLetter(char letter) const;
    bool isRealConstantLeaf() const;
    bool isRealNumberFraction() const;
    bool startsWithNegativeCoefficient() const;
    bool hasProductOfSums() const;
    bool isIntegerPolynomialDescending() const;
    bool hasConstantDenominatorsAndExponents() const;
    bool hasOnlySquareRoots() const;
    bool containsTrig() const;
    bool isPlainInteger() const;
    bool hasNegativeExponent() const;
    bool isNonNegative() const;
    // Zero or below for every value of its letters: a negative number times factors that cannot be
    // negative, or a product or quotient with an odd count of such factors.
    bool isNonPositive() const;
    bool isIntegerValued() const;
    bool isPolynomialForm() const;
    // letterCount must be 1: the copy with that letter replaced by value evaluates to about 0.
    bool vanishesAt(const MNumber& value, const char* letters, int letterCount) const;
    // Depth-first, pre-order; with requireVariable only a node holding a variable (e, pi not counted).
    bool findKind(int kind, MExpression& found, bool requireVariable) const;
    // findKind finds such a node.
    bool containsNode(int kind, bool requireVariable) const;
    // Real, and no root left once roots and powers are simplified; pi and e only with the flag.
    bool isRealWithoutRoots(bool allowPiAndE) const;
    // Kinds 43 and 44.
    bool isExpressionVector() const
    {
        return m_kind == Vector2D || m_kind == Vector3D;
    }
    // The attached 2-D or 3-D vector; null for every other node.
    MAttachedObject* expressionVector() const
    {
        return isExpressionVector() ? attachedObject() : nullptr;
    }

    // Tree edits and searches.
    void substitute(char variable, const MExpression& value, bool dropUnitFactor);
    bool replaceAll(const MExpression& pattern, const MExpression& replacement);
    bool substitutionIsValid(
        const MExpression& pattern, const MExpression& replacement, MExpression& out) const;
    bool splitByVariable(char letter, MExpression& withVariable, MExpression& rest) const;
    bool divideTermsBy(const MTerm& divisor, MExpression& out) const;
    bool primeFactorization(MExpression& out, bool asPowers) const;
    // The exact logarithm to base through powers, roots, products and quotients; false for sin x.
    bool logToBase(const MExpression& base, MExpression& out) const;
    // The value rounded to 1/scale (100: hundredths) as a leaf; false when it does not evaluate.
    bool roundTo(int scale);
    MExpression& operator-=(const MExpression& b);
    // Order 500 ascending, 501 descending, by the letter's exponent; sums of term leaves only.
    bool sortTermsByPowerOf(char letter, int order);
    bool sortTermsByPower(int order);

    // Variables and terms of the tree.
    void collectVariables(MVariableList& list) const;
    int variableCount(bool excludeE, bool excludePi) const;
    CString variableLetterString(bool excludeE) const;
    // The only variable (e and pi excluded); 0 for two or more, fallback for none.
    char soleVariable(char fallback) const;
    bool singleVariableEntry(
        MVariableEntry& out, bool excludeE, bool excludePi, bool excludeZeroExponent) const;
    MExpression& firstVariableTerm(MExpression& out, const MVariableEntry& fallback) const;
    // No imaginary leaf and no variable other than e and pi.
    bool isConstant() const;
    bool sortByDegree();
    // Terms of the expanded polynomial; -1 when it is not a polynomial.
    int countTerms() const;
    bool classifyEndpoints(double x1, double x2, char variable, int& leftMark, int& rightMark) const;
    // Equality of expanded normal forms; neither side is changed (expression/mexpressionequality.cpp).
    bool operator==(const MExpression& other) const;
    bool operator!=(const MExpression& other) const
    {
        return !(*this == other);
    }

    // Numeric value with letter (0: none) bound to value; false when undefined or not finite.
    bool evaluate(double& out, char letter = 0, double value = 0.0) const;
    bool largestNumber(double& out) const;

    // Order-free over sums and products; only valid within one run.
    quint32 hash() const;

    // Linear text, bracket text and labels are written by the notation layer (notation/mlineartext.h,
    // notation/mbrackettext.h, notation/mlabelbuilders.h).
    // Fraction coefficients of term leaves become quotient nodes (the bracket-text writer's first step).
    bool fractionLeavesToQuotients();

    // Printable: the layout in baseFont() with every flag off.  The layout and the markup writers lie
    // above this layer and install themselves once; drawing before that asserts in a debug build
    // and prints nothing in a release build.
    MBoxSize draw(QPainter* painter, MIntPoint& position, int measureOnly) const override;
    struct Printer
    {
        MBoxSize (*draw)(const MExpression& e, QPainter* painter, MIntPoint& position, int measureOnly);
        bool (*hasMarkup)(const MExpression& e, MarkupFormat format);
        CString (*markup)(const MExpression& e, MarkupFormat format);
    };
    static void installPrinter(const Printer& printer);
    bool hasMarkup(MarkupFormat format) const override;
    CString markup(MarkupFormat format) const override;
    int maxDigitCount() const override;
    int maxDecimalPlaces() const override;

    // Polynomial degree and queries (expression/polynomial/mpolynomialqueries.cpp); the solvers that
    // give solution sets are in objects/mexpressionsolvers.h.
    // Degree in the variables; 0 without variables, -1 when not a polynomial.
    int degree(bool piIsConstant = false, bool eIsConstant = false) const;
    // The coefficient of that degree, unsimplified, in out (also returned); 0 for a negative degree.
    MExpression& coefficientOfDegree(MExpression& out, int degree, bool piIsConstant, bool eIsConstant) const;
    // Factors once integer powers are written as repeated products.
    int factorCount() const;
    // Rewrites this tree that way and replaces out by copies of its factors.
    void factors(std::vector<MExpression>& out);
    // 1 with out set; -1 when there is none; 0 when not a quotient of polynomials.
    int horizontalAsymptote(MExpression& out) const;
    // This with its one variable replaced by the argument (a copy without variables; 0 for two or more).
    MExpression applyTo(const MExpression& argument) const;
    // variable 0: the tree's only letter (e and pi not counted), none bound without letters.
    bool evaluateAt(double value, double& out, char variable = 0) const;
    // Isolation (expression/misolation.cpp).
    bool contains(const MExpression& target) const;
    // this = value solved for target: 1 with value holding target's value, else 0.
    int isolate(const MExpression& target, MExpression& value) const;
    bool combineLogarithms();

private:
    struct ShallowCopy
    {
        bool withObject = true;
    };
    // Fields and term of other, no children; with withObject a copy of its live attached object.
    // Inline, so that the copy walk builds each node in place.
    MExpression(const MExpression& other, ShallowCopy how)
        : m_term(other.m_term)
        // Most nodes hold no object: the kind test behind attachedObject is skipped for them.
        , m_attached(how.withObject && other.m_attached ? other.liveObjectClone() : nullptr)
        , m_kind(other.m_kind)
        , m_quotientStyle(other.m_quotientStyle)
        , m_option2(other.m_option2)
        , m_option3(other.m_option3)
        , m_option4(other.m_option4)
        , m_angleUnit(other.m_angleUnit)
        , m_state(other.m_state)
        , m_sizeCached(other.m_sizeCached)
        , m_cachedSize(other.m_cachedSize)
    {
    }
    // After this node took source's kind: source's live object replaces the held one, and a held
    // object that the new kind would bring back to life is dropped.
    void takeObjectOf(MExpression& source);
    void copyObjectOf(const MExpression& source);
    // A copy of the live attached object, or null.
    std::unique_ptr<MAttachedObject> liveObjectClone() const;
    void appendChildCopiesTo(MExpression& target) const;
    void copyFieldsTo(MExpression& target, bool withTerm) const;
    void wrapWith(int kind, const MExpression& b);
    void deleteChildren();

    MTerm m_term;
    std::unique_ptr<MAttachedObject> m_attached;
    MPointerArray<MExpression> m_children;
    // The kind and the plain fields after it side by side, so that a copy moves them in wide steps.
    qint32 m_kind = TermLeaf;
    qint32 m_quotientStyle = QuotientStacked;
    qint32 m_option2 = ProductDot;
    qint32 m_option3 = NegativeConstantsPlain;
    qint32 m_option4 = ImaginaryPlain;
    qint32 m_angleUnit = Degrees;
    qint32 m_state = NormalA;
    mutable qint32 m_sizeCached = 0;
    mutable MBoxSize m_cachedSize;

    friend CArchive& writeExpression(CArchive& ar, const MExpression& e);
    friend CArchive& readExpression(CArchive& ar, MExpression& e);
};

// Storage: the marker-50 record (version 3); the reader also takes the older packed-option form.
CArchive& writeExpression(CArchive& ar, const MExpression& e);
CArchive& readExpression(CArchive& ar, MExpression& e);

bool limitsHaveSameSide(const MExpression& a, const MExpression& b);

// Function names of the linear text, in the order they are tested.
extern const char* const kFunctionNames[37];
bool isFunctionName(const CString& word);
bool startsWithFunctionCall(const char* text);
// 0 sin, 1 cos, 2 tan, 3 csc, 4 sec, 5 cot; -1 for other kinds.
int trigNameIndex(int kind);
// The name of a trigonometric name index: "sin", "cos", "tan", "csc", "sec", "cot"; "" otherwise.
const char* trigFunctionName(int index);
