#pragma once
// What every attached kind (matrix, summation, evaluation, integral, vector variable, 2-D and 3-D
// vector) promises through MAttachedObject, checked once for all of them: the registry, copies,
// equality and hash, the record (round trip, newer versions and cut records refused, the object
// kept), the text that reads back, the node that carries the object, and the layout.
//
// A kind's test file names its samples and instantiates the suite:
//     template <> struct testsupport::AttachedSamples<MSummation> : testsupport::AttachedSampleDefaults
//     {
//         static std::vector<MSummation> make() { return {...}; }
//     };
//     namespace testsupport {
//     INSTANTIATE_TYPED_TEST_SUITE_P(Summation, AttachedContract, MSummation);
//     }
// (several kinds at once go through a ::testing::Types alias: the macro splits at commas).
// The samples are valid and pairwise unequal, and at least two; they are laid out too, so they
// should include tall and nested parts.  A kind whose record ends in a text says how many bytes
// that text takes at the end (textTail): the archive reads a cut text as far as it goes, so cuts
// there load a shorter text instead of raising.
#include "expression/mattachedobject.h"
#include "expression/mexpression.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"
#include "foundation/objects/mexception.h"

#include "archivesupport.h"
#include "layoutcheck.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

template <class T> struct AttachedSamples;

struct AttachedSampleDefaults
{
    // The kind has a text reader in the registry (the component vectors are made from arguments only).
    static constexpr bool kReadsText = true;
    template <class T> static int textTail(const T&) { return 0; }
    // Layout units the ink may rise above the box (a slanted sign).
    static int inkTopSlack(const MBoxSize&) { return 0; }
};

inline std::string textOf(const MAttachedObject& object)
{
    const CString text = object.linearText();
    return std::string(text.constData(), size_t(text.length()));
}

// Some registered kind other than kind.
inline int otherAttachedKind(int kind)
{
    return kind == MExpression::Matrix ? MExpression::Summation : MExpression::Matrix;
}

template <class T> class AttachedContract : public ::testing::Test
{
protected:
    static std::vector<T> samples()
    {
        std::vector<T> all = AttachedSamples<T>::make();
        EXPECT_GE(all.size(), 2u) << "the contract needs two samples or more";
        return all;
    }
};

TYPED_TEST_SUITE_P(AttachedContract);

TYPED_TEST_P(AttachedContract, KindIsRegisteredAndMakesTheEmptyObject)
{
    const int kind = TypeParam::kKind;
    EXPECT_EQ(TypeParam().attachedKind(), kind);
    ASSERT_TRUE(MAttachedObject::isRegistered(kind));
    const std::unique_ptr<MAttachedObject> made = MAttachedObject::make(kind);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->attachedKind(), kind);
    EXPECT_EQ(textOf(*made), textOf(TypeParam()));
    for (const TypeParam& s : this->samples()) {
        SCOPED_TRACE(textOf(s));
        EXPECT_EQ(s.attachedKind(), kind);
        EXPECT_TRUE(s.isValid());
    }
}

TYPED_TEST_P(AttachedContract, CopiesClonesAndAssignmentsAreEqualAndHashAlike)
{
    const std::vector<TypeParam> all = this->samples();
    for (size_t i = 0; i < all.size(); ++i) {
        const TypeParam& s = all[i];
        SCOPED_TRACE(textOf(s));
        const TypeParam copy(s);
        EXPECT_TRUE(copy.equals(s));
        EXPECT_EQ(copy.hash(), s.hash());
        EXPECT_EQ(textOf(copy), textOf(s));
        const std::unique_ptr<MAttachedObject> clone = s.clone();
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->attachedKind(), s.attachedKind());
        EXPECT_TRUE(clone->equals(s));
        EXPECT_EQ(clone->hash(), s.hash());
        // Assigned over another sample, through the class and through the interface.
        TypeParam assigned = all[(i + 1) % all.size()];
        assigned = s;
        EXPECT_TRUE(assigned.equals(s));
        TypeParam viaInterface = all[(i + 1) % all.size()];
        static_cast<MAttachedObject&>(viaInterface).assign(s);
        EXPECT_TRUE(viaInterface.equals(s));
        EXPECT_EQ(textOf(viaInterface), textOf(s));
    }
}

