#pragma once
// Conics for the tests, made the way documents make them: a stored record loaded into a new object.
#include "graphs/mconicsection.h"

#include "archivesupport.h"
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "notation/mlineartext.h"
#include "objects/mbinaryrelation.h"
#include "objects/morderedpair.h"

#include <array>
#include <memory>
#include <string>

namespace conictest {

// The record of a conic: int32 schema, the coefficients (A, B, C, D, E and, for schema 2, F) as
// expressions read from linear text, then the subclass's int32.
inline QByteArray conicRecord(
    const std::array<const char*, 6>& coefficients, qint32 schema = 2, qint32 own = 1)
{
    return testsupport::storeBytes([&](CArchive& ar) {
        ar.writeInt32(schema);
        for (int i = 0; i < (schema >= 2 ? 6 : 5); ++i)
            writeExpression(ar, MExpression(coefficients[size_t(i)]));
        ar.writeInt32(own);
    });
}

// A conic of class T loaded from A, B, C, D, E (F = 0).
template <class T>
std::unique_ptr<T> loaded(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    auto conic = std::make_unique<T>();
    testsupport::loadRecord(*conic, conicRecord({a, b, c, d, e, "0"}));
    return conic;
}

inline std::string text(const MExpression& e)
{
    return toLinearText(e).toQString().toStdString();
}

inline std::string text(const MEquation& e)
{
    return e.toText().toQString().toStdString();
}

inline std::string text(const MOrderedPair& p)
{
    return p.toLinearText().toQString().toStdString();
}

} // namespace conictest
