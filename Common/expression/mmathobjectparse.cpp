// Typed maths text into the right kind of maths object (the recognition order of the container's
// reader, and the tuple syntax), texts cut at their line feeds, and the expression a graph plots.
#include "expression/mmathobject.h"
#include "expression/mmathobjectheld.h"
#include "foundation/text/mscanning.h"
#include "notation/mfancytext.h"
#include "notation/mmathlist.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/morderedpair.h"

#include <vector>

namespace {

// Simplification the reader applies to the maths it reads.
const MTransformOp kReadSimplification = MTransformOp::TidyLeaves;

// Spaces, tabs and line ends alone also count as blank.
bool isBlank(const CString& text)
{
    return text.toByteArray().trimmed().isEmpty();
}

// A valid expression from typed text, read and tidied; false for an empty text, which the
// linear-text reader would take for 0.
bool readExpression(const CString& text, MExpression& out)
{
    if (isBlank(text))
        return false;
    MExpression e(text.constData());
    // Validity is tested before the tidying and again after it, since the transform may itself
    // leave an invalid expression. Only a result that passes both reaches out, which is otherwise
    // left unchanged.
    if (!e.isValid())
        return false;
    e.transform(kReadSimplification);
    if (!e.isValid())
        return false;
    out = std::move(e);
    return true;
}

// A styled run of the text in the plain look of a question's words.
MFancyText plainRun(const CString& text)
{
    return MFancyText(text, 0, 12, "Times New Roman", 0);
}

} // namespace

// Takes the text twice: t1 with its spaces and t2 without, so positions found in t2 do not fit t1.
// The signs are tried in a fixed order, because "x~=3" and "x<=3" also contain "=" and would
// otherwise be split as equations.
MMathObject::RelationRead MMathObject::parseRelation(const CString& t1, const CString& t2)
{
    int at = t2.find("~=");
    // A sign at position 0 has no left side and counts as not found. Both spellings are two
    // characters long, hence the at + 2 below.
    if (at <= 0)
        at = t2.find("=~");
    if (at > 0) {
        MExpression left;
        MExpression right;
        if (!readExpression(t2.substring(0, at), left) || !readExpression(t2.substringFrom(at + 2), right))
            return RelationRead::Unreadable;
        setHeldMaths(holdMaths(MApproximation(left, right)));
        return RelationRead::Taken;
    }

    int less = t2.find('<');
    const int greater = t2.find('>');
    // Leaves the leftmost of the two signs in less, or -1 when there is neither: for "1>x<3", less
    // is 3 and greater is 1, so less becomes 1.
    if (less < 0 || (greater >= 0 && greater < less))
        less = greater;
    if (less > 0) {
        const MCompoundInequality compound(t1);
        // "<>" is the not-equal sign of a simple inequality, never a part of a chain.
        if (compound.isValid() && t1.find("<>") <= 0 && !compound.isIllegal()) {
            setHeldMaths(holdMaths(compound));
            return RelationRead::Taken;
        }
        const MInequality inequality(t1.constData());
        if (inequality.isValid() && !inequality.isIllegal()) {
            setHeldMaths(holdMaths(inequality));
            return RelationRead::Taken;
        }
        return RelationRead::Unreadable;
    }

    int equals = t2.find('=');
    // Covers both no "=" at all and one in first place, as in "=5".
    if (equals <= 0)
        return RelationRead::NoRelation;
    // Each "=" in turn: "f(x=1) = 2" splits at the second one.
    for (; equals >= 0; equals = t2.find('=', equals + 1)) {
        MExpression left;
        MExpression right;
        if (readExpression(t2.substring(0, equals), left)
            && readExpression(t2.substringFrom(equals + 1), right)) {
            setHeldMaths(holdMaths(MEquation(left, right)));
            return RelationRead::Taken;
        }
    }
    return RelationRead::Unreadable;
}

// Splits the text at its outermost commas. The object is set only after every component has been
// read, so a refusal leaves it as it was.
bool MMathObject::parseTuple(const CString& input)
{
    CString text = input;
    // Without this the commas of "(1,2)" would lie at depth 1 and not count.
    if (isWrappedInParentheses(text.constData())) {
        text.removeRange(0, 1);
        if (text.endsWith(")"))
            text.chopEnd(1);
    }
    std::vector<int> commas;
    int parentheses = 0;
    int brackets = 0;
    const int n = text.length();
    for (int i = 0; i < n; ++i) {
        switch (text.charAt(i)) {
        case '(':
            ++parentheses;
            break;
        case ')':
            --parentheses;
            break;
        case '[':
            ++brackets;
            break;
        case ']':
            --brackets;
            break;
        case ',':
            // In "1,f(2,3)" the comma at 1 counts, while the one at 5 lies inside a parenthesis,
            // which gives the components "1" and "f(2,3)".
            if (parentheses == 0 && brackets == 0)
                commas.push_back(i);
            break;
        default:
            break;
        }
        // Refuses a closing sign that comes before its opening one, as in ")1,2(", where the final
        // totals would balance.
        if (parentheses < 0 || brackets < 0)
            return false;
    }
    if (parentheses != 0 || brackets != 0 || commas.empty())
        return false;

    std::vector<MExpression> components(commas.size() + 1);
    int start = 0;
    for (size_t k = 0; k < components.size(); ++k) {
        // The last piece has no comma after it and runs to the end of the text.
        const int end = k < commas.size() ? commas[k] : n;
        // An empty piece is a typing slip, not the component 0.
        if (!readExpression(text.substring(start, end - start), components[k]))
            return false;
        start = end + 1;
    }
    if (components.size() == 2) {
        setHeldMaths(holdMaths(MOrderedPair(components[0], components[1])));
        return true;
    }
    MOrderedNTuple tuple;
    tuple.setCount(int(components.size()));
    for (size_t k = 0; k < components.size(); ++k)
        tuple.setComponent(int(k), components[k]);
    setHeldMaths(holdMaths(tuple));
    return true;
}

