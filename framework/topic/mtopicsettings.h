#pragma once
// A topic's settings are one plain struct, a base of both the topic's question set and its options
// dialog, so each member is declared once and the two copy it by assignment.  Most members are
// qint32; a double or a CString member is stored as such.  The struct's field table gives the
// stored order, the stored width of each field (a qint32 member as four bytes or as a one-byte
// bool), the version each field first appeared in and the values a dialog can make; a number read
// from a file outside them is brought back in range.
//
//     struct MGCFSettings : MTopicSettings {
//         qint32 m_nNumberSize = 3;
//         qint32 m_bThree = 0;
//         static constexpr qint32 kVersion = 1;
//         static const topickit::FieldTable& fields();
//     };
//     const topickit::FieldTable& MGCFSettings::fields()
//     {
//         using namespace topickit;
//         static const FieldTable table({range(KELBOR_FIELD(MGCFSettings, m_nNumberSize), 0, 9),
//             flag(KELBOR_FIELD(MGCFSettings, m_bThree))});
//         return table;
//     }
#include "foundation/text/cstring.h"

#include <QtGlobal>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace topickit {

// What a value outside a field's range becomes.
enum class Rule : qint8 {
    Flag, // any nonzero value is 1
    Clamp, // the nearer end of low..high
    Fallback, // the fallback value
};

// How a field is stored: its width in the record and the member type it is read into.
enum class Width : qint8 {
    Int32, // a qint32 member, four bytes
    Bool, // a qint32 member, one byte (0 or 1)
    Double, // a double member, eight bytes
    String, // a CString member, as the archive stores text
};

// Where a member sits in its settings struct: a byte offset, so that array elements and scalar
// members are reached alike; width is the member's own type until a field row says otherwise.
struct Member
{
    const char* name = nullptr;
    std::ptrdiff_t offset = 0;
    int count = 1;
    Width width = Width::Int32;
};

struct Field
{
    Member member;
    qint32 low = 0;
    qint32 high = 1;
    qint32 fallback = 0;
    Rule rule = Rule::Flag;
    // The first stored version that holds the field; older records leave the fallback.
    qint32 since = 1;
    Width width = Width::Int32;
    // Object name of the dialog control that edits the field, or null when the dialog moves it by
    // hand: a slider, spin box or combo box holds the value, a check box the flag, and a radio
    // button is the first of the run whose checked position is the value.
    const char* control = nullptr;

    // The same field, edited in the dialog by the control named objectName.
    Field to(const char* objectName) const
    {
        Field bound = *this;
        bound.control = objectName;
        return bound;
    }
    // v brought into the field's range.
    qint32 normalised(qint32 v) const;
    // Whether the member is a qint32 (a number with a range), not a double or a text.
    bool isInteger() const { return width == Width::Int32 || width == Width::Bool; }
    // Bytes one element takes in a record; 0 for text, whose length is its own.
    int storedSize() const;
};

// The qint32 member of S at a byte offset, as the settings of an object that derives from S.
template <class S> qint32& at(S& settings, std::ptrdiff_t offset)
{
    return *reinterpret_cast<qint32*>(reinterpret_cast<char*>(&settings) + offset);
}
template <class S> qint32 at(const S& settings, std::ptrdiff_t offset)
{
    return *reinterpret_cast<const qint32*>(reinterpret_cast<const char*>(&settings) + offset);
}
// A member of another type T at a byte offset.
template <class T, class S> T& memberAt(S& settings, std::ptrdiff_t offset)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&settings) + offset);
}

// Offset of element i of a run whose first element is at offset.
inline std::ptrdiff_t elementOffset(const Member& m, int i)
{
    const std::size_t size = m.width == Width::Double ? sizeof(double)
        : m.width == Width::String                    ? sizeof(CString)
                                                      : sizeof(qint32);
    return m.offset + std::ptrdiff_t(std::size_t(i) * size);
}

template <class S, class T> std::ptrdiff_t offsetOf(T S::*member)
{
    static const S probe {};
    return reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe);
}
template <class S, class Array> std::ptrdiff_t offsetOf(Array S::*member, int index)
{
    static const S probe {};
    return reinterpret_cast<const char*>(&(probe.*member)[size_t(index)])
        - reinterpret_cast<const char*>(&probe);
}

template <class S> Member member(qint32 S::*m, const char* name)
{
    return Member {name, offsetOf(m), 1, Width::Int32};
}
template <class S> Member member(double S::*m, const char* name)
{
    return Member {name, offsetOf(m), 1, Width::Double};
}
template <class S> Member member(CString S::*m, const char* name)
{
    return Member {name, offsetOf(m), 1, Width::String};
}
// Element index of a qint32 array member, or with count the run of elements from it.
template <class S, class Array> Member member(Array S::*m, const char* name, int index, int count = 1)
{
    static_assert(std::is_same<std::remove_reference_t<decltype((std::declval<S&>().*m)[0])>, qint32>::value,
        "array fields are runs of qint32");
    return Member {name, offsetOf(m, index), count, Width::Int32};
}

