#pragma once
// Helpers of the equation-topic tests: filling a set as the workers do, and a question written
// as the teacher sees it for the answer checker.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"

#include <memory>
#include <string>

namespace equationtest {

// Up to count accepted questions, stopping after tries generated ones; returns the number accepted.
inline int fillSet(MGenerator& set, int count, int tries = 2000)
{
    for (int i = 0; i < tries && set.questionCount() < count; ++i) {
        MQuestion* q = set.generateOne();
        if (!set.acceptQuestion(q))
            delete q;
    }
    return set.questionCount();
}

inline std::unique_ptr<MExpQuestion> generated(MGenerator& set)
{
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(set.generateQuestion()));
}

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

// "<correct>\t<available>\t<choice 0>\t...\t<choice 4>" of the shown choices (their count as "available").
inline std::string choicesLine(const MExpQuestion& q)
{
    std::string line = std::to_string(q.correctIndex()) + "\t" + std::to_string(q.choicesShown());
    for (int i = 0; i < 5; ++i)
        line += "\t" + text(q.choiceText(i));
    return line;
}

// The preset of the set's dialog, taken into the set as OK would.
enum Preset { Default, Easy, Medium, Hard };
inline void applyPreset(MGenerator& set, Preset preset)
{
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    if (preset == Easy)
        dialog->setEasyOptions();
    else if (preset == Medium)
        dialog->setMediumOptions();
    else if (preset == Hard)
        dialog->setHardOptions();
    set.dialogToSettings();
}

} // namespace equationtest