// Tries relation, tuple and expression in that order and keeps the text as words when none of them
// fits.
void MMathObject::parse(const CString& original)
{
    clear();
    // A lone "[" would be stripped to nothing below, so it is kept as typed.
    if (original.isEmpty() || original == "[") {
        setText(original);
        return;
    }
    CString t1 = original;
    if (t1.startsWith("["))
        t1.removeRange(0, 1);
    if (t1.endsWith("]"))
        t1.chopEnd(1);
    // Goes before the removal of single line feeds, which would leave the "\r" behind.
    t1.replace("\r\n", "");
    t1.removeChar('\n');
    t1.removeChar('\t');
    CString t2 = t1;
    t2.removeChar(' ');

    const RelationRead relation = parseRelation(t1, t2);
    if (relation == RelationRead::Taken)
        return;
    // Text with a relation sign that could not be read is not tried as a tuple, but goes on to the
    // expression reader.
    if (relation == RelationRead::NoRelation && t2.find(',') > 0 && parseTuple(t2))
        return;
    if (kind() == EmptyKind) {
        MExpression e;
        if (readExpression(t1, e)) {
            *this = MMathObject(e);
            return;
        }
    }
    // Uses the original, so brackets, spaces and line feeds stay in the words.
    clear();
    *this = MMathObject(plainRun(original));
}

void MMathObject::splitLines(MMathList& out) const
{
    const MFancyText* run = fancyText();
    if (m_kind != Text && !run) {
        out.append(*this);
        return;
    }
    const CString& text = run ? run->text() : m_text;
    const auto piece = [&](int start, int end) {
        // Empty pieces are dropped but their line feeds are not: "a\n\nb" gives a, a line feed, a
        // line feed, b.
        if (end <= start)
            return;
        const CString part = text.substring(start, end - start);
        if (!run) {
            out.append(MMathObject(part));
            return;
        }
        // Copying the run first gives each piece the style of the whole.
        MFancyText copy(*run);
        copy.setText(part);
        out.append(MMathObject(copy));
    };
    int start = 0;
    for (int at = text.find('\n'); at >= 0; at = text.find('\n', at + 1)) {
        piece(start, at);
        out.append(MMathObject("\n"));
        start = at + 1;
    }
    piece(start, text.length());
}

namespace {

// A side that is exactly that letter.
bool isLetter(const MExpression& side, const char* letter)
{
    return side == MExpression(letter);
}

// The letter must be missing from the other side too, so "y = x + y" is not solved for y.
bool isAloneOpposite(const MExpression& side, const MExpression& other, const char* letter)
{
    return isLetter(side, letter) && !other.hasVariable(letter[0]);
}

} // namespace

// Gives the expression to plot and sets inTermsOfX to 1 for a function of x, 0 for one of y. On
// failure both are left unchanged, and message may be null.
bool MMathObject::graphExpression(MExpression& out, int& inTermsOfX, CString* message) const
{
    if (m_kind == Expression) {
        const int count = m_expression.variableCount(true, true);
        if (count == 1 && m_expression.variableLetters(true, true) == "y") {
            out = m_expression;
            inTermsOfX = 0;
            return true;
        }
        // A constant or a single letter other than y is plotted over x.
        if (count <= 1) {
            out = m_expression;
            inTermsOfX = 1;
            return true;
        }
        if (message)
            *message = "Too many variables";
        return false;
    }
    const MEquation* e = equation();
    if (!e)
        return false;
    const MExpression& l = e->leftRef();
    const MExpression& r = e->rightRef();
    struct Rule
    {
        const MExpression& alone;
        const MExpression& other;
        const char* lower;
        const char* upper;
        int inX;
    };
    // The first rule that fits wins, so "y = x" gives x as a function of x, and "x = 3" gives 3
    // with inTermsOfX 0.
    const Rule rules[] = {
        {l, r, "y", "Y", 1},
        {r, l, "y", "Y", 1},
        {l, r, "x", "X", 0},
        {r, l, "x", "X", 0},
    };
    for (const Rule& rule : rules) {
        if (isAloneOpposite(rule.alone, rule.other, rule.lower)
            || isAloneOpposite(rule.alone, rule.other, rule.upper)) {
            out = rule.other;
            inTermsOfX = rule.inX;
            return true;
        }
    }
    if (message)
        *message = "Isolate x or y on one side";
    return false;
}
