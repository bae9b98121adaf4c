#pragma once
// The base of the small dialogs: no context-help button, a frame that cannot be resized.
#include <QDialog>

class MFixedSizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MFixedSizeDialog(QWidget* parent = nullptr);

public slots:
    // Pins the layout to its size hint.  The window hint alone has no effect on every platform,
    // so the dialogs call this once their form is built.
    void setMacFixedSize();
};

// "Not a Topic": shown instead of a set when a heading row of the topic list is activated.
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class MJustAHeadingDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    explicit MJustAHeadingDlg(QWidget* parent = nullptr);
    QCheckBox* dontShowAgain() const { return m_dontShowAgain; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

private slots:
    void on_MJustAHeadingDlg_accepted();

private:
    QLabel* m_label = nullptr;
    QCheckBox* m_dontShowAgain = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
