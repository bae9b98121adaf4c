#pragma once
// "General": page numbers, the update check, the merge behaviour, the line thickness of diagrams with
// a small graph that shows it, and the link to the proxy configuration.
#include "preferences/mpreferencepage.h"

class MPrintableWidget;
class QCheckBox;
class QComboBox;
class QLabel;

class MPreferencePageGeneral : public MPreferencePage
{
    Q_OBJECT
public:
    MPreferencePageGeneral(MPreferences* prefs, QWidget* parent);

    MPrintableWidget* diagramPreview() const { return m_diagramPreview; }
    // The line-width factor the preview was last drawn with (working copy over the process record).
    double previewScale() const { return m_previewScale; }

public slots:
    void restoreDefaults() override;

private slots:
    void on_printPageNumbers_clicked(bool checked);
    void on_checkForUpdates_clicked(bool checked);
    void on_lineBoldness_currentIndexChanged(int index);
    void on_mergeMethodCombo_currentIndexChanged(int index);
    void on_showNotifications_clicked(bool checked);
    void on_proxySettings_linkActivated(const QString& link);

private:
    void updateControls();
    void updatePreview();

    QCheckBox* m_printPageNumbers = nullptr;
    QCheckBox* m_checkForUpdates = nullptr;
    QCheckBox* m_showNotifications = nullptr;
    QComboBox* m_mergeMethodCombo = nullptr;
    QComboBox* m_lineBoldness = nullptr;
    MPrintableWidget* m_diagramPreview = nullptr;
    QLabel* m_proxySettings = nullptr;
    double m_previewScale = 1.0;
};
