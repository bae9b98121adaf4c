#pragma once
// The question-set base of every topic: a set that is also its settings struct S, with the options
// dialog Options (which derives from S too).  It stores S's fields in table order after S::kVersion,
// reads older versions through S::upgradeFrom, brings every value a file may hold back into range,
// copies the settings to and from the dialog by assignment and keeps the question type in step
// with the answer format.  A topic adds its constructor (texts) and generateQuestion.
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "framework/mpreferences.h"
#include "framework/topic/mtopicsettings.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"

#include <memory>
#include <type_traits>

namespace topickit {

// Draws one redraw loop of a question may spend before the question gives up: settings that admit
// no question then end through the set's stall rule instead of a hung worker.
constexpr int kMaxDraws = 10000;

// The question emptied and given an invalid problem, so that the set refuses it.
MExpQuestion* refuse(MExpQuestion* q);
inline MQuestion* refuse(std::unique_ptr<MExpQuestion> q)
{
    return refuse(q.release());
}

// Reads or writes the fields of table on settings; loading leaves absent fields at their fallback.
template <class S> void serializeFields(CArchive& ar, S& settings, const FieldTable& table, qint32 version)
{
    for (const Field& f : table.fields()) {
        for (int i = 0; i < f.member.count; ++i) {
            qint32& v = at(settings, f.member.offset + std::ptrdiff_t(i * sizeof(qint32)));
            if (ar.isStoring())
                ar << v;
            else if (f.since <= version)
                ar >> v;
            else
                v = f.fallback;
        }
    }
}

} // namespace topickit

template <class S, class Options> class MTopicGenerator : public MGenerator, public S
{
public:
    using Settings = S;
    using OptionsDialog = Options;

    MTopicGenerator() = default;

    void Serialize(CArchive& ar) override
    {
        MGenerator::Serialize(ar);
        S& s = settings();
        if (ar.isStoring()) {
            ar << S::kVersion;
            topickit::serializeFields(ar, s, S::fields(), S::kVersion);
            return;
        }
        qint32 version = 0;
        ar >> version;
        if (version > S::kVersion)
            throwFutureVersion();
        // A version below the first is a damaged number; its fields are read as the first's.
        version = qMax(version, qint32(1));
        topickit::serializeFields(ar, s, S::fields(), version);
        s.upgradeFrom(version);
        normaliseSettings();
        settingsToDialog();
    }

    void setAnswerFormat(int format) override
    {
        if (format != MQuestion::MultipleChoice && format != MQuestion::FreeResponse)
            return;
        MGenerator::setAnswerFormat(format);
        if constexpr (topickit::HasQuestionType<S>::value)
            S::m_nQuestionType = format == MQuestion::MultipleChoice ? 1 : 0;
        settingsToDialog();
    }

    void settingsToDialog() override
    {
        if (Options* d = dialog())
            static_cast<S&>(*d) = settings();
    }

    void dialogToSettings() override
    {
        if (Options* d = dialog()) {
            settings() = static_cast<const S&>(*d);
            normaliseSettings();
        }
        updateTexts();
    }

    // Directions and description that follow the settings; run when the dialog's choices are taken,
    // so sets copied to the workers carry them before their first question.
    virtual void updateTexts() { }

    MQueryOptions* makeOptionsDialog(QWidget* parent) override { return new Options(parent); }
    const topickit::FieldTable* fieldTable() const override { return &S::fields(); }

    S& settings() { return *this; }
    const S& settings() const { return *this; }

    // Every field in range, then the topic's rules between fields.
    void normaliseSettings()
    {
        topickit::normalise(settings(), S::fields());
        settings().normaliseRules();
    }

protected:
    Options* dialog() const { return static_cast<Options*>(existingOptionsDialog()); }

    // A new question in the set's answer format, with the preferred number of choices and the
    // set's answers flag.
    std::unique_ptr<MExpQuestion> newQuestion() const
    {
        auto q = std::make_unique<MExpQuestion>();
        if constexpr (topickit::HasQuestionType<S>::value)
            q->setAnswerFormat(S::m_nQuestionType == 1 ? MQuestion::MultipleChoice : MQuestion::FreeResponse);
        q->setChoiceCount(MPreferences::instance().numChoices());
        q->setAnswersRevealed(answersRevealed());
        return q;
    }
};
