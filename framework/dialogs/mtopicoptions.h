#pragma once
// The options-dialog base of every topic: the common dialog that is also the topic's settings
// struct S, so the dialog edits the same members the set stores.  It exchanges the question type
// with the form's first question-type button; Easy, Medium and Hard apply the rows of the dialog's
// preset table over the current settings.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/dialogs/mtopicform.h"
#include "framework/topic/mtopicsettings.h"

#include <QAbstractButton>

template <class S> class MTopicOptions : public MQueryOptions, public S
{
public:
    using Settings = S;

    explicit MTopicOptions(QWidget* parent, const topickit::DialogPresets* presets = nullptr)
        : MQueryOptions(parent)
        , m_presets(presets)
    {
    }

    // The question type, then every field whose row names its control; a topic's override calls
    // this first and moves only what no row binds.
    void exchangeData(const bool& fromControls) override
    {
        MQueryOptions::exchangeData(fromControls);
        if constexpr (topickit::HasQuestionType<S>::value) {
            if (!m_freeResponse)
                m_freeResponse = findChild<QAbstractButton*>(QStringLiteral("freeResponse"));
            if (m_freeResponse)
                exchangeRadioGroupIndex(fromControls, m_freeResponse, S::m_nQuestionType);
        }
        topicform::exchangeBoundFields(this, S::fields(), reinterpret_cast<char*>(&settings()), fromControls);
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
    QAbstractButton* m_freeResponse = nullptr;
};
