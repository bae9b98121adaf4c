#include "oraclesupport.h"

#include "expression/mexpression.h"

#include <cstdlib>
#include <vector>

namespace testsupport {

bool sympyAvailable()
{
    static const bool available = std::system("python3 -c 'import sympy' >/dev/null 2>&1") == 0;
    return available;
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
