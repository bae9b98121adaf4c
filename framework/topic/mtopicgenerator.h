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
#include <vector>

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

// One element of a field, read or written at its stored width.
template <class S> void serializeElement(CArchive& ar, S& settings, const Field& f, int i)
{
    const std::ptrdiff_t offset = elementOffset(f.member, i);
    switch (f.width) {
    case Width::Int32:
        if (ar.isStoring())
            ar << at(settings, offset);
        else
            ar >> at(settings, offset);
        return;
    case Width::Bool:
        if (ar.isStoring()) {
            ar << quint8(at(settings, offset) != 0 ? 1 : 0);
        } else {
            // The byte as read; the field's rule makes any nonzero byte 1.
            quint8 b = 0;
            ar >> b;
            at(settings, offset) = b;
        }
        return;
    case Width::Double:
        if (ar.isStoring())
            ar << memberAt<double>(settings, offset);
        else
            ar >> memberAt<double>(settings, offset);
        return;
    case Width::String:
        if (ar.isStoring())
            ar << memberAt<CString>(settings, offset);
        else
            ar >> memberAt<CString>(settings, offset);
        return;
    }
}

// Reads or writes the fields of table on settings.  Loading a record of version reads the fields
// it holds; the others take their fallback, or keep their value where keepAbsent says so (a double
// or a text always keeps it).
template <class S>
void serializeFields(
    CArchive& ar, S& settings, const FieldTable& table, qint32 version, bool keepAbsent = false)
{
    for (const Field& f : table.fields()) {
        for (int i = 0; i < f.member.count; ++i) {
            if (ar.isStoring() || f.since <= version)
                serializeElement(ar, settings, f, i);
            else if (f.isInteger() && !keepAbsent)
                at(settings, elementOffset(f.member, i)) = f.fallback;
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
        // Version 0 has the layout of the first; a negative number is damaged and read as the first.
        if (version < 0)
            version = 1;
        const qint32 layout = qMax(version, qint32(1));
        topickit::serializeFields(ar, s, S::fields(), layout, S::keepsAbsentFields(version));
        s.upgradeFrom(version);
        topickit::normalise(s, S::fields());
        if constexpr (!S::kRulesOnlyInDialog)
            s.normaliseRules();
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
    // A question from the settings under the dialog's rules; the settings themselves stay as they
    // were loaded, so a file's combination is kept when it is saved again.
    MQuestion* generateFromSettings() override
    {
        if constexpr (!S::kRulesOnlyInDialog)
            return this->generateQuestion();
        struct Changed
        {
            std::ptrdiff_t offset;
            qint32 stored;
        };
        std::vector<Changed> changed;
        const S before = settings();
        settings().normaliseRules();
        for (const topickit::Field& f : S::fields().fields()) {
            if (!f.isInteger())
                continue;
            for (int i = 0; i < f.member.count; ++i) {
                const std::ptrdiff_t offset = topickit::elementOffset(f.member, i);
                if (topickit::at(before, offset) != topickit::at(settings(), offset))
                    changed.push_back({offset, topickit::at(before, offset)});
            }
        }
        struct Restore
        {
            MTopicGenerator& set;
            const std::vector<Changed>& fields;
            ~Restore()
            {
                for (const Changed& c : fields)
                    topickit::at(set.settings(), c.offset) = c.stored;
            }
        } restore {*this, changed};
        return this->generateQuestion();
    }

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