TYPED_TEST_P(AttachedContract, EqualityTellsTheSamplesApart)
{
    const std::vector<TypeParam> all = this->samples();
    const std::unique_ptr<MAttachedObject> other = MAttachedObject::make(otherAttachedKind(TypeParam::kKind));
    ASSERT_TRUE(other);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(textOf(all[i]));
        EXPECT_FALSE(all[i].equals(*other));
        for (size_t j = 0; j < all.size(); ++j) {
            EXPECT_EQ(all[i].equals(all[j]), i == j) << textOf(all[j]);
            EXPECT_EQ(all[i] == all[j], i == j) << textOf(all[j]);
        }
    }
}

TYPED_TEST_P(AttachedContract, RecordRoundTripsWhole)
{
    const std::vector<TypeParam> all = this->samples();
    for (size_t i = 0; i < all.size(); ++i) {
        const TypeParam& s = all[i];
        SCOPED_TRACE(textOf(s));
        const QByteArray bytes = storeRecord(s);
        ASSERT_GE(bytes.size(), 4);
        // Loaded over another sample: nothing of that one stays.
        TypeParam loaded = all[(i + 1) % all.size()];
        EXPECT_EQ(loadRecord(loaded, bytes), 0) << "bytes left unread";
        // Before comparing: an expression item keeps the simplified copy it compares by, and
        // stores it.
        EXPECT_EQ(storeRecord(loaded), bytes);
        EXPECT_TRUE(loaded.equals(s));
        EXPECT_EQ(loaded.hash(), s.hash());
        EXPECT_EQ(textOf(loaded), textOf(s));
    }
}

TYPED_TEST_P(AttachedContract, NewerRecordIsRefusedAndKeepsTheObject)
{
    const std::vector<TypeParam> all = this->samples();
    // The record starts with its version.
    QByteArray newer = storeRecord(all[0]);
    qToLittleEndian(qFromLittleEndian<qint32>(newer.constData()) + 1, newer.data());
    TypeParam target = all[1];
    EXPECT_THROW(loadRecord(target, newer), MLoadingFutureVersionException);
    EXPECT_TRUE(target.equals(all[1]));
    EXPECT_EQ(textOf(target), textOf(all[1]));
}

TYPED_TEST_P(AttachedContract, EveryCutRecordRaisesAndKeepsTheObject)
{
    const std::vector<TypeParam> all = this->samples();
    for (const TypeParam& s : all) {
        SCOPED_TRACE(textOf(s));
        const QByteArray bytes = storeRecord(s);
        const TypeParam& kept = s.equals(all[0]) ? all[1] : all[0];
        for (int cut = 0; cut < bytes.size() - AttachedSamples<TypeParam>::textTail(s); ++cut) {
            TypeParam target = kept;
            EXPECT_THROW(loadRecord(target, bytes.left(cut)), MArchiveException) << "cut at " << cut;
            EXPECT_EQ(textOf(target), textOf(kept)) << "cut at " << cut;
        }
    }
}

TYPED_TEST_P(AttachedContract, BracketTextReadsBackAsAnEqualNode)
{
    for (const TypeParam& s : this->samples()) {
        SCOPED_TRACE(textOf(s));
        const CString bracket = s.bracketText();
        const MExpression back(bracket.constData());
        ASSERT_EQ(back.kind(), TypeParam::kKind) << bracket.constData();
        ASSERT_NE(back.attachedObject(), nullptr);
        EXPECT_TRUE(back.attachedObject()->equals(s)) << bracket.constData();
    }
}

