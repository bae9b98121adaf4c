#pragma once
// Trees nobody chose: linear text drawn from the grammar of one kind of maths, to a depth and a
// width, from a seed drawn per run.  The shapes are the grammar's, not a list of lines someone
// timed: leaves of the kind (whole numbers, letters to powers, table and off-grid angles, radicands,
// exponentials), under sums, products, powers, quotients and the kind's functions, nested.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace randomtrees {

enum Kind { Polynomials, Rationals, Radicals, Trigonometry, Exponentials, kKindCount };
inline const char* const kKindNames[]
    = {"polynomials", "rational expressions", "radicals", "trigonometry in degrees", "exponentials and logs"};

class Grammar
{
public:
    Grammar(int kind, std::uint32_t seed)
        : m_kind(kind)
        , m_rng(seed)
    {
    }

    // A tree to depth levels of operators below the top, each sum or product of up to width
    // operands.
    std::string tree(int depth, int width) { return node(depth, width); }

    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

private:
    int nonZero(int lo, int hi)
    {
        for (;;)
            if (const int v = in(lo, hi))
                return v;
    }
    static std::string signedText(int v) { return v < 0 ? std::to_string(v) : "+" + std::to_string(v); }
    static std::string bracketed(const std::string& text) { return "(" + text + ")"; }

    // ax+b with a and b not 0.
    std::string linear(char letter = 'x')
    {
        return std::to_string(nonZero(-9, 9)) + letter + signedText(nonZero(-9, 9));
    }

    // A radicand with a value above 0 for every x > 0, so that a tree of many roots still has points
    // where all of them are real: ax+b with a and b above 0, or ax^2+b.
    std::string radicand()
    {
        const std::string a = std::to_string(in(1, 9)), b = std::to_string(in(1, 9));
        return in(0, 2) ? a + "x+" + b : a + "x^2+" + b;
    }

    std::string monomial()
    {
        const int k = nonZero(-9, 9);
        switch (in(0, 3)) {
        case 0:
            return std::to_string(k);
        case 1:
            return std::to_string(k) + "x";
        case 2:
            return std::to_string(k) + "x^" + std::to_string(in(2, 4));
        default:
            return std::to_string(k) + (in(0, 1) ? "y" : "xy");
        }
    }

    std::string angle()
    {
        static const int grid[] = {0, 15, 30, 45, 60, 90, 120, 135, 150, 180, 210, 225, 270, 300, 315, 330};
        switch (in(0, 4)) {
        case 0:
        case 1:
            return std::to_string(grid[in(0, 15)]);
        case 2:
            // Off the 15-degree grid, and halves of it.
            return in(0, 1) ? std::to_string(5 * in(1, 70)) : std::to_string(45 * in(0, 7) + 22) + ".5";
        case 3:
            return "x";
        default:
            return std::to_string(in(2, 3)) + "x";
        }
    }

    // A leaf of the kind: what its questions put at the bottom of a tree.
    std::string leaf()
    {
        switch (m_kind) {
        case Polynomials:
            return monomial();
        case Rationals:
            return in(0, 2) ? monomial() : std::to_string(nonZero(-9, 9)) + "/" + bracketed(linear());
        case Radicals: {
            static const int free[] = {2, 3, 5, 6, 7, 10}, squares[] = {1, 4, 9, 16, 25};
            switch (in(0, 4)) {
            case 0:
                return monomial();
            case 1:
                return std::to_string(nonZero(-6, 6)) + "sqrt("
                    + std::to_string(squares[in(0, 4)] * free[in(0, 5)]) + ")";
            case 2:
                return "sqrt(" + radicand() + ")";
            case 3:
                return "x*sqrt(" + radicand() + ")";
            default:
                return "root(3," + radicand() + ")";
            }
        }
        case Trigonometry: {
            static const char* const names[] = {"sin", "cos", "tan", "sec", "csc", "cot"};
            const std::string a = angle();
            // tan, sec, csc and cot only where the angle is never a quadrant's.
            const bool quadrant = a != "x" && a.find('x') == std::string::npos
                && a.find('.') == std::string::npos && std::stoi(a) % 90 == 0;
            const std::string f = names[quadrant ? in(0, 1) : in(0, 5)];
            const std::string call = f + "(" + a + ")";
            switch (in(0, 3)) {
            case 0:
                return call;
            case 1:
                return std::to_string(nonZero(-5, 5)) + call;
            case 2:
                return call + "^2";
            default:
                return in(0, 1) ? monomial() : std::to_string(nonZero(-5, 5)) + "x*" + call;
            }
        }
        default:
            switch (in(0, 4)) {
            case 0:
                return monomial();
            case 1:
                return std::to_string(nonZero(-9, 9)) + "e^(" + std::to_string(nonZero(-5, 5)) + "x)";
            case 2:
                return std::to_string(nonZero(-9, 9)) + "ln(" + std::to_string(in(1, 9)) + "x"
                    + signedText(in(1, 9)) + ")";
            case 3:
                return "e^(" + linear() + ")";
            default:
                return "log(" + std::to_string(in(2, 10)) + "," + std::to_string(in(1, 9)) + "x)";
            }
        }
    }

    std::string operands(int depth, int width, const char* separator)
    {
        const int count = in(2, std::max(2, width));
        std::string out;
        for (int i = 0; i < count; ++i) {
            std::string c = node(depth - 1, width);
            if (*separator == '*')
                c = bracketed(c);
            else if (i && c.front() != '-')
                out += '+';
            out += c;
            if (i + 1 < count)
                out += separator == std::string("+") ? "" : separator;
        }
        return out;
    }

    std::string node(int depth, int width)
    {
        if (depth <= 0)
            return leaf();
        // Sums most, as teachers' trees are; products of two or three; small powers; quotients where
        // the kind has them; the kind's function of an inner tree.
        const int pick = in(0, 9);
        if (pick < 4)
            return operands(depth, width, "+");
        if (pick < 6)
            return operands(depth, std::min(width, 3), "*");
        if (pick == 6)
            return bracketed(node(depth - 1, std::min(width, 3))) + "^" + std::to_string(in(2, 3));
        if (pick == 7 && (m_kind == Rationals || m_kind == Exponentials || m_kind == Trigonometry))
            return bracketed(node(depth - 1, width)) + "/"
                + bracketed(m_kind == Rationals ? linear() : leaf());
        // The root of an inner tree, squared and raised so that it is real.
        if (pick == 8 && m_kind == Radicals)
            return "sqrt((" + node(depth - 1, std::min(width, 3)) + ")^2+" + std::to_string(in(1, 9)) + ")";
        if (pick == 8 && m_kind == Exponentials)
            return "e^(" + linear() + ")*" + bracketed(node(depth - 1, width));
        return std::to_string(nonZero(-9, 9)) + bracketed(node(depth - 1, width));
    }

    int m_kind;
    std::mt19937 m_rng;
};

} // namespace randomtrees
