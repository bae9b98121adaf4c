#pragma once
// Seeded random expression trees for the outside checks of the writers (pdflatex and MathJax on the
// markup, the reader on the linear text).  Every node kind that has a writer of its own is drawn,
// apart from the attached objects, with leaves that carry signs, decimals, fractions, pi, e, i and
// subscripts, and with random display options; the same seed gives the same trees.
//
//   testsupport::RandomTrees trees(20261215);
//   MExpression e = trees.tree(3);
//
// The number of trees of a check: KELBOR_RANDOM_TREES when it is set to a positive number, else the
// check's own count (a few hundred, for CI).
#include "expression/mexpression.h"
#include "values/mnumber.h"
#include "values/mterm.h"

#include <QtGlobal>

#include <memory>
#include <random>

namespace testsupport {

inline int randomTreeCount(int fallback)
{
    const int n = qEnvironmentVariableIntValue("KELBOR_RANDOM_TREES");
    return n > 0 ? n : fallback;
}

struct RandomTreeKinds
{
    bool limits = true;
    // Leaves with a fraction or mixed-number coefficient.
    bool fractionLeaves = true;
    // Wide whole numbers, long and exponent-printed reals, lettered subscripts times i (off by default,
    // so that the trees of a seed stay those the markup checks were judged on).
    bool numberLeaves = false;
    bool displayOptions = true;
};

class RandomTrees
{
public:
    using Kinds = RandomTreeKinds;

    explicit RandomTrees(unsigned seed, Kinds kinds = Kinds())
        : m_engine(seed)
        , m_kinds(kinds)
    {
    }

    MExpression tree(int depth)
    {
        std::unique_ptr<MExpression> e(node(depth));
        e->markRaw();
        return *e;
    }

private:
    using K = MExpression;

    // Every draw is a statement of its own: the order in which a call's arguments are evaluated is
    // not fixed, and the trees of a seed must be.
    int pick(int n) { return int(m_engine() % unsigned(n)); }

    MExpression* leaf()
    {
        static const char* const kTerms[]
            = {"x", "y", "n", "2", "3", "5", "9", "12", "-1", "-4", "2.5", "0.3", "3x", "-2y", "5xx", "xy",
                "pi", "2pi", "e", "i", "3i", "x_1", "a_2", "x_[n+1]", "x_[n^2]", "x_[ii]", "x_10ii", "theta"};
        constexpr int kTermCount = int(sizeof kTerms / sizeof kTerms[0]);
        // Past the texts: fractions, mixed numbers, and numbers whose text is not plain digits.
        const int k = pick(m_kinds.fractionLeaves ? kTermCount + 2 : kTermCount);
        if (k == kTermCount) {
            const int numerator = 1 + pick(5);
            const int denominator = 2 + pick(6);
            // Reduced, as the engine keeps its fractions.
            MNumber fraction(numerator, denominator, false, false);
            fraction.reduce();
            return new MExpression(MTerm(fraction));
        }
        if (k == kTermCount + 1) {
            MNumber mixed(7 + pick(9), 3, true, false);
            mixed.reduce();
            return new MExpression(MTerm(mixed));
        }
        if (m_kinds.numberLeaves && pick(8) == 0)
            return numberLeaf();
        return new MExpression(MTerm(kTerms[k]));
    }

    // A whole number beyond 32 bits, an approximate real with more digits than the text keeps, one
    // printed with an exponent, or a letter with a lettered subscript times i; some with letters.
    MExpression* numberLeaf()
    {
        MTerm term;
        switch (pick(5)) {
        case 0:
            term = MTerm(MNumber::wholeNumber(12345678901LL * (1 + pick(9)) * (pick(2) ? 1 : -1)));
            break;
        case 1:
            term = MTerm(MNumber(0.66943295008217 * (1 + pick(5))));
            break;
        case 2:
            term = MTerm(MNumber(pick(2) ? 2.5e12 : -3.25e-7));
            break;
        case 3:
            term = MTerm(MNumber(-1.75 - pick(4)));
            break;
        default:
            return new MExpression(MTerm(pick(2) ? "ix_t" : "3ix_ty"));
        }
        if (pick(3) == 0)
            term = term * MTerm(pick(2) ? "x" : "xy");
        return new MExpression(term);
    }

    static MExpression* integer(int value) { return new MExpression(MTerm(value)); }
    static MExpression* letter(const char* name) { return new MExpression(MTerm(name)); }

    static MExpression* make(int kind, MExpression* a, MExpression* b = nullptr, MExpression* c = nullptr)
    {
        auto* e = new MExpression(kind, a, b);
        if (c)
            e->appendChild(c);
        return e;
    }

