#pragma once
// The answer of an equation or inequality: a finite list of solution expressions, every real
// number, or every real number except a finite list.  Solvers fill, combine and restrict it;
// topics print it, compare it with wrong choices and store it inside a maths container.  Not a
// stored class: its record is written by writeSolutionSet / readSolutionSet for the container.
//
// Solutions keep their insertion order; nothing sorts them.  addSolution never adds a value equal
// (MExpression::operator==) to one already listed; append and loading add without that test.

#include "expression/mexpression.h"
#include "foundation/painting/mboxsize.h"
#include "foundation/text/cstring.h"
#include "objects/mrealinterval.h"
#include "values/mprintable.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class CArchive;
class QFont;
class QPainter;

// One solution: the value (owned) and its multiplicity, -1 when multiplicities were not kept.
struct SolutionNode
{
    MExpression value;
    qint32 multiplicity = -1;
};

class MSolutionSet : public MPrintable
{
public:
    enum State : qint32 { List = -3, AllRealsExcept = -2, AllReals = -1 };

    // Stored records of this version and older load.
    static constexpr qint32 kVersion = 2;
    // Most nodes a stored record may hold.
    static constexpr qint32 kMaxStoredCount = 10000;
    // Most values expandSolutionInInterval produces from one general solution.
    static constexpr int kMaxExpandedCount = 1000;

    // An empty List, multiplicities off, display text "No solution.".
    MSolutionSet();
    MSolutionSet(const MSolutionSet& other);
    MSolutionSet& operator=(const MSolutionSet& other);
    ~MSolutionSet() override;

    // ---- Building ----
    // AllReals: nothing, 1.  AllRealsExcept: an equal exception goes (AllReals once none is left),
    // 2.  List: a new value is appended, 3; a repeat adds to its multiplicity when kept, 0.
    int addSolution(const MExpression& value, int multiplicity = 1);
    // At the end without any test; 2 when the list was empty, else 1.
    int append(const MExpression& value, int multiplicity);
    // AllReals becomes AllRealsExcept {value}; AllRealsExcept gains the exception (true either way);
    // List loses the equal node (false when there is none).
    bool removeSolution(const MExpression& value);
    // -3, -2 and -1 only; -1 deletes the list.
    bool setState(int state);
    int state() const { return m_state; }
    // Only on an empty List set.
    bool setKeepMultiplicities(bool keep);
    bool keepMultiplicities() const { return m_keepMultiplicities != 0; }
    // Shown for an empty List on the page and in bracket text.
    const CString& displayText() const { return m_displayText; }
    void setDisplayText(const CString& text);
    // All nodes go and the state becomes List; the flag and the display text stay.  Clears the mark
    // of a refused solve.
    void clear();
    // A solver that gave up leaves the set marked: whatever it holds is not the solutions, and the set
    // reads "NOT SOLVED" (on the page "Not solved.") rather than as an empty or partial set.  Kept by
    // copies and storage; clear and setState remove it.
    void markRefused();
    bool isRefused() const { return m_refused != 0; }
    // All nodes go; the state stays.
    void deleteSolutions();
    // Unlinks the node under the cursor (the one last found); the cursor moves to the next.
    bool removeCurrent();

    // ---- Queries ----
    int count() const { return static_cast<int>(m_nodes.size()); }
    // A List without solutions; never a refused set.
    bool isEmpty() const { return m_state == List && m_nodes.empty() && m_refused == 0; }
    // Leaves the cursor on the first equal node.
    bool contains(const MExpression& value) const;
    bool solutionAt(int index, MExpression& out) const;
    bool solutionAt(int index, MExpression& out, int& multiplicity) const;
    // Null outside the list; the set keeps it.
    const MExpression* solution(int index) const;
    bool multiplicityOf(const MExpression& value, int& multiplicity) const;

