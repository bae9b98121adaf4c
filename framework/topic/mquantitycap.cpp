/*
 * Limits the dialog's quantity field to what the options can make, then calls the dialog's own
 * change handler so that it follows the new range.
 */
#include "mquantitycap.h"

#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/widgets/mnumberfield.h"

#include <QString>

#include <algorithm>

void topicquantity::capQuantity(MQueryOptions& dialog, int capacity)
{
    MNumberField* field = dialog.quantityField();
    if (!field)
        return;
    // A capacity of 0 or less still gives 1, so the range never ends below its start.
    const int most = std::max(1, std::min(MGeneratorThreadController::maxCount, capacity));
    field->setRange(1, most,
        most < MGeneratorThreadController::maxCount
            ? MQueryOptions::tr("the most different questions these options can make")
            : QString());
    dialog.onQuantityChanged();
}
