#pragma once
// Exact values the expanded form uses: roots with perfect powers taken out, trigonometric
// functions at multiples of 30 and 45 degrees.

class MExpression;

// node is a root whose children are in normal form. Writes outside · root(index, inside) into out
// and returns true when something came out; absolute values guard odd powers out of even roots.
bool extractRootFactors(const MExpression& node, bool absoluteValues, MExpression& out);
// node is a sine ... cotangent whose argument is in normal form, read in the node's angle unit.
// False when the angle is not one of the table's; an undefined value (tan 90°) gives the illegal node.
bool exactTrigValue(const MExpression& node, MExpression& out);
