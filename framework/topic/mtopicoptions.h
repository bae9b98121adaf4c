#pragma once
// The options-dialog base of every topic: the common dialog that is also the topic's settings
// struct S, so the dialog edits the same members the set stores.  Easy, Medium and Hard apply the
// rows of the dialog's preset table over the current settings.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/topic/mtopicsettings.h"

template <class S> class MTopicOptions : public MQueryOptions, public S
{
public:
    using Settings = S;

    explicit MTopicOptions(QWidget* parent, const topickit::DialogPresets* presets = nullptr)
        : MQueryOptions(parent)
        , m_presets(presets)
    {
    }

    void setEasyOptions() override { applyRows(&topickit::DialogPresets::easy); }
    void setMediumOptions() override { applyRows(&topickit::DialogPresets::medium); }
    void setHardOptions() override { applyRows(&topickit::DialogPresets::hard); }

    S& settings() { return *this; }
    const S& settings() const { return *this; }

private:
    void applyRows(topickit::AssignList topickit::DialogPresets::*which)
    {
        if (m_presets)
            topickit::apply(settings(), m_presets->*which);
    }

    const topickit::DialogPresets* m_presets = nullptr;
};
