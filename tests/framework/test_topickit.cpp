// The topic kit's storing: each field at the width its row gives, older versions, and rules that
// only the dialog keeps.  The records are built byte by byte here, little-endian as archives are.
#include "archivesupport.h"
#include "testsupport.h"

#include "framework/dialogs/mtopicoptions.h"
#include "framework/topic/mtopicgenerator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cstring>

namespace test_topickit {

struct Bytes
{
    QByteArray data;
    Bytes& i32(qint32 v)
    {
        for (int i = 0; i < 4; ++i)
            data.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& byte(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes& f64(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            data.append(char((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        data += b;
        return *this;
    }
};

// Every width, an array run of one-byte boxes, and a field that version 2 added.
struct WideSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 2;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_bShown = 1;
    qint32 m_bKinds[3] = {1, 0, 1};
    double m_scale = 2.5;
    CString m_label = CString("Area");
    qint32 m_nSize = 4;
    qint32 m_bLater = 1;
};

const topickit::FieldTable& WideSettings::fields()
{
    using namespace topickit;
    using S = WideSettings;
    static const FieldTable table({choice(KELBOR_FIELD(S, m_nQuestionType), 2),
        byteFlag(KELBOR_FIELD(S, m_bShown)), byteFlag(member(&S::m_bKinds, "m_bKinds", 0, 3)),
        value(KELBOR_FIELD(S, m_scale)), value(KELBOR_FIELD(S, m_label)),
        range(KELBOR_FIELD(S, m_nSize), 0, 9), flag(KELBOR_FIELD(S, m_bLater), 2)});
    return table;
}

class WideTopic : public MTopicGenerator<WideSettings, MTopicOptions<WideSettings>>
{
public:
    MQuestion* generateQuestion() override { return nullptr; }
};

// Two boxes the dialog keeps apart (ticking one clears the other), a record of version 0 that
// keeps what it lacks, and a version 1 whose format is renumbered.
struct RuleSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 2;
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    static constexpr bool keepsAbsentFields(qint32 version) { return version == 0; }

    qint32 m_bFirst = 0;
    qint32 m_bSecond = 0;
    qint32 m_nFormat = 0;
    qint32 m_bAdded = 0;

    void normaliseRules()
    {
        if (m_bFirst)
            m_bSecond = 0;
    }
    void upgradeFrom(qint32 version)
    {
        if (version == 1)
            m_nFormat = 3 - m_nFormat;
    }
};

const topickit::FieldTable& RuleSettings::fields()
{
    using namespace topickit;
    using S = RuleSettings;
    static const FieldTable table({flag(KELBOR_FIELD(S, m_bFirst)), flag(KELBOR_FIELD(S, m_bSecond)),
        choice(KELBOR_FIELD(S, m_nFormat), 4), flag(KELBOR_FIELD(S, m_bAdded), 2)});
    return table;
}

class RuleTopic : public MTopicGenerator<RuleSettings, MTopicOptions<RuleSettings>>
{
public:
    MQuestion* generateQuestion() override
    {
        seenFirst = m_bFirst;
        seenSecond = m_bSecond;
        return nullptr;
    }
    qint32 seenFirst = -1;
    qint32 seenSecond = -1;
};

// The bytes a fresh set of T stores before its topic part.
template <class T> QByteArray basePart(int topicBytes)
{
    T fresh;
    const QByteArray stored = testsupport::storeRecord(fresh);
    return stored.left(stored.size() - topicBytes);
}

QByteArray textBytes(const char* text)
{
    return testsupport::storeBytes([&](CArchive& ar) { ar << CString(text); });
}

TEST(TopicKit, EachFieldIsStoredAtItsWidth)
{
    // version, int32, one byte, three bytes, eight-byte double, the text, int32, int32.
    const QByteArray topic = Bytes()
                                 .i32(2)
                                 .i32(0)
                                 .byte(1)
                                 .byte(1)
                                 .byte(0)
                                 .byte(1)
                                 .f64(2.5)
                                 .raw(textBytes("Area"))
                                 .i32(4)
                                 .i32(1)
                                 .data;
    WideTopic fresh;
    const QByteArray stored = testsupport::storeRecord(fresh);
    EXPECT_EQ(testsupport::toHex(stored.right(topic.size())), testsupport::toHex(topic));
    EXPECT_EQ(WideSettings::fields().storedBytes(2), 4 + 1 + 3 + 8 + 0 + 4 + 4);
    EXPECT_EQ(WideSettings::fields().storedCount(2), 9);

    // A record of other values reads back into the members; a box byte above 1 is on.
    const QByteArray head = stored.left(stored.size() - topic.size());
    const QByteArray other = Bytes()
                                 .i32(2)
                                 .i32(1)
                                 .byte(0)
                                 .byte(0)
                                 .byte(200)
                                 .byte(0)
                                 .f64(-0.125)
                                 .raw(textBytes("Perimeter"))
                                 .i32(12)
                                 .i32(0)
                                 .data;
    WideTopic loaded;
    ASSERT_EQ(testsupport::loadRecord(loaded, head + other), 0);
    EXPECT_EQ(loaded.m_nQuestionType, 1);
    EXPECT_EQ(loaded.m_bShown, 0);
    EXPECT_EQ(loaded.m_bKinds[1], 1);
    EXPECT_EQ(loaded.m_scale, -0.125);
    EXPECT_EQ(loaded.m_label, CString("Perimeter"));
    EXPECT_EQ(loaded.m_nSize, 9); // clamped
    EXPECT_EQ(loaded.m_bLater, 0);
}

TEST(TopicKit, OlderVersionsLeaveOutTheLaterFields)
{
    const QByteArray head
        = basePart<WideTopic>(WideSettings::fields().storedBytes(2) + 4 + int(textBytes("Area").size()));
    // Version 1 lacks the last field: it takes its fallback (0), the double and text are read.
    const QByteArray v1
        = Bytes().i32(1).i32(0).byte(1).byte(0).byte(0).byte(0).f64(7).raw(textBytes("x")).i32(3).data;
    WideTopic loaded;
    ASSERT_EQ(testsupport::loadRecord(loaded, head + v1), 0);
    EXPECT_EQ(loaded.m_bLater, 0);
    EXPECT_EQ(loaded.m_scale, 7.0);
    EXPECT_EQ(loaded.m_label, CString("x"));
}

TEST(TopicKit, VersionZeroKeepsWhatItLacksAndIsNotRenumbered)
{
    const struct
    {
        qint32 version;
        qint32 format;
        qint32 added;
    } rows[] = {
        {0, 1, 1}, // as read, the missing field as the set had it
        {1, 2, 0}, // renumbered, the missing field at its fallback
        {-4, 2, 0}, // a damaged number is read as the first
    };
    const QByteArray head = basePart<RuleTopic>(4 * 5);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        RuleTopic loaded;
        loaded.m_bAdded = 1;
        ASSERT_EQ(
            testsupport::loadRecord(loaded, head + Bytes().i32(row.version).i32(0).i32(0).i32(1).data), 0);
        EXPECT_EQ(loaded.m_nFormat, row.format);
        EXPECT_EQ(loaded.m_bAdded, row.added);
    }
}

TEST(TopicKit, DialogRulesApplyToEachQuestionNotToTheFile)
{
    const QByteArray head = basePart<RuleTopic>(4 * 5);
    const QByteArray both = head + Bytes().i32(2).i32(1).i32(1).i32(0).i32(0).data;
    RuleTopic loaded;
    ASSERT_EQ(testsupport::loadRecord(loaded, both), 0);
    EXPECT_EQ(loaded.m_bSecond, 1);
    EXPECT_EQ(testsupport::storeRecord(loaded), both);

    // The question sees the dialog's combination; the set keeps the file's.
    delete loaded.generateOne();
    EXPECT_EQ(loaded.seenFirst, 1);
    EXPECT_EQ(loaded.seenSecond, 0);
    EXPECT_EQ(loaded.m_bSecond, 1);
    EXPECT_EQ(testsupport::storeRecord(loaded), both);

    // Choices taken from the dialog follow its rules.
    loaded.normaliseSettings();
    EXPECT_EQ(loaded.m_bSecond, 0);
}

// Fields whose rows name the control that edits them, one of each kind of control, and one the
// dialog moves by hand.
struct BoundSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static const topickit::FieldTable& fields();

    qint32 m_nSize = 3;
    qint32 m_nKind = 1;
    qint32 m_nCount = 5;
    qint32 m_nFormat = 2;
    qint32 m_bShown = 1;
    qint32 m_nByHand = 7;
};

const topickit::FieldTable& BoundSettings::fields()
{
    using namespace topickit;
    using S = BoundSettings;
    static const FieldTable table({range(KELBOR_FIELD(S, m_nSize), 0, 9).to("numRange"),
        choice(KELBOR_FIELD(S, m_nKind), 3).to("comboKind"),
        range(KELBOR_FIELD(S, m_nCount), 1, 20).to("spinCount"),
        choice(KELBOR_FIELD(S, m_nFormat), 3).to("IDC_FIRST"),
        flag(KELBOR_FIELD(S, m_bShown)).to("checkShown"), range(KELBOR_FIELD(S, m_nByHand), 0, 9)});
    return table;
}

class BoundOptions : public MTopicOptions<BoundSettings>
{
public:
    BoundOptions()
        : MTopicOptions(nullptr)
    {
        slider = named(new QSlider(this), "numRange");
        slider->setRange(0, 9);
        combo = named(new QComboBox(this), "comboKind");
        combo->addItems({"a", "b", "c"});
        spin = named(new QSpinBox(this), "spinCount");
        spin->setRange(1, 20);
        for (int i = 0; i < 3; ++i) {
            radios[i] = named(new QRadioButton(this), i == 0 ? "IDC_FIRST" : "IDC_OTHER");
            group.addButton(radios[i]);
        }
        check = named(new QCheckBox(this), "checkShown");
    }
    template <class W> static W* named(W* w, const char* name)
    {
        w->setObjectName(QLatin1String(name));
        return w;
    }

