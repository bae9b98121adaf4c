/*
 * Passes test cases to a Python script and reads back its verdict. An OracleRun holds the cases
 * file in a temporary folder; judge() closes that file, runs the script and collects its output,
 * and judgedRight() turns the result into a gtest assertion. Cases must be written before judging,
 * since the stream is closed from then on. mirrorSumsAndProducts stands apart and reorders
 * expression trees.
 */
#include "oraclesupport.h"

#include "expression/mexpression.h"
#include "testsupport.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

bool sympyAvailable()
{
    // The static local keeps the answer, so only the first call pays for starting Python.
    static const bool available = std::system("python3 -c 'import sympy' >/dev/null 2>&1") == 0;
    return available;
}

int oracleCaseCount(const char* variable, int fallback)
{
    // A value that is set but is not a number reads as 0 and is raised to 1, so at least one case
    // runs.
    if (const char* env = std::getenv(variable))
        return std::max(1, std::atoi(env));
    return fallback;
}

// Finds the first whole token equal to word and reads the number after it: in "checked 200 wrong
// 3", "wrong" gives 3. A word followed by something else than a number gives -1, as does a missing
// word.
int OracleVerdict::count(const char* word) const
{
    std::istringstream in(last);
    std::string token;
    while (in >> token) {
        if (token == word) {
            int value = -1;
            return in >> value ? value : -1;
        }
    }
    return -1;
}

// The path is built from m_dir, which has to stay declared before m_casesPath so that it is
// constructed first.
OracleRun::OracleRun(const char* casesName)
    : m_casesPath(m_dir.filePath(QString::fromUtf8(casesName)).toStdString())
{
    if (m_dir.isValid())
        m_cases.open(m_casesPath);
}

bool OracleRun::isValid() const
{
    return m_dir.isValid() && m_cases.is_open();
}

std::string OracleRun::path(const char* name) const
{
    return m_dir.filePath(QString::fromUtf8(name)).toStdString();
}

void OracleRun::keepCasesWhereAsked()
{
    // Flushes because the copy reads the file from disk while the stream may still hold cases in
    // its buffer. QFile::copy does not overwrite, so a file already at the target stays as it is.
    m_cases.flush();
    if (const char* dump = std::getenv("KELBOR_ORACLE_DUMP"))
        QFile::copy(QString::fromStdString(m_casesPath), QString::fromLocal8Bit(dump));
}

OracleVerdict OracleRun::judge(const char* script, bool echo)
{
    return judgeWith((sourceDir() + "/tests/oracle/" + QString::fromUtf8(script)).toStdString(), echo);
}

OracleVerdict OracleRun::judgeWith(const std::string& scriptPath, bool echo)
{
    // Closing writes out the buffered cases; without it the script could read a truncated file.
    m_cases.close();
    const std::string verdictPath = path("verdict.txt");
    OracleVerdict verdict;
    // Only stdout goes to the verdict file, so a Python traceback appears in the test's own error
    // output.
    const std::string command = "python3 '" + scriptPath + "' '" + m_casesPath + "' > '" + verdictPath + "'";
    verdict.exitCode = std::system(command.c_str());
    std::ifstream in(verdictPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("WRONG", 0) == 0)
            verdict.wrongLines += line + '\n';
        else if (echo)
            std::printf("%s\n", line.c_str());
        verdict.lines.push_back(line);
        // Overwritten by each line, so the last line printed is left as the summary.
        verdict.last = line;
    }
    return verdict;
}

::testing::AssertionResult judgedRight(const OracleVerdict& verdict, int checked)
{
    // The order matters: a crashed script or a missing summary is reported as such before its
    // counts are compared.
    if (verdict.exitCode != 0)
        return ::testing::AssertionFailure()
            << "the script exited with " << verdict.exitCode << ": " << verdict.last;
    if (verdict.checked() < 0 || verdict.wrong() < 0)
        return ::testing::AssertionFailure() << "no summary \"checked N wrong M\": " << verdict.last;
    if (checked >= 0 && verdict.checked() != checked)
        return ::testing::AssertionFailure() << "checked " << verdict.checked() << " cases of " << checked;
    if (verdict.wrong() != 0)
        return ::testing::AssertionFailure() << verdict.wrong() << " wrong:\n" << verdict.wrongLines;
    return ::testing::AssertionSuccess();
}

void mirrorSumsAndProducts(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        mirrorSumsAndProducts(*e.child(i));
    if (e.kind() == MExpression::Sum || e.kind() == MExpression::Product) {
        std::vector<MExpression*> kids;
        // Taking from the end and appending in that order turns a, b, c into c, b, a. The subtrees
        // were already mirrored by the recursion above.
        while (e.childCount() > 0)
            kids.push_back(e.takeChild(e.childCount() - 1));
        for (MExpression* k : kids)
            e.appendChild(k);
        e.markRaw();
    }
}

} // namespace testsupport
