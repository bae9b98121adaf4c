// The linear-text reader and writer: one table of texts and the trees they read as, the empty and
// error forms, the limit phrase, round trips, and the depth guard on the main thread and on a worker
// with a small stack.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "notation/msyntaxcheck.h"
#include "values/mtransformop.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace test_mlineartext {

namespace {

// A compact picture of a tree: term leaves as their text, inner nodes as op(children), "!" for the
// illegal node.
std::string shape(const MExpression& e)
{
    const int kind = e.kind();
    if (kind == MExpression::TermLeaf)
        return e.term().text().constData();
    if (kind == MExpression::Illegal)
        return "!";
    std::string head;
    switch (kind) {
    case MExpression::Sum:
        head = "+";
        break;
    case MExpression::Product:
        head = "*";
        break;
    case MExpression::Quotient:
        head = "/";
        break;
    case MExpression::Power:
        head = "^";
        break;
    default:
        head = MExpression::kindName(kind);
        for (char& ch : head)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        break;
    }
    std::string out = head + "(";
    for (int i = 0; i < e.childCount(); ++i) {
        if (i > 0)
            out += ",";
        out += shape(*e.child(i));
    }
    return out + ")";
}

struct ReaderCase
{
    const char* text;
    const char* shape; // null: only the value is checked
    double value; // NAN: no value checked (x is bound to 2 when the text has it)
    bool valid;
};

const double kNoValue = NAN;

class LinearTextReader : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(LinearTextReader, ReadsAsTree)
{
    const ReaderCase& c = GetParam();
    const MExpression e(c.text);
    if (c.shape)
        EXPECT_EQ(shape(e), c.shape) << c.text;
    EXPECT_EQ(e.isValid(), c.valid) << c.text << " read as " << shape(e);
    if (!std::isnan(c.value)) {
        MExpression radians(e);
        radians.setDisplayOption(MExpression::Radians, false);
        double v = 0.0;
        ASSERT_TRUE(radians.evaluate(v, 'x', 2.0)) << c.text;
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    }
    if (e.isLegal())
        EXPECT_EQ(e.normalFormState(), MExpression::NormalRaw) << c.text;
}

const ReaderCase kReaderCases[] = {
    // Precedence.
    {"-2^2", "*(-1,^(2,2))", -4, true},
    {"(-2)^2", "^(-2,2)", 4, true},
    {"2^3^2", "^(2,^(3,2))", 512, true},
    {"8/4/2", "/(/(8,4),2)", 1, true},
    {"a*b/c", "*(a,/(b,c))", kNoValue, true},
    {"a/b*c", "*(/(a,b),c)", kNoValue, true},
    {"x^-2", "^(x,-2)", 0.25, true},
    {"-x^2", "*(-1,^(x,2))", -4, true},
    {"1-2-3", "+(1,-2,-3)", -4, true},
    // Mixed numbers as typed: the whole part plus the fraction, not the digits run together.
    {"4 1/3", nullptr, 13.0 / 3, true},
    {"-4 1/3", nullptr, -13.0 / 3, true},
    {"4 1/3x", nullptr, 26.0 / 3, true},
    {"2x + 1 1/2", nullptr, 5.5, true},
    {"12 /4", nullptr, 3, true},
    // pi as a word before a space is the constant, not the letters p and i.
    {"pi x", nullptr, 2 * M_PI, true},
    {"3 pi x", nullptr, 6 * M_PI, true},
    // Implied products.
    {"2x(x+1)", "*(2x,+(x,1))", 12, true},
    {"(x+1)2", "*(+(x,1),2)", 6, true},
    {"(x+1)(x-1)", "*(+(x,1),+(x,-1))", 3, true},
    {"3x^2", "*(3,^(x,2))", 12, true},
    {"x^2", "^(x,2)", 4, true},
    {"ab^2", "*(a,^(b,2))", kNoValue, true},
    {"12^2", "^(12,2)", 144, true},
    {"2sin(x)", "*(2,sin(x))", 2 * std::sin(2.0), true},
    {"x(x+1)", "*(x,+(x,1))", 6, true},
    {"(x)(x)", "*(x,x)", 4, true},
    // A bracketed subscript before a group, as the tidied writer's text has it.
    {"x_[n](x+1)", "*(x_n,+(x,1))", kNoValue, true},
    {"x_[n + 1] (x + 1)", "*(x_[n + 1],+(x,1))", kNoValue, true},
    // Signs.
    {"a - -b", "+(a,b)", kNoValue, true},
    {"+x", "x", 2, true},
    {"2*+3", "*(2,3)", 6, true},
    {"x-+3", "+(x,-3)", -1, true},
    {"x+-3", "+(x,-3)", -1, true},
    {"x---3", "+(x,-3)", -1, true},
    {"(+x)", "x", 2, true},
    {"-(x+1)", "*(-1,+(x,1))", -3, true},
    {"-sin(x)", "*(-1,sin(x))", -std::sin(2.0), true},
    {"2*-x", "*(2,-x)", -4, true},
    // A negated denominator stays whole (found by the outside check).
    {"x/-sin(x)", "/(x,*(-1,sin(x)))", -2 / std::sin(2.0), true},
    {"x/-(x+2)", "/(x,*(-1,+(x,2)))", -0.5, true},
    // Named symbols keep together under a power (one letter would give p*i^2).
    {"pi^2", "^(PI,2)", M_PI* M_PI, true},
    {"2pi^2", "*(2,^(PI,2))", 2 * M_PI* M_PI, true},
    // Functions, names and case.
    {"sqrt(9)", "root(2,9)", 3, true},
    {"ln(x)", "log(e,x)", std::log(2.0), true},
    {"SIN(x)", "sin(x)", std::sin(2.0), true},
    {"Cos(x)", "cos(x)", std::cos(2.0), true},
    {"root(3, 8)", "root(3,8)", 2, true},
    {"log(2, 8)", "log(2,8)", 3, true},
    {"abs(-3)", nullptr, 3, true},
    {"asin(1)", nullptr, M_PI / 2, true},
    {"arctan(1)", nullptr, M_PI / 4, true},
    {"sec(0)", nullptr, 1, true},
    {"factorial(4)", nullptr, 24, true},
    {"perm(5,2)", nullptr, 20, true},
    {"comb(5,2)", nullptr, 10, true},
    {"int(2.5)", nullptr, 2, true},
    {"floor(-2.5)", nullptr, -3, true},
    {"compose(f,g,h)", "composition(f,g,h)", kNoValue, true},
    {"lagrange(f, x)", nullptr, kNoValue, true},
    {"leibniz(f, x, 2)", nullptr, kNoValue, true},
    {"sin(x)^2", "^(sin(x),2)", std::sin(2.0) * std::sin(2.0), true},
    {"root(2,(1,2))", "!", kNoValue, false},
    // Wrong argument counts and unknown forms.
    {"root(x)", "!", kNoValue, false},
    {"perm(5)", "!", kNoValue, false},
    {"sin(x,y)", "!", kNoValue, false},
    {"sin()", "!", kNoValue, false},
    {"log(2,)", "!", kNoValue, false},
    {"xsin(x)", "!", kNoValue, false},
    {"sin(x+)", nullptr, kNoValue, false},
    // Bars: one opens where an operand may start (the start, after an operator, an opening bracket
    // or an opening bar) and closes anywhere else; text whose bars do not pair up that way is
    // refused by the character check.
    {"|x|", "absolute(x)", 2, true},
    {"|-3|", "absolute(-3)", 3, true},
    {"| x - 5 |", "absolute(+(x,-5))", 3, true},
    {"2 * |x|", "*(2,absolute(x))", 4, true},
    {"|x|y", "*(absolute(x),y)", kNoValue, true},
    {"|x|(x+1)", "*(absolute(x),+(x,1))", 6, true},
    {"-|x|", "*(-1,absolute(x))", -2, true},
    {"|x|^2", "^(absolute(x),2)", 4, true},
    {"||x|-3|", "absolute(+(absolute(x),-3))", 1, true},
    {"|x-3| + |x|", "+(absolute(+(x,-3)),absolute(x))", 3, true},
    {"root(2, |x - 6|)", "root(2,absolute(+(x,-6)))", 2, true},
    {"(|x|)", "absolute(x)", 2, true},
    {"x_|n|", nullptr, kNoValue, true},
    {"|x", "!", kNoValue, false},
    {"x|", "!", kNoValue, false},
    {"||", "!", kNoValue, false},
    {"|x||y|", "!", kNoValue, false},
    {"|x|y|", "!", kNoValue, false},
    // A bar after an operand closes, so a product must be written out (|x|y|z| has two readings).
    {"2|x|", "!", kNoValue, false},
    {"|(x|)", "!", kNoValue, false},
    {"x_\"a|b\"", "!", kNoValue, false},
    // Character and bracket check; relations are not this reader's.
    {"x|y", "!", kNoValue, false},
    {"x;y", "!", kNoValue, false},
    {"x=2", "!", kNoValue, false},
    {"x<3", "!", kNoValue, false},
    {"(x", "!", kNoValue, false},
    {"x)(", "!", kNoValue, false},
    {"   ", "!", kNoValue, false},
    {"Illegal expression 62.7", nullptr, kNoValue, false},
    // An empty operand is illegal, never 0.
    {"x+", "+(x,!)", kNoValue, false},
    {"x*", "*(x,!)", kNoValue, false},
    {"x^", "^(x,!)", kNoValue, false},
    {"x/", "/(x,!)", kNoValue, false},
    {"x-", "+(x,!)", kNoValue, false},
    {"*x", "*(!,x)", kNoValue, false},
    {"()", "!", kNoValue, false},
    // Limits.
    {"lim(x, 0, 1/x)", "limit(x,0,/(1,x))", kNoValue, true},
    {"lim(x, 0, 1/x, -1)", "limit(x,0,/(1,x),-1)", kNoValue, true},
    {"lim(as [x] approaches [0] of [1/x] from the right)", "limit(x,0,/(1,x),1)", kNoValue, true},
    {"lim(as [x] approaches [0] of [1/x] from the left)", "limit(x,0,/(1,x),-1)", kNoValue, true},
    {"lim(as [x] approaches [2] of [x^2])", "limit(x,2,^(x,2))", kNoValue, true},
    {"lim(as [x] of [1/x] approaching [0])", "!", kNoValue, false},
    {"lim(x, 0)", "!", kNoValue, false},
    // The attached forms depend on their classes: tests/Common/objects/test_attached.cpp.
    {"[1,2]", "!", kNoValue, false},
};

INSTANTIATE_TEST_SUITE_P(Table, LinearTextReader, ::testing::ValuesIn(kReaderCases));

TEST(LinearTextEntry, EmptyTextIsZeroInFirstNormalForm)
{
    const MExpression empty("");
    EXPECT_EQ(empty.kind(), MExpression::TermLeaf);
    EXPECT_TRUE(empty.equalsInteger(0));
    EXPECT_EQ(empty.normalFormState(), MExpression::NormalA);
    const MExpression null(static_cast<const char*>(nullptr));
    EXPECT_TRUE(null.equalsInteger(0));
}

TEST(LinearTextEntry, ReaderGivesDefaultDisplayOptions)
{
    const MExpression e("x/2");
    EXPECT_EQ(e.quotientStyle(), MExpression::QuotientStacked);
    EXPECT_EQ(e.displayOption2(), MExpression::ProductDot);
    EXPECT_EQ(e.displayOption3(), MExpression::NegativeConstantsPlain);
    EXPECT_EQ(e.displayOption4(), MExpression::ImaginaryPlain);
    EXPECT_EQ(e.angleUnit(), MExpression::Degrees);
    EXPECT_FALSE(e.isSizeCached());
}

TEST(LinearTextEntry, ParseLinearTextGivesNullForInvalidText)
{
    std::unique_ptr<MExpression> good(parseLinearText(CString("x+1")));
    ASSERT_TRUE(good);
    EXPECT_EQ(shape(*good), "+(x,1)");
    EXPECT_EQ(parseLinearText(CString("x+")), nullptr);
    EXPECT_EQ(parseLinearText(CString("x|")), nullptr);
}

TEST(LinearTextPrePass, StepsInOrder)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"a - b", "a+-b"},
        {"3x^2", "3*(x)^2"},
        {"-2^2", "-(2)^2"},
        {"12^3", "(12)^3"},
        {"x^2", "x^2"},
        {"2sin(x)", "2*sin(x)"},
        {"(a)(b)", "(a)*(b)"},
        {"(x+1)y", "(x+1)*y"},
        {"xsin(x)", "xsin(x)"},
        {"x^-2", "x^-2"},
        {"2*-x", "2*-x"},
        {"[a b]", "[a b]"},
        {"x_\"a b-c\"", "x_\"a b-c\""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        normalizeLinearText(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    std::string part = "((-(x+1)))";
    normalizeLinearPart(part);
    EXPECT_EQ(part, "-1*(x+1)");
}

// The reader reads each piece it cuts from a text as the pre-pass left it, without the pre-pass again:
// on texts drawn from tokens that each step rewrites, the pre-pass leaves its own result, every
// top-level piece of it and every argument of a call in it unchanged.
TEST(LinearTextPrePass, LeavesThePiecesItCutsAsTheyAre)
{
    static const char* const kTokens[] = {"x", "y", "p", "i", "pi", "PI", "e", "2", "10", "0.5", "(", ")",
        "[", "]", "+", "-", "*", "/", "^", "_", "\"", " ", "sin(", "sqrt(", "ln(", "log(", ",", "theta", "xi",
        "4 1/3", "-(", "^-", "+-", "--", "x^2", "2x", "(x+1)", "sin(x)"};
    std::mt19937 rng(2031);
    // The top-level pieces of s between the separators, outside brackets and quotes.
    const auto pieces = [](const std::string& s, const char* separators) {
        std::vector<std::string> out(1);
        int depth = 0;
        bool quoted = false;
        for (const char c : s) {
            quoted = quoted != (c == '"');
            depth += quoted ? 0 : (c == '(' || c == '[') ? 1 : (c == ')' || c == ']') ? -1 : 0;
            if (!quoted && depth == 0 && std::strchr(separators, c))
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    };
    const auto settled = [](std::string text) {
        const std::string before = text;
        normalizeLinearText(text);
        return text == before;
    };
    for (int n = 0; n < 4000; ++n) {
        std::string typed;
        for (int k = int(rng() % 10); k >= 0; --k)
            typed += kTokens[rng() % std::size(kTokens)];
        // The reader refuses the rest before the pre-pass.
        if (!isWellFormedInput(typed.c_str()))
            continue;
        std::string text = typed;
        normalizeLinearText(text);
        ASSERT_TRUE(settled(text)) << typed << " -> " << text;
        normalizeLinearPart(text);
        for (const std::string& piece : pieces(text, "+*/^"))
            ASSERT_TRUE(settled(piece)) << typed << ": " << piece;
        const size_t open = text.find('(');
        if (open != std::string::npos && text.back() == ')')
            for (const std::string& argument : pieces(text.substr(open + 1, text.size() - open - 2), ","))
                ASSERT_TRUE(argument.empty() || argument[0] == '+' || settled(argument))
                    << typed << ": " << argument;
    }
}

// pi at the start of a run of letters is the constant, typed with or without the space; other runs
// with p in them stay letters, and names that contain the letters are not cut.
TEST(LinearTextReaderPi, PiBeforeLettersReadsAsWithASpace)
{
    const struct
    {
        const char* typed;
        const char* sameAs;
    } cases[] = {
        {"pix", "pi x"},
        {"2pix", "2 pi x"},
        {"-pix", "-pi x"},
        {"pix^2", "pi x^2"},
        {"PIx", "pi x"},
        {"sin(pix)", "sin(pi x)"},
        {"(x+1)pix", "(x+1) pi x"},
        {"piy_[1]", "pi y_[1]"},
        {"px", "p x"},
        {"xpi", "x p i"},
        {"spin", "s p i n"},
        {"pi", "pi"},
        {"pipix", "pi pi x"},
        {"pipipi^2", "pi pi pi^2"},
        {"pipixi^2", "pi pi xi^2"},
        {"epsilon + phi + psi", "epsilon + phi + psi"},
        {"perm(5, 2)", "perm(5, 2)"},
    };
    for (const auto& c : cases) {
        const MExpression typed(c.typed);
        const MExpression spaced(c.sameAs);
        ASSERT_TRUE(typed.isValid()) << c.typed << " read as " << shape(typed);
        EXPECT_EQ(shape(typed), shape(spaced)) << c.typed;
        EXPECT_STREQ(toLinearText(typed).constData(), toLinearText(spaced).constData()) << c.typed;
    }
    // The constant, its value and the letters that are not it.
    EXPECT_EQ(shape(MExpression("pix")), "*(PI,x)");
    EXPECT_EQ(shape(MExpression("pi")), "PI");
    EXPECT_EQ(shape(MExpression("px")), "px");
    double v = 0.0;
    ASSERT_TRUE(MExpression("2pix^2").evaluate(v, 'x', 3.0));
    EXPECT_NEAR(v, 18 * M_PI, 1e-9);
    // A subscript and a quoted stretch keep their letters as typed.
    std::string text = "x_\"pix\"+pix";
    normalizeLinearText(text);
    EXPECT_EQ(text, "x_\"pix\"+pi*x");
}

// Reads texts nested 100,000 levels deep; every one must come back without overflowing the stack.
void readDeepTexts(unsigned* illegalMask)
{
    const int n = 100000;
    // Chains cost every level a pass over the rest of the text up to the depth limit, so they are
    // shorter; 20,000 levels are still far past it.
    constexpr int chain = 20000;
    const std::string texts[] = {
        std::string(size_t(n), '(') + "x" + std::string(size_t(n), ')'),
        std::string(size_t(n), '-') + "-x",
        [] {
            std::string s;
            for (int i = 0; i < chain; ++i)
                s += "2^";
            return s + "2";
        }(),
        [] {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += "sin(";
            return s + "x" + std::string(size_t(n), ')');
        }(),
        [] {
            std::string s;
            for (int i = 0; i < chain; ++i)
                s += "x_";
            return s + "x";
        }(),
        [] {
            std::string s;
            for (int i = 0; i < chain; ++i)
                s += "1/";
            return s + "1";
        }(),
    };
    *illegalMask = 0;
    for (unsigned i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        const MExpression e(texts[i].c_str());
        if (!e.isValid())
            *illegalMask |= 1u << i;
    }
}

TEST(LinearTextDepth, DeepTextOnTheMainThread)
{
    unsigned illegal = 0;
    readDeepTexts(&illegal);
    // The run of 100,001 minus signs is just -x; nested brackets, powers and quotients are too deep
    // (the subscript chain is as deep as the subscript reader makes it).
    EXPECT_EQ(illegal & 0x2Du, 0x2Du);
    EXPECT_EQ(illegal & 0x2u, 0u);
}

TEST(LinearTextDepth, DeepTextOnASmallWorkerStack)
{
    unsigned illegal = 0;
    QThread* worker = QThread::create(readDeepTexts, &illegal);
    worker->setStackSize(1024 * 1024);
    worker->start();
    ASSERT_TRUE(worker->wait());
    delete worker;
    EXPECT_EQ(illegal & 0x2Du, 0x2Du);
}

TEST(LinearTextDepth, NestingWithinTheLimitReads)
{
    const int n = 60;
    const std::string text = std::string(size_t(n), '(') + "x+1" + std::string(size_t(n), ')');
    const MExpression e(text.c_str());
    EXPECT_EQ(shape(e), "+(x,1)");
}

// Writer: raw form and tidied form.
TEST(LinearTextWriter, Forms)
{
    const struct
    {
        const char* in;
        const char* raw;
        const char* tidy;
    } cases[] = {
        {"x+1", "(x + 1)", "x + 1"},
        {"a-b", "(a + -b)", "a - b"},
        {"2(x+1)", "(2 * (x + 1))", "2 (x + 1)"},
        {"x/2", "(x / 2)", "x / 2"},
        {"x^2", "((x) ^ 2)", "(x) ^ 2"},
        {"2^x", "(2 ^ x)", "2 ^ x"},
        {"(x+1)^(x+2)", "((x + 1) ^ (x + 2))", "(x + 1) ^ (x + 2)"},
        {"x^(2x)", "((x) ^ 2x)", "(x) ^ 2x"},
        {"x^sin(x)", "((x) ^ (sin(x)))", "(x) ^ (sin(x))"},
        {"sqrt(x)", "root(2, x)", "root(2, x)"},
        {"ln(x)", "log(e, x)", "log(e, x)"},
        {"sec(x)", "sec(x)", "sec(x)"},
        {"csc(x)", "csc(x)", "csc(x)"},
        {"arcsec(x)", "asec(x)", "asec(x)"},
        {"acot(x)", "acot(x)", "acot(x)"},
        {"abs(x)", "|x|", "|x|"},
        {"lim(x, 0, 1/x)", "lim(x --> 0 of (1 / x))", "lim(x --> 0 of (1 / x))"},
        {"lim(x, 0, 1/x, -1)", "lim(x --> 0 from the left of (1 / x))",
            "lim(x --> 0 from the left of (1 / x))"},
        {"lim(x, 0, 1/x, 1)", "lim(x --> 0 from the right of (1 / x))",
            "lim(x --> 0 from the right of (1 / x))"},
        {"compose(f, g)", "compose(f, g)", "compose(f, g)"},
        {"leibniz(f, x, 2)", "leibniz(f, x, 2)", "leibniz(f, x, 2)"},
        {"floor(x)", "int(x)", "int(x)"},
        {"factorial(n)", "factorial(n)", "factorial(n)"},
        {"comb(n, 2)", "comb(n, 2)", "comb(n, 2)"},
        {"norm(x)", "norm(x)", "norm(x)"},
        {"x|y", "Illegal expression 62.7", "Illegal expression 62.7"},
    };
    for (const auto& c : cases) {
        const MExpression e(c.in);
        CString raw;
        writeLinearText(e, raw);
        EXPECT_STREQ(raw.constData(), c.raw) << c.in;
        EXPECT_STREQ(toLinearText(e).constData(), c.tidy) << c.in;
    }
}

// Term leaves as linear text: letters to powers with "^" (the stored text repeats them) and numbers
// in forms the reader reads back to the same value.
TEST(LinearTextWriter, TermLeavesReadBack)
{
    struct Row
    {
        MExpression tree;
        const char* text; // null: only the value must come back
    };
    const MVariableEntry x2('x', 2);
    const Row rows[] = {
        {MExpression(MTerm('x', 2)), "x^2"},
        {MExpression(MTerm(MNumber(-2), x2)), "-2x^2"},
        {MExpression(MTerm(MNumber(5), MVariableEntry('x', 3))), "5x^3"},
        {MExpression(MTerm('x', 2)) / (MExpression(MTerm('x', 1)) + MExpression(-3)), "x^2 / (x - 3)"},
        {MExpression(MTerm(MNumber(13, 3, true, false), MVariableEntry('x', 1))), nullptr},
        {MExpression(MTerm(MNumber(-7, 2, true, false))), nullptr},
        {MExpression(MTerm(MNumber(2.16015312314e12), MVariableEntry('x', 3))), nullptr},
        {MExpression(MTerm(MNumber(-3.5e-9), x2)), nullptr},
        // A fraction past 32 bits is written with its parts, bracketed as a quotient, or as its
        // decimal where twelve digits hold it.
        {MExpression(MTerm(MNumber(1) / MNumber::wholeNumber(300000000000000), x2)),
            "(1/300000000000000)x^2"},
        {MExpression(MTerm(MNumber(1) / MNumber::wholeNumber(100000000000000), x2)), "0.00000000000001x^2"},
        {MExpression(MTerm(MNumber(-3) / MNumber::wholeNumber(10000000000))), "-0.0000000003"},
        {MExpression(2) ^ MExpression(MTerm('x', 2)), "2 ^ (x^2)"},
    };
    for (const Row& row : rows) {
        const CString text = toLinearText(row.tree);
        if (row.text)
            EXPECT_STREQ(text.constData(), row.text);
        const MExpression back(text.constData());
        ASSERT_TRUE(back.isValid()) << text.constData();
        double want = 0.0, got = 0.0;
        ASSERT_TRUE(row.tree.evaluate(want, 'x', 1.5)) << text.constData();
        ASSERT_TRUE(back.evaluate(got, 'x', 1.5)) << text.constData();
        EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << text.constData();
    }
    // A long expansion with approximate coefficients reads back to its value.
    MExpression expansion("(x+1)^62");
    ASSERT_TRUE(expansion.transform(MTransformOp::ExpandedForm));
    const CString text = toLinearText(expansion);
    EXPECT_EQ(std::string(text.constData()).find("e+"), std::string::npos) << text.constData();
    const MExpression back(text.constData());
    double got = 0.0;
    ASSERT_TRUE(back.evaluate(got, 'x', 1.0)) << text.constData();
    EXPECT_NEAR(got, std::ldexp(1.0, 62), 1e-9 * std::ldexp(1.0, 62));
}

TEST(LinearTextWriter, WrongChildCountWritesTheIllegalText)
{
    MExpression power(MExpression::Power, new MExpression(2), nullptr);
    EXPECT_STREQ(toLinearText(power).constData(), "Illegal expression 62.7");
    MExpression sine(MExpression::Sin, nullptr, nullptr);
    EXPECT_STREQ(toLinearText(sine).constData(), "Illegal expression 62.7");
}

// Text -> tree -> text -> tree keeps the value (x bound to several points), or, where nothing
// evaluates, reaches a fixed point of the text.
TEST(LinearTextRoundTrip, KeepsValueForTheListedKinds)
{
    const char* const texts[] = {
        "2x^2 - 3x + 1",
        "(x+1)/(x-1)",
        "x^(1/2) + x^-2",
        "8/4/2",
        "a*b/c",
        "2^3^2",
        "-2^2 + (-2)^2",
        "root(3, x + 6)",
        "log(2, x + 6)",
        "ln(x + 6)",
        "sin(x) + cos(x) - tan(x)",
        "sec(x)*csc(x)*cot(x)",
        "asin(x/10) + acos(x/10) + atan(x)",
        "asec(x + 6) + acsc(x + 6) + acot(x)",
        "int(x/3) + factorial(4)",
        "perm(5, 2) + comb(6, 3)",
        "2pi x",
        "e^x",
        "3.5x - 0.25",
        "(x+1)(x-1)(2x)",
        "abs(x - 2) + abs(abs(x) - 4) * x",
    };
    for (const char* t : texts) {
        MExpression first(t);
        ASSERT_TRUE(first.isValid()) << t;
        const CString written = toLinearText(first);
        MExpression second(written.constData());
        ASSERT_TRUE(second.isValid()) << t << " -> " << written.constData();
        for (const double x : {0.5, 1.5, 3.0}) {
            double a = 0.0;
            double b = 0.0;
            const bool ha = first.evaluate(a, 'x', x);
            const bool hb = second.evaluate(b, 'x', x);
            ASSERT_EQ(ha, hb) << t << " -> " << written.constData();
            if (ha)
                EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(a))) << t << " -> " << written.constData();
        }
    }
    for (const char* t : {"compose(f, g, h)", "lagrange(f, x)", "leibniz(f, x, 2)", "norm(x)"}) {
        MExpression first(t);
        const CString written = toLinearText(first);
        MExpression second(written.constData());
        EXPECT_TRUE(second.isValid()) << t;
        EXPECT_STREQ(toLinearText(second).constData(), written.constData()) << t;
    }
}

