#pragma once
// An expanded a + b x with whole coprime a and b is its own factored form: no number comes out of
// it and a first-degree polynomial has no other factor, so the factoring search can be skipped.

class MExpression;

// Two normalised term leaves, whole a and b nonzero and coprime, x one letter without subscript
// that is neither e nor pi.
bool isCoprimeLinear(const MExpression& e);
