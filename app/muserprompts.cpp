/*
 * Puts the teacher's questions through Qt's message boxes and file dialogs, and set editing
 * through runSetOptionsDialog(). The methods keep no state between calls; setEditor() wraps
 * editSet() so that code wanting a function gets the same answers as code holding the prompts.
 */
#include "muserprompts.h"

#include "framework/dialogs/msetoptionsrunner.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

QMessageBox::StandardButton MUserPrompts::ask(QWidget* parent, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // With no default named, Qt chooses one by the buttons' roles.
    box.setDefaultButton(QMessageBox::NoButton);
    return QMessageBox::StandardButton(box.exec());
}

void MUserPrompts::inform(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

QString MUserPrompts::openFileName(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList MUserPrompts::openFileNames(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString MUserPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
    const QString& suggested, const QString& filter)
{
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // The dialog completes a bare name with the filter's extension, so the name it confirms
    // overwriting is the one written.
    const QRegularExpressionMatch suffix
        = QRegularExpression(QStringLiteral("\\(\\*\\.([^ )]+)")).match(filter);
    // The first pattern in the filter decides: "Text (*.txt *.log)" gives txt, the capture
    // stopping at the space. A filter without such a pattern sets no suffix.
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    // The folder comes first, so that a bare suggested name is looked up in it.
    dialog.setDirectory(folder);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1)
        return QString();
    return dialog.selectedFiles().first();
}

int MUserPrompts::editSet(
    MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText)
{
    return runSetOptionsDialog(set, editing, showContinue, quantity, continueText);
}

SetOptionsEditor MUserPrompts::setEditor()
{
    // Captures this, so the prompts must outlive the returned function; the call is virtual, so an
    // overriding editSet() is the one reached.
    return
        [this](MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText) {
            return editSet(set, editing, showContinue, quantity, continueText);
        };
}
