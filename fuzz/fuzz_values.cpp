// Loads one exact value (number, variable list or term record) from arbitrary bytes, then writes
// it as text and markup, works on a copy and stores it again.  Damaged records that the loaders
// accept still reach every writer this way.  The first byte picks the loader.
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/program/mlogfile.h"
#include "values/mnumber.h"
#include "values/mterm.h"
#include "values/mvariablelist.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

template <typename Value> void writeForms(const Value& value)
{
    (void)value.text();
    for (const MarkupFormat format : {MarkupFormat::Latex, MarkupFormat::AsciiMath})
        if (value.hasMarkup(format))
            (void)value.markup(format);
}

// The number writers take flags the other values do not.
void writeNumberForms(const MNumber& number)
{
    writeForms(number);
    for (const MarkupFormat format : {MarkupFormat::Latex, MarkupFormat::AsciiMath})
        if (number.hasMarkup(format))
            for (int flags = 0; flags < 4; ++flags)
                (void)number.writeMarkup(format, flags & 1, flags & 2);
}

void writeTermForms(const MTerm& term)
{
    writeForms(term);
    for (const MarkupFormat format : {MarkupFormat::Latex, MarkupFormat::AsciiMath})
        if (term.hasMarkup(format))
            (void)term.writeMarkup(format, true, true);
}

// What was accepted must store, and the stored bytes must load again.
template <typename Value, typename Write, typename Read>
void storeAndReload(const Value& value, Write write, Read read)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CArchive ar(&buffer, CArchive::Storing);
        write(ar, value);
        ar.detachDevice();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    Value back;
    try {
        read(ar, back);
    } catch (const MException&) {
        std::abort();
    }
    ar.detachDevice();
}

void driveNumber(CArchive& ar)
{
    MNumber number;
    readNumber(ar, number);
    writeNumberForms(number);
    MNumber copy(number);
    copy.normalize();
    copy.reduce();
    writeNumberForms(copy);
    if (copy.negate())
        writeNumberForms(copy);
    (void)number.hash();
    (void)number.digitCount();
    (void)number.decimalPlaces();
    storeAndReload(number, writeNumber, readNumber);
}

void driveList(CArchive& ar)
{
    MVariableList list;
    readVariableList(ar, list);
    writeForms(list);
    MVariableList copy(list);
    copy.normalize();
    writeForms(copy);
    (void)(copy == list);
    storeAndReload(list, writeVariableList, readVariableList);
}

void driveTerm(CArchive& ar)
{
    MTerm term;
    readTerm(ar, term);
    writeTermForms(term);
    MTerm copy(term);
    copy.normalize();
    writeTermForms(copy);
    (void)(copy == term);
    (void)term.hash();
    storeAndReload(term, writeTerm, readTerm);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    // Refused versions are logged as warnings; keep them out of the working folder.
    programLog()->path = CString("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    try {
        switch (data[0] % 3) {
        case 0:
            driveNumber(ar);
            break;
        case 1:
            driveList(ar);
            break;
        default:
            driveTerm(ar);
            break;
        }
    } catch (const MException&) {
    }
    ar.detachDevice();
    return 0;
}
