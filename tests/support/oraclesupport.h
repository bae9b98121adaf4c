#pragma once
// Shared pieces of the tests that let an outside algebra system judge the program's answers.

#include <string>

class MExpression;

namespace testsupport {

// python3 with SymPy can be run here; probed once per test run.
bool sympyAvailable();

struct OracleVerdict
{
    int exitCode = -1;
    std::string wrongLines; // every line starting "WRONG"
    std::string last; // the summary line, "checked N wrong M ..."
};

// Runs python3 on script with the cases file, keeping its output in verdictPath; with echo, the
// lines that are neither WRONG nor the summary are printed as they come.
OracleVerdict runOracleScript(const std::string& script, const std::string& casesPath,
    const std::string& verdictPath, bool echo = false);

// Reverses the children of every sum and product: the same value, another tree.
void mirrorSumsAndProducts(MExpression& e);

} // namespace testsupport
