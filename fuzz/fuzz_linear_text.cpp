// Reads arbitrary bytes as linear text and, when they read, writes the tree back as linear and bracket
// text, reads those again and evaluates everything.
#include "expression/mexpression.h"
#include "foundation/program/mlogfile.h"
#include "notation/mbrackettext.h"
#include "notation/mlineartext.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes text up to the first NUL, like its callers.
    const std::string text(reinterpret_cast<const char*>(data), size);
    MExpression e(text.c_str());
    double v = 0.0;
    (void)e.evaluate(v, 'x', 0.5);
    CString raw;
    writeLinearText(e, raw);
    const MExpression again(toLinearText(e).constData());
    (void)again.evaluate(v);
    CString bracket;
    MExpression copy(e);
    toBracketText(copy, bracket, true, 0);
    const MExpression fromBracket(bracket.constData());
    (void)fromBracket.isValid();
    std::vector<double> values;
    CString error;
    (void)parseAndApproximateList(CString(text.c_str()), values, error, 90);
    return 0;
}
