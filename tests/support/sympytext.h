#pragma once
// Writes a tree in the syntax SymPy reads, for answer checks and readable expectations.

#include "expression/mexpression.h"

#include <string>

std::string sympyText(const MExpression& e);
