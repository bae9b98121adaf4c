/*
 * Runs a set's options dialog modally and, when it is accepted with a quantity above zero, stores
 * the settings in the set and regenerates its questions behind a progress window. Any other
 * outcome reloads the dialog, restores the set's texts and answers Cancelled.
 */
#include "framework/dialogs/msetoptionsrunner.h"

#include "foundation/text/cstring.h"
#include "framework/dialogs/mgenerateprogress.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"

#include <QCoreApplication>

static_assert(int(MQueryOptions::AddAndContinueResult) == int(setediting::AcceptedAndContinue),
    "the dialog's continue result is the answer the models read");

int runSetOptionsDialog(
    MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText)
{
    CString buttonText = continueText;
    if (continueText.equals("Add && Continue"))
        buttonText = CString(QCoreApplication::translate("MGenerator", "Add && Continue"));
    MQueryOptions* dialog = set.optionsDialog();
    if (!dialog)
        return setediting::Cancelled;
    const MGenerator::TextsSnapshot saved = set.textsSnapshot();
    dialog->setCustomDirections(set.customDirections(), set.usesCustomDirections() ? 1 : 0);
    set.settingsToDialog();
    // A negative quantity stands for the set's present count: -1 for a set of 12 shows 12, while 0
    // shows 0.
    dialog->setQuantity(quantity < 0 ? set.questionCount() : quantity);
    dialog->setAddAndContinue(showContinue ? 1 : 0, buttonText);
    const int result = dialog->exec();
    if ((result == QDialog::Accepted || result == MQueryOptions::AddAndContinueResult)
        && dialog->quantity() > 0) {
        set.setCustomDirections(dialog->customDirections(), dialog->customDirectionsUsed() != 0);
        // The settings must be in the set before the job below starts, since the job makes the
        // questions from the set.
        set.dialogToSettings();
        set.touchSettings();
        MRegenerateThreadController controller(editing ? 0 : 1);
        controller.addJob(&set, dialog->quantity());
        MGenerateProgress progress(&controller, MGenerator::dialogParent(), true);
        progress.exec();
        return result == QDialog::Accepted ? setediting::Accepted : setediting::AcceptedAndContinue;
    }
    // The dialog is not deleted here, so its controls are loaded again from the set's settings,
    // dropping the edits that were not accepted.
    set.settingsToDialog();
    set.restoreTexts(saved);
    return setediting::Cancelled;
}
