// Parses arbitrary bytes as term text and, when they parse, writes the term as text and markup,
// before and after normalising it.
#include "foundation/program/mlogfile.h"
#include "values/mterm.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void writeForms(const MTerm& term)
{
    (void)term.text();
    for (const MarkupFormat format : {MarkupFormat::Latex, MarkupFormat::AsciiMath})
        if (term.hasMarkup(format)) {
            (void)term.markup(format);
            (void)term.writeMarkup(format, true, true);
        }
}

} // namespace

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
    // The parser reads up to the first NUL, like the callers that hand it stored text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    MTerm term;
    if (!parseTerm(term, text.c_str()))
        return 0;
    writeForms(term);
    MTerm copy(term);
    copy.normalize();
    writeForms(copy);
    (void)(copy == term);
    return 0;
}
