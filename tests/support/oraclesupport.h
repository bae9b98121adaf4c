#pragma once
// Shared pieces of the tests that let an outside algebra system judge the program's answers.

class MExpression;

namespace testsupport {

// python3 with SymPy can be run here; probed once per test run.
bool sympyAvailable();

// Reverses the children of every sum and product: the same value, another tree.
void mirrorSumsAndProducts(MExpression& e);

} // namespace testsupport