    // Same state, count and values with the same multiplicity fields, in any order.
    bool operator==(const MSolutionSet& other) const;
    bool operator!=(const MSolutionSet& other) const { return !(*this == other); }
    // Independent of the order of the solutions; never stored.
    qint32 hash() const;
    CString toText() const;
    CString toBracketText() const;
    // Some solution is not a valid expression.
    bool isIllegal() const;
    bool containsKind(int kind) const;
    bool largestNumber(double& out) const;
    void invalidateLayout();

    // ---- Rewriting the solutions ----
    void toMixedNumbers();
    // False when some solution does not evaluate (it stays; the others are still replaced).
    bool toDecimals();
    // In a List only.
    void removeImaginary();

    // ---- Set algebra ----
    MSolutionSet unionWith(const MSolutionSet& other) const;
    // This set without the members of other.
    MSolutionSet difference(const MSolutionSet& other) const;
    void addAll(const MSolutionSet& other);
    void removeAll(const MSolutionSet& other);
    // This set becomes the union of both.
    void unite(const MSolutionSet& other) { addAll(other); }

    // ---- Interval restriction ----
    // The solutions inside the interval, general solutions expanded; false with out untouched for
    // states other than List and AllReals and when high is not above low.
    bool restrictToInterval(
        double low, bool lowClosed, double high, bool highClosed, MSolutionSet& out) const;
    bool restrictToInterval(double low, bool lowClosed, double high, bool highClosed);

    // ---- Printable ----
    MBoxSize draw(QPainter* painter, MIntPoint& cursor, int measureOnly) const override;
    MBoxSize layout(QPainter* painter, MIntPoint& cursor, const QFont& font, bool measureOnly) const;
    MBoxSize drawSolutions(QPainter* painter, MIntPoint& cursor, const QFont& font, bool measureOnly) const;
    bool hasMarkup(MarkupFormat format) const override;
    CString delimitedMarkup(DelimitedForm form) const override;
    CString markup(MarkupFormat format) const override;
    // format 0 LaTeX, 1 AsciiMath, 2 the shorter of the delimited two.
    CString listMarkup(int format, bool delimited) const;
    bool allSolutionsFlat() const;
    QList<MPrintable*> children() const override;
    int maxDecimalPlaces() const override;

private:
    int find(const MExpression& value) const;
    void takeContents(MSolutionSet&& other);
    qint32 solutionsHash() const;
    bool includes(const MExpression& value) const;
    void clearBox() const;

    std::vector<SolutionNode> m_nodes;
    mutable int m_cursor = -1;
    mutable qint32 m_boxValid = 0;
    mutable MBoxSize m_box;
    mutable QString m_boxFont;
    qint32 m_state = List;
    qint32 m_keepMultiplicities = 0;
    qint32 m_refused = 0;
    CString m_displayText;

    friend CArchive& readSolutionSet(CArchive& ar, MSolutionSet& set);
};

// a without what a lacks of b: a.difference(a.difference(b)), in a's order, flag and text.
MSolutionSet intersection(const MSolutionSet& a, const MSolutionSet& b);
void intersectSolutionSets(MSolutionSet& out, const MSolutionSet& a, const MSolutionSet& b);

// A solution holding one integer parameter (a + b n) becomes the values inside the domain, at most
// MSolutionSet::kMaxExpandedCount; a constant solution is kept when it lies inside.  False for two
// or more parameters, a value that does not evaluate, a zero step or a domain end that is not finite.
bool expandSolutionInInterval(MExpression solution, MRealInterval domain, MSolutionSet& out);
// Closed ends admit values within approxEqual (4 units) of them from either side.
bool valueInInterval(double value, MRealInterval domain);

// Version 2: state, flag, display text, count, then each expression record and multiplicity.
CArchive& writeSolutionSet(CArchive& ar, const MSolutionSet& set);
// Version 1 reads flag 0 and "No solution."; a newer version raises the future-version exception,
// a bad state or count the archive exception.  The set is cleared first.
CArchive& readSolutionSet(CArchive& ar, MSolutionSet& set);
