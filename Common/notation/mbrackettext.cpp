#include "notation/mbrackettext.h"

#include "expression/mexpression.h"
#include "foundation/text/mscanning.h"

#include <cstring>
#include <string>

namespace {

const char* const kTrigNames[] = {"sin", "cos", "tan", "csc", "sec", "cot"};

const char* trigName(int kind)
{
    const int index = trigNameIndex(kind);
    return (index >= 0 && index < 6) ? kTrigNames[index] : "?";
}

void writeNode(MExpression& e, std::string& out, int depth);

void writeChildren(MExpression& e, const char* separator, std::string& out, int depth)
{
    bool first = true;
    for (int i = 0; i < e.childCount(); ++i) {
        MExpression* c = e.child(i);
        if (!c)
            continue;
        if (!first)
            out += separator;
        first = false;
        writeNode(*c, out, depth + 1);
    }
}

void writeCall(MExpression& e, const char* name, std::string& out, int depth)
{
    out += name;
    out += '(';
    writeChildren(e, ", ", out, depth);
    out += ')';
}

bool isPlainBase(const MExpression& base)
{
    switch (base.kind()) {
    case MExpression::Sum:
    case MExpression::Absolute:
    case MExpression::Norm:
    case MExpression::Root:
    case MExpression::Log:
    case MExpression::GreatestInteger:
    case MExpression::Factorial:
    case MExpression::Permutations:
    case MExpression::Combinations:
        return true;
    case MExpression::TermLeaf: {
        const MTerm& t = base.term();
        return t.isConstant(false, false) && !t.isImaginary() && !t.coefficientRef().isNegative();
    }
    default:
        return false;
    }
}

bool isPlainExponent(const MExpression& exponent)
{
    switch (exponent.kind()) {
    case MExpression::TermLeaf:
    case MExpression::Sum:
    case MExpression::Factorial:
    case MExpression::Permutations:
    case MExpression::Combinations:
        return true;
    default:
        return false;
    }
}

// A part of a limit stands as a complete "[ ... ]" of its own.
void writeLimitPart(MExpression& e, int i, std::string& out)
{
    MExpression* c = e.child(i);
    if (!c)
        return;
    CString part;
    c->toBracketText(part, true, 0);
    out += part.constData();
}

void writeNode(MExpression& e, std::string& out, int depth)
{
    // Trees from the readers are far shallower; a deeper one is program-built.
    if (depth > MExpression::maxReadDepth) {
        out += "# Illegal expression-Error 86 # ";
        return;
    }
    const int kind = e.kind();
    switch (kind) {
    case MExpression::Sum:
        out += '(';
        writeChildren(e, " + ", out, depth);
        out += ')';
        return;
    case MExpression::Product:
        out += '(';
        writeChildren(e, " * ", out, depth);
        out += ')';
        return;
    case MExpression::Quotient:
        out += '(';
        writeChildren(e, " / ", out, depth);
        out += ')';
        return;
    case MExpression::Power: {
        out += '(';
        if (MExpression* base = e.child(0)) {
            if (isPlainBase(*base)) {
                writeNode(*base, out, depth + 1);
                out += " ^ ";
            } else {
                out += '(';
                writeNode(*base, out, depth + 1);
                out += ") ^ ";
            }
        }
        if (MExpression* exponent = e.child(1)) {
            if (isPlainExponent(*exponent)) {
                writeNode(*exponent, out, depth + 1);
            } else {
                out += '(';
                writeNode(*exponent, out, depth + 1);
                out += ')';
            }
        }
        out += ')';
        return;
    }
    case MExpression::TermLeaf:
        out += e.term().text().constData();
        return;
    case MExpression::Absolute:
        writeCall(e, "abs", out, depth);
        return;
    case MExpression::Root:
        writeCall(e, "root", out, depth);
        return;
    case MExpression::Log:
        writeCall(e, "log", out, depth);
        return;
    case MExpression::Sin:
    case MExpression::Cos:
    case MExpression::Tan:
    case MExpression::Sec:
    case MExpression::Csc:
    case MExpression::Cot:
        writeCall(e, trigName(kind), out, depth);
        return;
    case MExpression::ArcSin:
    case MExpression::ArcCos:
    case MExpression::ArcTan:
    case MExpression::ArcSec:
    case MExpression::ArcCsc:
    case MExpression::ArcCot:
        out += 'a';
        writeCall(e, trigName(MExpression::inverseTrigKind(kind)), out, depth);
        return;
    case MExpression::Limit:
        out += "lim(as ";
        writeLimitPart(e, 0, out);
        out += " approaches ";
        writeLimitPart(e, 1, out);
        if (e.isLimitFromLeft())
            out += " from the left";
        else if (e.isLimitFromRight())
            out += " from the right";
        out += " of ";
        writeLimitPart(e, 2, out);
        out += ')';
        return;
    case MExpression::Composition:
        writeCall(e, "compose", out, depth);
        return;
    case MExpression::PrimeNotation:
        writeCall(e, "lagrange", out, depth);
        return;
    case MExpression::LeibnizNotation:
        writeCall(e, "leibniz", out, depth);
        return;
    case MExpression::GreatestInteger:
        writeCall(e, "int", out, depth);
        return;
    case MExpression::Factorial:
        writeCall(e, "factorial", out, depth);
        return;
    case MExpression::Permutations:
        writeCall(e, "perm", out, depth);
        return;
    case MExpression::Combinations:
        writeCall(e, "comb", out, depth);
        return;
    case MExpression::Norm:
        writeCall(e, "norm", out, depth);
        return;
    case MExpression::Illegal:
        out += "# Illegal expression-Error 86 # ";
        return;
    case MExpression::Matrix:
    case MExpression::Summation:
    case MExpression::Evaluation:
    case MExpression::Integral:
    case MExpression::VectorVariable:
    case MExpression::Vector2D:
    case MExpression::Vector3D:
        if (const MAttachedObject* object = e.attachedObject()) {
            const CString text = object->bracketText();
            out.append(text.constData(), size_t(text.length()));
            return;
        }
        out += "# Illegal expression-Error 86 # ";
        return;
    default:
        out += "# UNKNOWN NODE-ERROR 87 #";
        return;
    }
}

} // namespace

CString finishBracketText(const CString& text)
{
    std::string s(text.constData(), size_t(text.length()));
    std::string minus;
    minus.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 3, "+ -") == 0) {
            minus += "- ";
            i += 2;
        } else {
            minus += s[i];
        }
    }
    std::string shortened;
    shortened.reserve(minus.size());
    for (size_t i = 0; i < minus.size(); ++i) {
        // Positions are those of the text as the pass walks it; a product sign after a bracketed part
        // ("] * (") stays, so that the two parts do not run together.
        if (minus.compare(i, 3, "* (") == 0 && (i == 0 || (i >= 2 && minus[i - 2] != ']'))) {
            shortened += '(';
            i += 2;
        } else {
            shortened += minus[i];
        }
    }
    if (isWrappedInParentheses(shortened.c_str()))
        shortened = shortened.substr(1, shortened.size() - 2);
    return CString(shortened.c_str());
}

CString& MExpression::toBracketText(CString& out, bool wrap, int depth)
{
    if (depth == 0)
        fractionLeavesToQuotients();
    std::string text;
    writeNode(*this, text, depth);
    CString result(text.c_str());
    if (depth == 0) {
        result = finishBracketText(result);
        if (wrap)
            result = "[ " + result + " ]";
    }
    out = result;
    return out;
}
