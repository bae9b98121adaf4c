#pragma once
// The expression side of variable subscripts: a subscript of the expression kind holds a tree.

class MExpression;
class MMathObject;

// A new subscript object of the expression kind holding a copy of e (owned by the caller).
MMathObject* makeSubscriptObject(const MExpression& e);
