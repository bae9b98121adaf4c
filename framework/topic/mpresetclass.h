#pragma once
// Preset classes: a topic's question set under a class name of its own, with a few settings fixed
// when it is made and, for some, a description.  A preset is one row, an MPresetRecord<Topic>
// defined at namespace scope: the row is the class record (the name documents store, the topic's
// class as base name, schema 1) and its factory.  Everything else (storing, the dialog, the
// questions) is the topic's; the stored settings are read over the fixed ones.
#include "foundation/objects/carchive.h"
#include "foundation/objects/cobject.h"
#include "framework/topic/mtopicsettings.h"

#include <new>

class MPresetRecordBase : public CRuntimeClass
{
public:
    MPresetRecordBase(const char* className, const char* topicClassName, const char* description,
        topickit::AssignList fixed);

    bool canCreate() const override { return true; }
    // Null: the topic's own description stays.
    const char* description() const { return m_description; }
    const topickit::AssignList& fixedSettings() const { return m_fixed; }

private:
    const char* m_description;
    topickit::AssignList m_fixed;
};

// A set of Topic that answers with its preset's record.
template <class Topic> class MPresetSet final : public Topic
{
public:
    explicit MPresetSet(const MPresetRecordBase* record)
        : m_record(record)
    {
    }
    ~MPresetSet() override = default;
    void Serialize(CArchive& ar) override { Topic::Serialize(ar); }
    CRuntimeClass* runtimeClass() const override { return const_cast<MPresetRecordBase*>(m_record); }

private:
    const MPresetRecordBase* m_record;
};

template <class Topic> class MPresetRecord final : public MPresetRecordBase
{
public:
    using MPresetRecordBase::MPresetRecordBase;

    // Null when no memory can be had; an exception of the topic's constructor passes on.
    CObject* createObject() const override
    {
        auto* set = new (std::nothrow) MPresetSet<Topic>(this);
        if (!set)
            return nullptr;
        topickit::apply(set->settings(), fixedSettings());
        if (description())
            set->setDescription(description());
        set->settingsToDialog();
        return set;
    }
};
