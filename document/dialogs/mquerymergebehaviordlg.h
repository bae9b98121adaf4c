#pragma once
// "Merge Method": how another assignment file joins the open one, when the preference says to ask.
#include "framework/dialogs/mfixedsizedialog.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QRadioButton;

class MQueryMergeBehaviorDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MQueryMergeBehaviorDlg(QWidget* parent = nullptr);

    // docops::MergeEndToEnd or MergeGrouped.
    int appendChosen() const;
    // The value to keep as the preference: the choice when it is to be remembered, else MergeAsk.
    int rememberedChoice() const;

    QRadioButton* organize() const { return m_organize; }
    QRadioButton* append() const { return m_append; }
    QCheckBox* remember() const { return m_remember; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

private:
    QRadioButton* m_organize = nullptr;
    QRadioButton* m_append = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
    QCheckBox* m_remember = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};

namespace docops {

enum MergeMethod { MergeGrouped = 0, MergeEndToEnd = 1, MergeAsk = 2, MergeCancelled = 3 };
// The method for this merge from the stored preference (updated when the answer is remembered);
// the dialog runs only when the preference is MergeAsk.  Tests replace the dialog with runner,
// which gets it built and returns the exec result.
using MergeDialogRunner = std::function<int(MQueryMergeBehaviorDlg& dialog)>;
int chooseMergeMethod(int& preference, QWidget* parent, const MergeDialogRunner& runner = nullptr);

} // namespace docops
