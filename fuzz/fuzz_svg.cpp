// Reads arbitrary bytes as a question picture's SVG and runs the whole clean-up on what it accepts.
// A refusal must say why and write nothing; what is written must read back as a document the
// clean-up accepts again.
#include "foundation/program/mlogfile.h"
#include "online/svg/msvgsimplifier.h"

#include <QCoreApplication>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString(QDir::temp().filePath(QStringLiteral("kelbor-fuzz-svg.log")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    MSvgSimplifier svg(bytes);
    if (!svg.isValid()) {
        if (svg.errorString().isEmpty() || !svg.toByteArray(-1).isEmpty())
            std::abort();
        return 0;
    }
    svg.prepare();
    svg.simplify();
    svg.setSize(MIntPoint(100, 50));
    svg.setViewBox(MIntRect(0, 0, 99, 49));
    const QByteArray written = svg.toByteArray(-1);
    if (written.isEmpty())
        std::abort();
    MSvgSimplifier again(written);
    if (!again.isValid())
        std::abort();
    again.prepare();
    again.simplify();
    if (again.toByteArray(-1).isEmpty())
        std::abort();
    return 0;
}