    // A node of the kind over two subtrees, drawn left first.
    MExpression* pairOf(int kind, int d)
    {
        MExpression* left = node(d);
        MExpression* right = node(d);
        return make(kind, left, right);
    }

    MExpression* node(int depth)
    {
        MExpression* e = depth <= 0 || pick(10) < 2 ? leaf() : inner(depth - 1);
        if (m_kinds.displayOptions && pick(4) == 0) {
            static const int kOptions[] = {K::QuotientStacked, K::QuotientInline, K::QuotientStackedLeaves,
                K::ProductDot, K::ProductCross, K::ProductParenthesized, K::NegativeConstantsParenthesized,
                K::NegativeConstantsPlain, K::ImaginaryParenthesized, K::ImaginaryPlain};
            const int option = kOptions[pick(10)];
            e->setDisplayOption(option, pick(2) == 0);
        }
        return e;
    }

    MExpression* inner(int d)
    {
        switch (pick(24)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            MExpression* e = pairOf(pick(2) ? K::Sum : K::Product, d);
            if (pick(3) == 0)
                e->appendChild(node(d));
            return e;
        }
        case 6:
        case 7:
            return pairOf(K::Quotient, d);
        case 8:
        case 9: {
            MExpression* base = node(d);
            MExpression* exponent = nullptr;
            switch (pick(4)) {
            case 0:
                exponent = node(d);
                break;
            case 1:
                // A command as a script: e^sqrt(x), x^(1/2).
                exponent = pick(2) ? make(K::Root, integer(2), node(d)) : pairOf(K::Quotient, d);
                break;
            default: {
                // Small exponents: a tree is written, not multiplied out.
                static const int kExponents[] = {2, 3, -1, -2};
                exponent = integer(kExponents[pick(4)]);
                break;
            }
            }
            return make(K::Power, base, exponent);
        }
        case 10:
            return make(K::Absolute, node(d));
        case 11: {
            static const int kIndexes[] = {2, 2, 3, 4};
            MExpression* index = pick(5) == 0 ? letter("n") : integer(kIndexes[pick(4)]);
            // A fraction under a root with an index is one of the shapes that need braces.
            MExpression* radicand = pick(3) == 0 ? pairOf(K::Quotient, d) : node(d);
            return make(K::Root, index, radicand);
        }
        case 12: {
            MExpression* base = nullptr;
            switch (pick(4)) {
            case 0:
                base = letter("e");
                break;
            case 1:
                base = integer(10);
                break;
            case 2:
                base = integer(2);
                break;
            default:
                base = node(d);
                break;
            }
            return make(K::Log, base, node(d));
        }
        case 13:
        case 14:
        case 15: {
            static const int kTrig[] = {K::Sin, K::Cos, K::Tan, K::Sec, K::Csc, K::Cot, K::ArcSin, K::ArcCos,
                K::ArcTan, K::ArcSec, K::ArcCsc, K::ArcCot};
            const int kind = kTrig[pick(12)];
            // Arguments that a reader could take for less than they are: a power of a bracket.
            MExpression* argument = nullptr;
            if (pick(4) == 0)
                argument = make(K::Power, pairOf(pick(2) ? K::Quotient : K::Sum, d), integer(2));
            else
                argument = node(d);
            MExpression* f = make(kind, argument);
            // Powers of a function: the sin^2 x form and the bracketed one.
            if (pick(4) == 0)
                return make(K::Power, f, integer(2 + pick(2)));
            return f;
        }
        case 16:
            if (m_kinds.limits) {
                MExpression* point = node(d);
                MExpression* limit = make(K::Limit, letter("x"), point, node(d));
                if (pick(3) == 0)
                    limit->appendChild(integer(pick(2) == 0 ? -1 : 1));
                return limit;
            }
            return make(K::Factorial, node(d));
        case 17:
            return make(K::Composition, letter(pick(2) ? "f" : "g"), node(d));
        case 18: {
            MExpression* order = integer(1 + pick(4));
            return make(K::PrimeNotation, order, pick(2) ? letter("f") : node(d));
        }
        case 19: {
            MExpression* order = integer(1 + pick(3));
            return make(K::LeibnizNotation, order, pick(2) ? letter("y") : node(d), letter("x"));
        }
        case 20:
            return make(K::GreatestInteger, node(d));
        case 21:
            return make(K::Factorial, node(d));
        case 22:
            return pairOf(pick(2) ? K::Permutations : K::Combinations, d);
        default:
            return make(K::Norm, node(d));
        }
    }

    std::mt19937 m_engine;
    Kinds m_kinds;
};

} // namespace testsupport
