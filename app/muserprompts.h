#pragma once
// Every question the main window puts to the teacher goes through here, so the commands behind
// them run headless: tests install prompts that answer from a script.
#include "framework/msetediting.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

class MUserPrompts
{
public:
    virtual ~MUserPrompts() = default;
    // A warning box, or a question box where nothing is at risk.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon = QMessageBox::Warning);
    virtual void inform(QWidget* parent, const QString& title, const QString& text);
    virtual QString openFileName(
        QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    virtual QStringList openFileNames(
        QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    // Empty when cancelled.  The dialog confirms overwriting the name it returns.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
        const QString& suggested, const QString& filter);
    // The set's options dialog and the progress of making its questions; a setediting::Answer.
    virtual int editSet(
        MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText);
    // The same, as the assignment's editing asks for it.
    SetOptionsEditor setEditor();
};
