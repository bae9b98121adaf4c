#pragma once
// "Update Available": the notice after the automatic check found a newer version.  It names both
// versions, links to the update page and carries the box that stops the automatic checks, whose
// choice is stored when the notice goes, whichever button closed it.
#include "framework/dialogs/mfixedsizedialog.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;

class MWinUpdateAvailableDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MWinUpdateAvailableDlg(QWidget* parent = nullptr);
    ~MWinUpdateAvailableDlg() override;

    void setNewVersion(const QString& version);

    QLabel* newVersion() const { return m_newVersion; }
    QLabel* currentVersion() const { return m_currentVersion; }
    QCheckBox* stopAutoChecks() const { return m_stopAutoChecks; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public slots:
    void on_details_linkActivated(const QString& link);

private:
    QLabel* m_newVersion = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_currentVersion = nullptr;
    QCheckBox* m_stopAutoChecks = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
