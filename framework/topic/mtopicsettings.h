#pragma once
// A topic's settings are one plain struct of qint32 members, a base of both the topic's question
// set and its options dialog, so each member is declared once and the two copy it by assignment.
// The struct's field table gives the stored order, the version each field first appeared in and
// the values a dialog can make; a value read from a file outside them is brought back in range.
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
#include <QtGlobal>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace topickit {

// What a value outside a field's range becomes.
enum class Rule : qint8 {
    Flag,     // any nonzero value is 1
    Clamp,    // the nearer end of low..high
    Fallback, // the fallback value
};

// Where a qint32 member sits in its settings struct: a byte offset, so that array elements and
// scalar members are reached alike.
struct Member
{
    const char* name = nullptr;
    std::ptrdiff_t offset = 0;
    int count = 1;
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

    // v brought into the field's range.
    qint32 normalised(qint32 v) const;
};

// The member of S at a byte offset, as the settings of an object that derives from S.
template <class S> qint32& at(S& settings, std::ptrdiff_t offset)
{
    return *reinterpret_cast<qint32*>(reinterpret_cast<char*>(&settings) + offset);
}
template <class S> qint32 at(const S& settings, std::ptrdiff_t offset)
{
    return *reinterpret_cast<const qint32*>(reinterpret_cast<const char*>(&settings) + offset);
}

template <class S> std::ptrdiff_t offsetOf(qint32 S::*member)
{
    static const S probe {};
    return reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe);
}
template <class S, class Array> std::ptrdiff_t offsetOf(Array S::*member, int index)
{
    static const S probe {};
    return reinterpret_cast<const char*>(&(probe.*member)[size_t(index)]) - reinterpret_cast<const char*>(&probe);
}

template <class S> Member member(qint32 S::*m, const char* name)
{
    return Member {name, offsetOf(m), 1};
}
// Element index of an array member, or with count the run of elements from it.
template <class S, class Array> Member member(Array S::*m, const char* name, int index, int count = 1)
{
    return Member {name, offsetOf(m, index), count};
}

#define KELBOR_FIELD(Settings, name) ::topickit::member(&Settings::name, #name)
#define KELBOR_FIELD_AT(Settings, name, index) ::topickit::member(&Settings::name, #name, index)

// A 0/1 box.
inline Field flag(Member m, qint32 since = 1, qint32 fallback = 0)
{
    return Field {m, 0, 1, fallback, Rule::Flag, since};
}
// A slider or spin value: out-of-range values go to the nearer end.
inline Field range(Member m, qint32 low, qint32 high, qint32 since = 1)
{
    return Field {m, low, high, low, Rule::Clamp, since};
}
// One of count radio buttons or combo items: anything else is the fallback.
inline Field choice(Member m, qint32 count, qint32 fallback = 0, qint32 since = 1)
{
    return Field {m, 0, count - 1, fallback, Rule::Fallback, since};
}
// A choice whose values do not start at 0.
inline Field choice(Member m, qint32 low, qint32 high, qint32 fallback, qint32 since)
{
    return Field {m, low, high, fallback, Rule::Fallback, since};
}

// The fields of one settings struct in stored order; an array field stands for its elements.
class FieldTable
{
public:
    FieldTable() = default;
    explicit FieldTable(std::vector<Field> fields);
    const std::vector<Field>& fields() const { return m_fields; }
    // Stored integers after the version number (array fields count every element).
    int storedCount(qint32 version) const;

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
            at(settings, a.member.offset + std::ptrdiff_t(i * sizeof(qint32))) = a.value;
}

// Every field of settings brought into range.
template <class S> void normalise(S& settings, const FieldTable& table)
{
    for (const Field& f : table.fields())
        for (int i = 0; i < f.member.count; ++i) {
            qint32& v = at(settings, f.member.offset + std::ptrdiff_t(i * sizeof(qint32)));
            v = f.normalised(v);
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
    // Rules between fields (two boxes that exclude each other), after each field is in range.
    void normaliseRules() {}
    // Fields of an older stored version read into today's meaning (a renumbered format).
    void upgradeFrom(qint32 /*version*/) {}
};
