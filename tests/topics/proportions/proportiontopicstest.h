#pragma once
// Helpers of the proportion-topic tests: filling a set as the workers do, the texts of a question.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"

#include <memory>
#include <string>
#include <vector>

namespace proportiontest {

inline std::string text(const CString& s)
{
    return std::string(s.constData(), size_t(s.length()));
}

inline std::unique_ptr<MExpQuestion> generated(MGenerator& set)
{
    return std::unique_ptr<MExpQuestion>(static_cast<MExpQuestion*>(set.generateQuestion()));
}

// The five choice texts and which one is right.
struct Choices
{
    std::vector<std::string> texts;
    int correct = -1;
};

inline Choices choicesOf(const MExpQuestion& q)
{
    Choices c;
    for (int i = 0; i < 5; ++i)
        c.texts.push_back(text(q.choiceText(i)));
    c.correct = q.correctIndex();
    return c;
}

inline std::string answerOf(const MExpQuestion& q)
{
    return text(q.choiceText(q.correctIndex()));
}

// The set takes the dialog's preset as OK would.
enum class Preset { Default, Easy, Medium, Hard };
inline void applyPreset(MGenerator& set, Preset preset)
{
    MQueryOptions* dialog = set.optionsDialog();
    set.settingsToDialog();
    if (preset == Preset::Easy)
        dialog->setEasyOptions();
    else if (preset == Preset::Medium)
        dialog->setMediumOptions();
    else if (preset == Preset::Hard)
        dialog->setHardOptions();
    set.dialogToSettings();
}

} // namespace proportiontest
