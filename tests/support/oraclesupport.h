#pragma once
// Shared pieces of the tests that let an outside algebra system judge the program's answers.
//
// An oracle test writes its cases to an OracleRun's file, has a script of tests/oracle/ judge them
// and checks the verdict:
//     testsupport::OracleRun oracle;
//     ASSERT_TRUE(oracle.isValid());
//     oracle.cases() << ...;
//     const testsupport::OracleVerdict verdict = oracle.judge("check_expanded.py");
//     EXPECT_TRUE(testsupport::judgedRight(verdict, lines));
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class MExpression;

namespace testsupport {

// python3 with SymPy can be run here; probed once per test run.
bool sympyAvailable();

// The number of random cases: the environment variable's value when it is set (a developer run
// asks for 100000), else fallback.
int oracleCaseCount(const char* variable, int fallback);

struct OracleVerdict
{
    int exitCode = -1;
    std::vector<std::string> lines; // everything the script printed, in order
    std::string wrongLines; // every line starting "WRONG"
    std::string last; // the summary line, "checked N wrong M ..."

    // The number after word in the summary ("checked", "wrong", "stops", ...); -1 where it has none.
    int count(const char* word) const;
    int checked() const { return count("checked"); }
    int wrong() const { return count("wrong"); }
};

// One judged batch: the cases file in a temporary folder of its own.
class OracleRun
{
public:
    explicit OracleRun(const char* casesName = "cases.txt");

    bool isValid() const;
    // The cases file, open for writing until judge().
    std::ofstream& cases() { return m_cases; }
    // A path in the run's folder, for a script that the test writes itself.
    std::string path(const char* name) const;
    // KELBOR_ORACLE_DUMP names a file that keeps the cases for a look by hand.
    void keepCasesWhereAsked();

    // Runs python3 on tests/oracle/<script> with the cases file; with echo, the lines that are
    // neither WRONG nor the summary are printed as they come back.
    OracleVerdict judge(const char* script, bool echo = false);
    // The same with a script anywhere.
    OracleVerdict judgeWith(const std::string& scriptPath, bool echo = false);

private:
    QTemporaryDir m_dir;
    std::string m_casesPath;
    std::ofstream m_cases;
};

// The script ran to its summary and found nothing wrong among exactly checked cases (any number
// when checked is negative); the failure says what is off and lists the wrong lines.
::testing::AssertionResult judgedRight(const OracleVerdict& verdict, int checked = -1);

// Reverses the children of every sum and product: the same value, another tree.
void mirrorSumsAndProducts(MExpression& e);

} // namespace testsupport
