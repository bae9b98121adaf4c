// Seeded random trees through outside judges: pdflatex compiles their LaTeX and MathJax parses both
// markups; the linear-text reader reads their linear text back as the same maths.
#include "expression/mexpression.h"
#include "notation/mlineartext.h"
#include "values/mmarkup.h"

#include "markupcheck.h"
#include "randomtrees.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace test_randomtrees {

namespace {

constexpr unsigned kSeed = 20261215;

QString markupOf(const MExpression& e, MarkupFormat format)
{
    return QString::fromUtf8(e.markup(format).toByteArray());
}

// Every snippet pdflatex refuses, with its message: after each failure the culprit is left out and
// the rest compiled again (a bounded number of times).
QStringList latexRefusals(QStringList snippets)
{
    QStringList refused;
    for (int round = 0; round < 20 && !snippets.isEmpty(); ++round) {
        QString error;
        if (testsupport::checkLatex(snippets, &error))
            return refused;
        refused << error;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("snippet (\\d+) ")).match(error);
        if (!m.hasMatch())
            break;
        snippets.removeAt(m.captured(1).toInt());
    }
    return refused;
}

TEST(RandomTrees, LatexCompilesAndBothMarkupsParse)
{
    if (!testsupport::pdflatexAvailable())
        GTEST_SKIP() << "pdflatex is not installed (scripts/install-deps.sh installs it)";
    initAsciiMathSymbols();
    testsupport::RandomTrees trees(kSeed);
    QStringList latex;
    QStringList ascii;
    const int count = testsupport::randomTreeCount(300);
    for (int i = 0; i < count; ++i) {
        const MExpression e = trees.tree(3);
        if (e.hasMarkup(MarkupFormat::Latex))
            latex << markupOf(e, MarkupFormat::Latex);
        if (e.hasMarkup(MarkupFormat::AsciiMath))
            ascii << markupOf(e, MarkupFormat::AsciiMath);
    }
    ASSERT_GT(latex.size(), count * 9 / 10);
    ASSERT_GT(ascii.size(), count * 8 / 10);
    const QStringList refused = latexRefusals(latex);
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(testsupport::mathJaxLatexParses(latex));
    EXPECT_TRUE(testsupport::asciiMathParses(ascii));
}

// An expression the simplifier finds undefined (a zero denominator, say) equals nothing, not even
// itself in another shape: such a tree must read back as undefined too.
bool undefined(const MExpression& e)
{
    MExpression simplified(e);
    simplified.transform(MTransformOp::ExpandedForm);
    return !simplified.isValid();
}

TEST(RandomTrees, LinearTextReadsBackAsTheSameMaths)
{
    testsupport::RandomTrees trees(kSeed);
    const int count = testsupport::randomTreeCount(300);
    int failures = 0;
    for (int i = 0; i < count && failures < 20; ++i) {
        const MExpression e = trees.tree(3);
        const CString text = toLinearText(e);
        const MExpression back(text.constData());
        const bool same = back.isValid() && (back == e || (undefined(e) && undefined(back)));
        EXPECT_TRUE(same) << "tree " << i << ": " << text.constData() << "\n  reads as "
                          << toLinearText(back).constData();
        failures += same ? 0 : 1;
    }
}

} // namespace

} // namespace test_randomtrees
