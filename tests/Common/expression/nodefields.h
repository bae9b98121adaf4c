#pragma once
// Every field a copy of a tree carries, node for node, as text: two trees write the same text only
// when they are alike in kinds, states, quotient styles, display options, angle units and terms.

#include "expression/mexpression.h"

#include <cstdio>
#include <string>

namespace nodefields {

inline void describe(const MExpression& e, std::string& out)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "[%d %d %d %d %d %d %d", e.kind(), e.normalFormState(), e.quotientStyle(),
        e.displayOption2(), e.displayOption3(), e.displayOption4(), e.angleUnit());
    out += buf;
    if (e.kind() == MExpression::TermLeaf) {
        const MTerm& t = e.term();
        const MNumber& c = t.coefficientRef();
        std::snprintf(buf, sizeof buf, " %d %d %d %d/%d %.17g %s", t.normalFormFlag(), c.kind(),
            c.isImaginary(), c.numerator(), c.denominator(), c.value(), t.text().constData());
        out += buf;
        for (int i = 0; i < t.variables().count(); ++i) {
            const MVariableEntry& v = t.variables().entryAt(i);
            std::snprintf(buf, sizeof buf, " %c^%d", v.symbol(), v.exponent());
            out += buf;
        }
    }
    for (int i = 0; i < e.childCount(); ++i)
        describe(*e.child(i), out);
    out += "]";
}

inline std::string described(const MExpression& e)
{
    std::string out;
    describe(e, out);
    return out;
}

} // namespace nodefields
