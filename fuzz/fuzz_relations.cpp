// Reads arbitrary bytes as the text of an equation, approximation, inequality and compound
// inequality, and as their stored records.  Texts that read are written out again in every form;
// records that load must store again and read back to the same bytes.
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/program/mlogfile.h"
#include "objects/mbinaryrelation.h"
#include "objects/mcompoundinequality.h"
#include "objects/minequality.h"
#include "objects/msolutionset.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Runs the writer on a storing archive over memory and returns the bytes. The inner scope destroys
// the archive before the buffer is read, so whatever it writes on destruction is in the result.
QByteArray store(const std::function<void(CArchive&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::Storing);
        write(ar);
    }
    return buffer.data();
}

// Takes the bytes by value because QBuffer needs a modifiable array that lives as long as it does.
// Returns false on an MException, after which the object being read may be half filled; other
// exceptions pass through and end the run.
bool load(QByteArray bytes, const std::function<void(CArchive&)>& read)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        read(ar);
    } catch (const MException&) {
        return false;
    }
    return true;
}

void work(const MBinaryRelation& r)
{
    (void)r.markup(MarkupFormat::Latex);
    (void)r.markup(MarkupFormat::AsciiMath);
    (void)r.hasMarkup(MarkupFormat::Latex);
    double v = 0;
    (void)r.largestNumber(v);
    (void)r.measure();
}

// A record that loads stores again and reads back to the same bytes.
template <class T, class Write, class Read>
void recordRoundTrip(const QByteArray& bytes, Write write, Read read)
{
    T loaded;
    // Bytes that the reader refuses are an ordinary outcome, so the run goes on with the next
    // type.
    if (!load(bytes, [&](CArchive& ar) { read(ar, loaded); }))
        return;
    // The first stored form is the reference, not the input, because the input may carry trailing
    // bytes that the reader never looks at.
    const QByteArray again = store([&](CArchive& ar) { write(ar, loaded); });
    T back;
    // These bytes come from the type's own writer, so here a refusal aborts.
    if (!load(again, [&](CArchive& ar) { read(ar, back); }))
        std::abort();
    if (store([&](CArchive& ar) { write(ar, back); }) != again)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must come before the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    programLog()->path = CString("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Passed as a bare pointer, the text ends at its first zero byte. The record checks further
    // down use all size bytes.
    const MEquation equation(text.c_str());
    (void)equation.toText();
    (void)equation.toBracketText();
    (void)equation.hash();
    work(equation);
    if (!equation.isIllegal()) {
        MSolutionSet roots;
        (void)equation.solve(roots);
        (void)roots.toText();
    }
    const MApproximation approximation(text.c_str());
    (void)approximation.toText();
    work(approximation);
    const MInequality inequality(text.c_str());
    (void)inequality.toText();
    (void)inequality.toBracketText();
    work(inequality);
    MInequality solved;
    (void)inequality.solve(solved);
    const MCompoundInequality compound {CString(text.c_str())};
    (void)compound.toText();
    (void)compound.markup(MarkupFormat::Latex);
    (void)compound.hash();
    (void)compound.measure();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    recordRoundTrip<MEquation>(bytes, writeEquation, readEquation);
    recordRoundTrip<MApproximation>(bytes, writeApproximation, readApproximation);
    recordRoundTrip<MInequality>(bytes, writeInequality, readInequality);
    // Serialize serves both directions and is not const, so the writer casts. The object behind
    // the reference is a plain local of recordRoundTrip, which makes the cast valid.
    recordRoundTrip<MCompoundInequality>(
        bytes,
        [](CArchive& ar, const MCompoundInequality& c) { const_cast<MCompoundInequality&>(c).Serialize(ar); },
        [](CArchive& ar, MCompoundInequality& c) { c.Serialize(ar); });
    return 0;
}