    QSlider* slider;
    QComboBox* combo;
    QSpinBox* spin;
    QRadioButton* radios[3];
    QCheckBox* check;
    QButtonGroup group;
};

TEST(TopicKit, ABoundFieldMovesBetweenItsControlAndTheSettings)
{
    BoundOptions dialog;
    dialog.syncData(false);
    EXPECT_EQ(dialog.slider->value(), 3);
    EXPECT_EQ(dialog.combo->currentIndex(), 1);
    EXPECT_EQ(dialog.spin->value(), 5);
    EXPECT_TRUE(dialog.radios[2]->isChecked());
    EXPECT_TRUE(dialog.check->isChecked());

    dialog.slider->setValue(8);
    dialog.combo->setCurrentIndex(2);
    dialog.spin->setValue(17);
    dialog.radios[0]->setChecked(true);
    dialog.check->setChecked(false);
    dialog.syncData(true);
    EXPECT_EQ(dialog.m_nSize, 8);
    EXPECT_EQ(dialog.m_nKind, 2);
    EXPECT_EQ(dialog.m_nCount, 17);
    EXPECT_EQ(dialog.m_nFormat, 0);
    EXPECT_EQ(dialog.m_bShown, 0);
    // A row without a control is left to the dialog's own exchange.
    EXPECT_EQ(dialog.m_nByHand, 7);
}

} // namespace test_topickit