// Through the kind's text reader; a kind without one (made from function arguments only) reads
// no text at all.
TYPED_TEST_P(AttachedContract, LinearTextReadsBackThroughTheRegistry)
{
    for (const TypeParam& s : this->samples()) {
        SCOPED_TRACE(textOf(s));
        const std::unique_ptr<MAttachedObject> back
            = MAttachedObject::readText(TypeParam::kKind, s.linearText());
        if (!AttachedSamples<TypeParam>::kReadsText) {
            EXPECT_FALSE(back);
            continue;
        }
        ASSERT_TRUE(back);
        EXPECT_EQ(back->attachedKind(), TypeParam::kKind);
        EXPECT_TRUE(back->equals(s)) << textOf(*back);
        EXPECT_EQ(textOf(*back), textOf(s));
    }
}

TYPED_TEST_P(AttachedContract, NodeCarriesTheObjectThroughItsRecord)
{
    for (const TypeParam& s : this->samples()) {
        SCOPED_TRACE(textOf(s));
        const MExpression node(s.clone());
        ASSERT_EQ(node.kind(), TypeParam::kKind);
        ASSERT_NE(node.attachedObject(), nullptr);
        EXPECT_TRUE(node.attachedObject()->equals(s));
        const MExpression copy(node);
        ASSERT_NE(copy.attachedObject(), nullptr);
        EXPECT_NE(copy.attachedObject(), node.attachedObject());
        EXPECT_TRUE(copy.attachedObject()->equals(s));
        MExpression loaded;
        EXPECT_EQ(loadValue(loaded, storeValue(node, writeExpression), readExpression), 0);
        ASSERT_EQ(loaded.kind(), TypeParam::kKind);
        ASSERT_NE(loaded.attachedObject(), nullptr);
        EXPECT_TRUE(loaded.attachedObject()->equals(s));
        EXPECT_EQ(loaded.attachedObject()->hash(), s.hash());
    }
}

// Every attached class is a stored class as well: made by its name through the class registry, and
// written as an object (its class record, then its own record) that reads back equal.
TYPED_TEST_P(AttachedContract, StoredClassIsMadeByItsName)
{
    const CRuntimeClass* record = TypeParam::staticRuntimeClass();
    ASSERT_EQ(findRuntimeClass(record->name()), record);
    const std::unique_ptr<CObject> made(createObjectByName(record->name()));
    const auto* empty = dynamic_cast<const TypeParam*>(made.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(textOf(*empty), textOf(TypeParam()));
    for (const TypeParam& s : this->samples()) {
        SCOPED_TRACE(textOf(s));
        const std::unique_ptr<CObject> back = loadObject(storeObject(&s));
        const auto* loaded = dynamic_cast<const TypeParam*>(back.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->equals(s));
    }
}

TYPED_TEST_P(AttachedContract, MeasuredBoxIsPaintedBoxAndHoldsTheInk)
{
    QFont small = baseFont();
    small.setPixelSize(160);
    for (const TypeParam& s : this->samples()) {
        for (const QFont& font : {baseFont(), small}) {
            SCOPED_TRACE(textOf(s));
            Ink ink;
            const MBoxSize box = checkLayout(s, font, &ink);
            expectInkInsideBox(ink, box, imageDpi(), AttachedSamples<TypeParam>::inkTopSlack(box));
            // Red is the colour of the notice that an object is not valid.
            EXPECT_EQ(ink.redPixels, 0);
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(AttachedContract, KindIsRegisteredAndMakesTheEmptyObject,
    CopiesClonesAndAssignmentsAreEqualAndHashAlike, EqualityTellsTheSamplesApart, RecordRoundTripsWhole,
    NewerRecordIsRefusedAndKeepsTheObject, EveryCutRecordRaisesAndKeepsTheObject,
    BracketTextReadsBackAsAnEqualNode, LinearTextReadsBackThroughTheRegistry,
    NodeCarriesTheObjectThroughItsRecord, StoredClassIsMadeByItsName, MeasuredBoxIsPaintedBoxAndHoldsTheInk);

} // namespace testsupport
