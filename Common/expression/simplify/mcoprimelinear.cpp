#include "expression/simplify/mcoprimelinear.h"

#include "expression/mexpression.h"
#include "values/msymbolcode.h"

#include <climits>
#include <cstdlib>
#include <numeric>

namespace {

// Beyond this power a typed polynomial is left to the general rules.
constexpr int kMaxDegree = 1000;

// e and pi are numbers that the factoring rules treat apart.
bool isPlainLetter(const MVariableEntry& v)
{
    return !v.hasSubscript() && v.symbol() != 'e' && v.symbol() != static_cast<char>(SymbolPi);
}

// The coefficients of a sum of term leaves by power, in letter; false for anything else, for a
// constant and for coefficients past 32 bits.
bool readPolynomial(const MExpression& e, char& letter, std::vector<long long>& out)
{
    if (e.kind() != MExpression::Sum || e.childCount() < 2)
        return false;
    letter = 0;
    out.clear();
    for (int i = 0; i < e.childCount(); ++i) {
        const MExpression& leaf = *e.child(i);
        if (leaf.kind() != MExpression::TermLeaf)
            return false;
        const MTerm& term = leaf.term();
        const MNumber& k = term.coefficientRef();
        if (!term.isNormalized() || k.kind() != MNumber::Integer || k.isImaginary() || term.isImaginary())
            return false;
        const MVariableList& v = term.variables();
        int power = 0;
        if (v.count() > 1)
            return false;
        if (v.count() == 1) {
            const MVariableEntry& entry = v.entryAt(0);
            if (!isPlainLetter(entry) || entry.exponent() < 0 || entry.exponent() > kMaxDegree
                || (letter != 0 && entry.symbol() != letter))
                return false;
            letter = entry.symbol();
            power = entry.exponent();
        }
        if (out.size() <= size_t(power))
            out.resize(size_t(power) + 1, 0);
        out[size_t(power)] += k.integer();
        if (std::llabs(out[size_t(power)]) > INT_MAX)
            return false;
    }
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out.size() >= 2;
}

bool sameOrOpposite(const std::vector<long long>& a, const std::vector<long long>& b)
{
    if (a.size() != b.size())
        return false;
    bool same = true, opposite = true;
    for (size_t i = 0; i < a.size(); ++i) {
        same = same && a[i] == b[i];
        opposite = opposite && a[i] == -b[i];
    }
    return same || opposite;
}

} // namespace

bool noPolynomialFactorsCancel(const std::vector<MExpression*>& top, const std::vector<MExpression*>& bottom)
{
    std::vector<std::vector<long long>> above(top.size());
    std::vector<char> letters(top.size(), 0);
    for (size_t i = 0; i < top.size(); ++i)
        if (!readPolynomial(*top[i], letters[i], above[i]))
            return false;
    std::vector<long long> below;
    for (const MExpression* f : bottom) {
        char letter = 0;
        if (!readPolynomial(*f, letter, below))
            return false;
        for (size_t i = 0; i < top.size(); ++i)
            if (letters[i] == letter && sameOrOpposite(above[i], below))
                return false;
    }
    return true;
}

bool linearFactoredForm(const MExpression& e, MExpression& out)
{
    if (e.kind() != MExpression::Sum || e.childCount() != 2)
        return false;
    long long k[2] = {0, 0};
    bool haveConstant = false, haveLetter = false;
    for (int i = 0; i < 2; ++i) {
        const MExpression& leaf = *e.child(i);
        if (leaf.kind() != MExpression::TermLeaf)
            return false;
        const MTerm& term = leaf.term();
        const MNumber& c = term.coefficientRef();
        if (!term.isNormalized() || c.kind() != MNumber::Integer || c.isImaginary() || term.isImaginary())
            return false;
        const MVariableList& v = term.variables();
        if (v.count() == 0 && !haveConstant) {
            haveConstant = true;
        } else if (v.count() == 1 && !haveLetter && isPlainLetter(v.entryAt(0))
            && v.entryAt(0).exponent() == 1) {
            haveLetter = true;
        } else {
            return false;
        }
        k[i] = c.integer();
    }
    if (!haveConstant || !haveLetter || k[0] == 0 || k[1] == 0)
        return false;
    const long long g = std::gcd(std::llabs(k[0]), std::llabs(k[1]));
    out = e;
    if (g > 1) {
        // The whole number comes out in front, positive; the terms keep their order and signs.
        for (int i = 0; i < 2; ++i) {
            MTerm term(out.child(i)->term());
            term.setCoefficient(MNumber(int(k[i] / g)));
            term.normalize();
            out.child(i)->setTerm(term);
        }
        MExpression product(MExpression::Product, new MExpression(int(g)), new MExpression(std::move(out)));
        out = std::move(product);
    }
    out.setNormalFormState(MExpression::NormalB, false);
    return true;
}
