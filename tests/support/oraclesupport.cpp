#include "oraclesupport.h"

#include "expression/mexpression.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace testsupport {

bool sympyAvailable()
{
    static const bool available = std::system("python3 -c 'import sympy' >/dev/null 2>&1") == 0;
    return available;
}

OracleVerdict runOracleScript(
    const std::string& script, const std::string& casesPath, const std::string& verdictPath, bool echo)
{
    OracleVerdict verdict;
    const std::string command = "python3 '" + script + "' '" + casesPath + "' > '" + verdictPath + "'";
    verdict.exitCode = std::system(command.c_str());
    std::ifstream in(verdictPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("WRONG", 0) == 0)
            verdict.wrongLines += line + '\n';
        else if (echo)
            std::printf("%s\n", line.c_str());
        verdict.last = line;
    }
    return verdict;
}

void mirrorSumsAndProducts(MExpression& e)
{
    for (int i = 0; i < e.childCount(); ++i)
        mirrorSumsAndProducts(*e.child(i));
    if (e.kind() == MExpression::Sum || e.kind() == MExpression::Product) {
        std::vector<MExpression*> kids;
        while (e.childCount() > 0)
            kids.push_back(e.takeChild(e.childCount() - 1));
        for (MExpression* k : kids)
            e.appendChild(k);
        e.markRaw();
    }
}

} // namespace testsupport
