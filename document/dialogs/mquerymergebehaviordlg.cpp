/*
 * Decides how two assignments are merged, asking only if the stored preference gives no usable
 * answer. chooseMergeMethod() runs the dialog, then reads two separate results from it: the method
 * for this merge and the value to keep. Cancelling leaves the preference as it was.
 */
#include "document/dialogs/mquerymergebehaviordlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

MQueryMergeBehaviorDlg::MQueryMergeBehaviorDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MQueryMergeBehaviorDlg"));
    setWindowTitle(tr("Merge Method"));
    resize(400, 112);
    auto* layout = new QVBoxLayout(this);
    m_organize = new QRadioButton(tr("Group similar topics together"), this);
    m_organize->setObjectName(QStringLiteral("organize"));
    // One button is checked from the start and the group is exclusive, so appendChosen() needs to
    // test only m_append: unchecked means grouped.
    m_organize->setChecked(true);
    layout->addWidget(m_organize);
    m_append = new QRadioButton(tr("Place the assignments end to end"), this);
    m_append->setObjectName(QStringLiteral("append"));
    layout->addWidget(m_append);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_buttonGroup->setExclusive(true);
    m_buttonGroup->addButton(m_organize);
    m_buttonGroup->addButton(m_append);
    auto* row = new QHBoxLayout;
    row->addItem(new QSpacerItem(10, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_remember = new QCheckBox(tr("Always do it this way"), this);
    m_remember->setObjectName(QStringLiteral("remember"));
    row->addWidget(m_remember);
    layout->addLayout(row);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int MQueryMergeBehaviorDlg::appendChosen() const
{
    return m_append->isChecked() ? docops::MergeEndToEnd : docops::MergeGrouped;
}

int MQueryMergeBehaviorDlg::rememberedChoice() const
{
    return m_remember->isChecked() ? appendChosen() : docops::MergeAsk;
}

namespace docops {

// Writes only to the caller's variable; saving it is up to the caller. From MergeAsk, choosing end
// to end with the box checked sets preference to MergeEndToEnd and returns the same; with the box
// unchecked it returns MergeEndToEnd but preference stays MergeAsk.
int chooseMergeMethod(int& preference, QWidget* parent, const MergeDialogRunner& runner)
{
    // A stored value that names no method (a damaged settings file) asks, as 2 does.
    if (preference == MergeGrouped || preference == MergeEndToEnd)
        return preference;
    MQueryMergeBehaviorDlg dialog(parent);
    const int result = runner ? runner(dialog) : dialog.exec();
    // Returns before the preference is touched, so MergeCancelled is only ever a result and is not
    // stored here.
    if (result != QDialog::Accepted)
        return MergeCancelled;
    preference = dialog.rememberedChoice();
    return dialog.appendChosen();
}

} // namespace docops
