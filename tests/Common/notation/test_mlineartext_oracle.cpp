// Outside check of the linear-text reader and writer: random texts are read and evaluated here and by
// SymPy (tests/oracle/linear_text_oracle.py), and the values must agree.
#include "expression/mexpression.h"
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class TextGenerator
{
public:
    explicit TextGenerator(unsigned seed)
        : m_engine(seed)
    {
    }

    // Operands are mostly not parenthesised, so both readers must agree on precedence too.
    std::string expression(int depth)
    {
        if (depth <= 0 || pick(10) < 3)
            return leaf();
        switch (pick(12)) {
        case 0:
            return expression(depth - 1) + " + " + expression(depth - 1);
        case 1:
            return expression(depth - 1) + "-" + expression(depth - 1);
        case 2:
            return expression(depth - 1) + "*" + expression(depth - 1);
        case 3:
            return expression(depth - 1) + "/" + expression(depth - 1);
        case 4:
            return leaf() + "^" + exponent();
        case 5:
            return "(" + expression(depth - 1) + ")^" + exponent();
        case 6:
            return "-" + expression(depth - 1);
        case 7:
            return std::to_string(1 + pick(9)) + "(" + expression(depth - 1) + ")";
        case 8:
            return "(" + expression(depth - 1) + ")(" + expression(depth - 1) + ")";
        default: {
            static const char* const kCalls[] = {"sin(%)", "cos(%)", "tan(%)", "atan(%)", "sqrt(%)", "ln(%)",
                "log(2, %)", "root(3, %)", "abs(%)", "SIN(%)", "2sin(%)", "sec(%)"};
            std::string call = kCalls[pick(12)];
            call.replace(call.find('%'), 1, expression(depth - 1));
            return call;
        }
        }
    }

private:
    int pick(int n) { return int(m_engine() % unsigned(n)); }

    std::string leaf()
    {
        static const char* const kLeaves[]
            = {"x", "2", "3", "7", "2.5", "0.3", "3x", "x", "pi", "2pi", "(e)", "12"};
        return kLeaves[pick(12)];
    }

    std::string exponent()
    {
        static const char* const kExponents[] = {"2", "3", "-1", "-2", "(1/2)", "2^2", "0"};
        return kExponents[pick(7)];
    }

    std::mt19937 m_engine;
};

bool sympyAvailable()
{
    QProcess probe;
    probe.start("python3", {"-c", "import sympy"});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

TEST(LinearTextOracle, ValuesAgreeWithSympy)
{
    if (!sympyAvailable())
        GTEST_SKIP() << "python3 with SymPy is not installed (scripts/install-deps.sh installs it)";

    const double x = 0.7;
    struct Case
    {
        std::string text;
        double value;
    };
    std::vector<Case> cases;
    TextGenerator generator(20261215);
    for (int i = 0; i < 400; ++i) {
        const std::string text = generator.expression(3);
        MExpression e(text.c_str());
        ASSERT_TRUE(e.isValid()) << text;
        e.setDisplayOption(MExpression::Radians, false);
        double v = 0.0;
        if (!e.evaluate(v, 'x', x))
            continue;
        cases.push_back({text, v});
        // The writer's text says the same, apart from the bars of absolute values.
        const CString written = e.toLinearText();
        if (!written.contains("|"))
            cases.push_back({written.constData(), v});
    }
    ASSERT_GT(cases.size(), 300u);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("cases.txt");
    {
        FILE* f = std::fopen(path.toLocal8Bit().constData(), "w");
        ASSERT_NE(f, nullptr);
        for (const Case& c : cases)
            std::fprintf(f, "%s\t%.17g\t%.17g\n", c.text.c_str(), c.value, x);
        std::fclose(f);
    }
    QProcess oracle;
    oracle.start("python3", {testsupport::sourceDir() + "/tests/oracle/linear_text_oracle.py", path});
    ASSERT_TRUE(oracle.waitForFinished(120000)) << "the SymPy script did not finish";
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().constData();
    const QList<QByteArray> lines = oracle.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), int(cases.size()));
    int compared = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QByteArray& line = lines[int(i)];
        if (line == "ok")
            ++compared;
        else if (line != "skip")
            ADD_FAILURE() << cases[i].text << " = " << cases[i].value << " here, SymPy: " << line.constData();
    }
    EXPECT_GT(compared, int(cases.size()) / 2);
}

} // namespace
