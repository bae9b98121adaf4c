#pragma once
// "Preferences": a list of seven page names beside the chosen page.  The pages edit a working copy;
// OK lets each page refuse, then applies the copy to the preferences and the open assignment.
#include "framework/mpreferences.h"

#include <QDialog>

#include <functional>

class MDocument;
class QDialogButtonBox;
class QListWidget;
class QStackedWidget;

class MPreferencesDlg : public QDialog
{
    Q_OBJECT
public:
    // The document takes the changed heading, choice count, letters and layout; it may be null.
    explicit MPreferencesDlg(MDocument* document, QWidget* parent = nullptr);
    ~MPreferencesDlg() override;

    MPreferences& workingCopy() { return m_prefs; }
    QListWidget* listWidget() const { return m_listWidget; }
    QStackedWidget* stackedWidget() const { return m_stackedWidget; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

    // Applies a working copy to the process record and the document, then saves the record.
    static void applyPreferences(const MPreferences& changed, MDocument* document);
    // How the assessment-service client applies changed sign-in choices (set by the shell).
    static void setSignInPreferencesHook(std::function<void(const MPreferences&)> hook);

public slots:
    void accept() override;

private slots:
    void onRestoreDefaults_clicked();
    void wasAccepted();

private:
    MPreferences m_prefs;
    MDocument* m_document;
    QListWidget* m_listWidget = nullptr;
    QStackedWidget* m_stackedWidget = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
