#pragma once
// Helpers of the tests of the angle, root, triangle and quadrilateral topics: filling a set as the
// workers do, a preset taken in as OK would, and a question's print as text.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mexpquestion.h"
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <memory>
#include <string>

namespace geometry1test {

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

inline std::string ascii(const MMathObject* item)
{
    return item ? text(item->markup(MarkupFormat::AsciiMath)) : std::string();
}

// The AsciiMath of every item of a list, one after another.
inline std::string ascii(const MMathList& list)
{
    std::string out;
    for (int i = 0; i < list.count(); ++i)
        out += ascii(list.itemAt(i));
    return out;
}

} // namespace geometry1test
