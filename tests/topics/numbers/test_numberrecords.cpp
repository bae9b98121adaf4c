// Stored records of the number topics built byte by byte: version-0 records of the rational topics,
// and combinations only their dialogs exclude, which a file keeps.
#include "topicgoldens.h"

#include "topics/numbers/maddrationalgenerator.h"
#include "topics/numbers/mdividerationalgenerator.h"
#include "topics/numbers/mmultiplyrationalgenerator.h"

namespace test_numberrecords {

QByteArray le(const std::vector<qint32>& values)
{
    QByteArray out;
    for (qint32 v : values)
        for (int i = 0; i < 4; ++i)
            out.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return out;
}

// The fresh set's record up to its version number, then version and fields as given.
QByteArray olderRecord(const MGenerator& fresh, qint32 version, const std::vector<qint32>& fields)
{
    const QByteArray stored = testsupport::storeRecord(fresh);
    const int tail = 4 + fresh.fieldTable()->storedBytes(0x7fffffff);
    return stored.left(stored.size() - tail) + le({version}) + le(fields);
}

template <class Set>
void checkOlder(qint32 version, const std::vector<qint32>& read, const std::vector<qint32>& kept,
    const std::vector<qint32>& restored)
{
    Set fresh;
    Set loaded;
    // What the set had before the record was read: a version that lacks the last fields keeps these.
    loaded.m_bOnlyPositive = kept[0];
    if constexpr (std::is_same<Set, MAddRationalGenerator>::value)
        loaded.m_bLikeDenominators = kept[1];
    ASSERT_EQ(testsupport::loadRecord(loaded, olderRecord(fresh, version, read)), 0);
    const QByteArray stored = testsupport::storeRecord(loaded);
    EXPECT_EQ(testsupport::toHex(stored.right(int(restored.size()) * 4)), testsupport::toHex(le(restored)));
}

TEST(NumberRecords, VersionZeroOfTheRationalTopicsKeepsItsNumberFormat)
{
    // Format 2 is fractions today and was decimals in version 1's order.
    {
        SCOPED_TRACE("adding, version 0");
        checkOlder<MAddRationalGenerator>(
            0, {0, 3, 2, 0, 1, 0, 1, 0}, {1, 1}, {2, 0, 3, 2, 0, 1, 0, 1, 0, 1, 1});
    }
    {
        SCOPED_TRACE("adding, version 1");
        checkOlder<MAddRationalGenerator>(
            1, {0, 3, 2, 0, 1, 0, 1, 0}, {1, 1}, {2, 0, 3, 1, 0, 1, 0, 1, 0, 0, 0});
    }
    {
        SCOPED_TRACE("multiplying, version 0");
        checkOlder<MMultiplyRationalGenerator>(0, {0, 3, 2, 1, 0, 0, 1}, {1}, {2, 0, 3, 2, 1, 0, 0, 1, 1});
    }
    {
        SCOPED_TRACE("multiplying, version 1");
        checkOlder<MMultiplyRationalGenerator>(1, {0, 3, 2, 1, 0, 0, 1}, {1}, {2, 0, 3, 1, 1, 0, 0, 1, 0});
    }
    {
        SCOPED_TRACE("dividing, version 0");
        checkOlder<MDivideRationalGenerator>(0, {0, 3, 4, 0, 1, 0}, {1}, {2, 0, 3, 4, 0, 1, 0, 1});
    }
    {
        SCOPED_TRACE("dividing, version 1");
        checkOlder<MDivideRationalGenerator>(1, {0, 3, 1, 0, 1, 0}, {1}, {2, 0, 3, 4, 0, 1, 0, 0});
    }
}

TEST(NumberRecords, CombinationsOnlyTheDialogExcludesLoadAsStored)
{
    topicgoldens::checkCombinationsKept({
        // Additions only, with both sign boxes: no question can avoid all positives.
        {"MAddRationalGenerator", "only positives and avoid all positives", {0, 1, 0, 0, 1, 0, 1, 0, 1, 0}},
        {"MMultiplyRationalGenerator", "only positives and avoid all positives", {0, 3, 0, 0, 1, 0, 0, 1}},
        {"MDivideRationalGenerator", "only positives and avoid all positives", {0, 3, 0, 1, 1, 0, 1}},
        {"MWritingWholeNumbersGenerator", "tenths on top, ones below", {0, 5, 5, 0, 1, 0, 0}},
        {"MFactoringGenerator", "all factors of a monomial", {0, 1, 0, 0, 4, 0}},
    });
}

} // namespace test_numberrecords
