#pragma once
// Shared checks of the summation, integral and evaluation tests: layout on a real image (from
// layoutcheck.h) and the stored records.
#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/objects/mexception.h"
#include "foundation/painting/mfonts.h"
#include "notation/mbrackettext.h"

#include "archivesupport.h"
#include "layoutcheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace calculustest {

inline MExpression e(const char* text)
{
    return MExpression(text);
}

// The bracket text of what text reads as.
inline CString bracketOf(const char* text)
{
    CString out;
    MExpression e(text);
    toBracketText(e, out, false);
    return out;
}

using testsupport::checkLayout;
using testsupport::expectInkInsideBox;
using testsupport::imageDpi;
using testsupport::Ink;

using testsupport::storeRecord;

// Loads the bytes into a fresh object; the whole record must be read.
template <class T> T load(const QByteArray& bytes)
{
    T loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0) << "bytes left unread";
    return loaded;
}

// 32-bit little-endian, as the archive writes it.
inline QByteArray int32Bytes(std::initializer_list<qint32> values)
{
    QByteArray out;
    for (qint32 v : values)
        for (int i = 0; i < 4; ++i)
            out.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return out;
}

} // namespace calculustest