#define KELBOR_FIELD(Settings, name) ::topickit::member(&Settings::name, #name)
#define KELBOR_FIELD_AT(Settings, name, index) ::topickit::member(&Settings::name, #name, index)

// A 0/1 box, stored as a qint32.
inline Field flag(Member m, qint32 since = 1, qint32 fallback = 0)
{
    return Field {m, 0, 1, fallback, Rule::Flag, since, Width::Int32};
}
// A 0/1 box stored as a one-byte bool (a run of them for an array member).
inline Field byteFlag(Member m, qint32 since = 1, qint32 fallback = 0)
{
    m.width = Width::Bool;
    return Field {m, 0, 1, fallback, Rule::Flag, since, Width::Bool};
}
// A slider or spin value: out-of-range values go to the nearer end.
inline Field range(Member m, qint32 low, qint32 high, qint32 since = 1)
{
    return Field {m, low, high, low, Rule::Clamp, since, Width::Int32};
}
// One of count radio buttons or combo items: anything else is the fallback.
inline Field choice(Member m, qint32 count, qint32 fallback = 0, qint32 since = 1)
{
    return Field {m, 0, count - 1, fallback, Rule::Fallback, since, Width::Int32};
}
// A choice whose values do not start at 0.
inline Field choice(Member m, qint32 low, qint32 high, qint32 fallback, qint32 since)
{
    return Field {m, low, high, fallback, Rule::Fallback, since, Width::Int32};
}
// A double or CString member, stored as it is: no range, and absent from older records it keeps
// the value the set was made with.
inline Field value(Member m, qint32 since = 1)
{
    return Field {m, 0, 0, 0, Rule::Flag, since, m.width};
}

// The fields of one settings struct in stored order; an array field stands for its elements.
class FieldTable
{
public:
    FieldTable() = default;
    explicit FieldTable(std::vector<Field> fields);
    const std::vector<Field>& fields() const { return m_fields; }
    // Stored values after the version number (array fields count every element).
    int storedCount(qint32 version) const;
    // Bytes those values take after the version number; texts are not counted.
    int storedBytes(qint32 version) const;

private:
    std::vector<Field> m_fields;
};

// One assignment of a preset: value into the member (every element of a run).
struct Assign
{
    Member member;
    qint32 value = 0;
};
template <class S> Assign set(qint32 S::*m, qint32 value)
{
    return Assign {member(m, ""), value};
}
template <class S, class Array> Assign setRun(Array S::*m, int index, int count, qint32 value)
{
    return Assign {member(m, "", index, count), value};
}

using AssignList = std::vector<Assign>;

// The Easy, Medium and Hard buttons of a dialog.
struct DialogPresets
{
    AssignList easy;
    AssignList medium;
    AssignList hard;
};

template <class S> void apply(S& settings, const AssignList& list)
{
    for (const Assign& a : list)
        for (int i = 0; i < a.member.count; ++i)
            at(settings, elementOffset(a.member, i)) = a.value;
}

// Every number field of settings brought into range.
template <class S> void normalise(S& settings, const FieldTable& table)
{
    for (const Field& f : table.fields()) {
        if (!f.isInteger())
            continue;
        for (int i = 0; i < f.member.count; ++i) {
            qint32& v = at(settings, elementOffset(f.member, i));
            v = f.normalised(v);
        }
    }
}

// Whether a settings struct has the question-type member (1 multiple choice, 0 free response).
template <class S, class = void> struct HasQuestionType : std::false_type
{
};
template <class S>
struct HasQuestionType<S, std::void_t<decltype(std::declval<S&>().m_nQuestionType)>> : std::true_type
{
};

} // namespace topickit

// The base of every settings struct: the hooks a topic may hide with its own.
struct MTopicSettings
{
    // Rules between fields (two boxes that exclude each other), after each field is in range: on
    // taking the dialog's choices, and on loading unless kRulesOnlyInDialog.
    void normaliseRules() { }
    // Whether the rules are ones only the dialog keeps: a file then keeps its combination as
    // stored, and each question is made with the rules applied for that question alone, so a
    // stored combination cannot make a broken question.
    static constexpr bool kRulesOnlyInDialog = false;
    // Fields of an older stored version read into today's meaning (a renumbered format); version is
    // the stored number, 0 included.
    void upgradeFrom(qint32 /*version*/) { }
    // Whether a record of version leaves the fields it does not hold as the set had them (its
    // constructor's or its preset's values) instead of at their fallback.
    static constexpr bool keepsAbsentFields(qint32 /*version*/) { return false; }
};
