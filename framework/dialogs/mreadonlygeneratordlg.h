#pragma once
// What a read-only set shows in place of options: it was made elsewhere and cannot be regenerated.
#include "framework/dialogs/mqueryoptions.h"

class MReadOnlyGeneratorDlg : public MQueryOptions
{
    Q_OBJECT
public:
    explicit MReadOnlyGeneratorDlg(QWidget* parent = nullptr);
};
