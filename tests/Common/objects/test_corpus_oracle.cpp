// The benchmark corpus of every kind a topic builds (bench/expression/reference_corpus.txt, written by
// scripts/bench-corpus.py), judged by SymPy: each expression's expanded form, its equality with that
// form and its derivative; each system's and each equation's solution.  What the benchmark makes
// faster must stay right on exactly these inputs.
#include "expression/mexpression.h"
#include "objects/mbinaryrelation.h"
#include "objects/mlinearsystem.h"
#include "objects/msolutionset.h"
#include "oraclesupport.h"
#include "sympytext.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_corpus_oracle {

namespace {

struct Line
{
    std::string kind;
    std::string text;
};

std::vector<Line> corpus()
{
    std::ifstream in((testsupport::sourceDir() + "/bench/expression/reference_corpus.txt").toStdString());
    std::vector<Line> lines;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

bool isRelationKind(const std::string& kind)
{
    return kind == "linear systems" || kind == "linear equations";
}

// Every stride-th line of each expression kind, for the judges that take a second a line: each
// kind stays covered while the call stays short.
std::vector<Line> expressionLines(int stride)
{
    std::vector<Line> out;
    std::map<std::string, int> seen;
    for (const Line& l : corpus())
        if (!isRelationKind(l.kind) && seen[l.kind]++ % stride == 0)
            out.push_back(l);
    return out;
}

} // namespace

// Every kind the benchmark times is in the file: a kind dropped from the script would leave its
// speed-ups unjudged.
TEST(CorpusOracle, HoldsEveryKind)
{
    std::map<std::string, int> counts;
    for (const Line& l : corpus())
        ++counts[l.kind];
    for (const char* kind : {"polynomials", "rational expressions", "radicals", "trigonometry in degrees",
             "exponentials and logs", "linear systems", "linear equations"})
        EXPECT_GE(counts[kind], 20) << kind;
}

TEST(CorpusOracle, ExpandedFormsAndEqualityAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    for (const Line& l : expressionLines(2)) {
        const MExpression input(l.text.c_str());
        ASSERT_TRUE(input.isValid()) << l.text;
        MExpression output(input);
        ASSERT_TRUE(output.transform(MTransformOp::ExpandedForm));
        oracle.cases() << "E\t" << sympyText(input) << '\t'
                       << (output.isValid() ? sympyText(output) : "ILLEGAL") << '\n';
        // The form must count as equal to what it came from.
        oracle.cases() << "Q\t" << sympyText(input) << '\t' << sympyText(output) << '\t'
                       << (input == output ? 1 : 0) << '\n';
        lines += 2;
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judge("check_expanded.py"), lines));
}

// The trigonometric lines are differentiated in degrees, as they are written: each circular
// function brings its factor pi/180.
TEST(CorpusOracle, DerivativesAgreeWithSympy)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    for (const Line& l : expressionLines(5)) {
        const MExpression input(l.text.c_str());
        ASSERT_TRUE(input.isValid()) << l.text;
        MExpression d(input);
        d.differentiate('x', 0);
        ASSERT_TRUE(d.transform(MTransformOp::ExpandedForm));
        oracle.cases() << "D\t" << sympyText(input) << '\t' << (d.isValid() ? sympyText(d) : "ILLEGAL")
                       << '\t' << l.text << '\n';
        ++lines;
    }
    oracle.keepCasesWhereAsked();
    const testsupport::OracleVerdict verdict = oracle.judge("check_derivative.py");
    EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
    EXPECT_EQ(verdict.count("undecided"), 0) << verdict.wrongLines;
}

TEST(CorpusOracle, SystemsAndEquationsAreSolvedExactly)
{
    if (!testsupport::sympyAvailable())
        GTEST_SKIP() << "python3 with sympy is not installed";
    testsupport::OracleRun oracle;
    ASSERT_TRUE(oracle.isValid());
    int lines = 0;
    for (const Line& l : corpus()) {
        if (!isRelationKind(l.kind))
            continue;
        const std::vector<std::string> parts = split(l.text, '|');
        const std::vector<std::string> equations = split(parts[0], ';');
        std::ostringstream line;
        std::vector<MExpression> values;
        int outcome = 0;
        if (equations.size() == 1) {
            MSolutionSet out;
            const MEquation e(equations[0].c_str());
            ASSERT_TRUE(e.solve(out)) << l.text;
            MExpression value;
            ASSERT_EQ(out.count(), 1) << l.text;
            if (out.solutionAt(0, value)) {
                outcome = MLinearSystem::OneSolution;
                values.push_back(value);
            }
        } else {
            MLinearSystem system(QByteArray(parts[1].c_str()));
            for (const std::string& e : equations)
                ASSERT_TRUE(system.addEquation(MEquation(e.c_str()))) << e;
            outcome = system.solve(values);
        }
        line << equations.size() << '\t' << outcome;
        for (const std::string& e : equations) {
            const MEquation relation(e.c_str());
            line << '\t' << sympyText(relation.leftRef()) << " - (" << sympyText(relation.rightRef()) << ")";
        }
        for (const MExpression& v : values)
            line << '\t' << sympyText(v);
        oracle.cases() << line.str() << '\n';
        ++lines;
    }
    oracle.keepCasesWhereAsked();
    EXPECT_TRUE(testsupport::judgedRight(oracle.judge("check_exactsystems.py"), lines));
}

} // namespace test_corpus_oracle