// The writer's limit form, lim(x --> 0 from the right of 1/x), reads back as the limit it was, nested
// limits and bars in it too.
TEST(LinearTextRoundTrip, WrittenLimitsReadBack)
{
    const char* const texts[] = {"lim(x, 0, 1/x)", "lim(x, 0, 1/x, 1)", "lim(x, 2, x^2, -1)",
        "lim(x, lim(t, 0, t+1), abs(x-3))", "2 + lim(n, infinity, (1+1/n)^n) * x"};
    for (const char* t : texts) {
        const MExpression e(t);
        ASSERT_TRUE(e.isValid()) << t;
        const CString written = toLinearText(e);
        ASSERT_NE(written.find("-->"), -1) << written.constData();
        const MExpression back(written.constData());
        ASSERT_TRUE(back.isValid()) << t << " -> " << written.constData();
        EXPECT_TRUE(back == e) << t << " -> " << written.constData();
        EXPECT_STREQ(toLinearText(back).constData(), written.constData()) << t;
    }
}

TEST(LinearTextRoundTrip, ListedExceptionsDoNotComeBack)
{
    // A product whose left factor spells a function name: the shortened "* (" reads as a call.
    MExpression product(MExpression::Product, new MExpression(MTerm("abs")), new MExpression("x+1"));
    const CString tidy = toLinearText(product);
    EXPECT_STREQ(tidy.constData(), "abs (x + 1)");
    EXPECT_EQ(MExpression(tidy.constData()).kind(), MExpression::Absolute);
    CString raw;
    writeLinearText(product, raw);
    EXPECT_EQ(MExpression(raw.constData()).kind(), MExpression::Product);
}

} // namespace

} // namespace test_mlineartext
