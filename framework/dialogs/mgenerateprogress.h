#pragma once
// The modal window the user-interface thread waits in while a controller generates: it starts the
// controller when shown, counts the questions, and closes once every worker has stopped.  It
// cannot be cancelled.  MRegenerateFailedDlg offers to keep trying when a topic ran out of
// distinct questions.
#include "framework/dialogs/mfixedsizedialog.h"

#include <QDialog>

class MGeneratorThreadController;
class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class MGenerateProgress : public QDialog
{
    Q_OBJECT
public:
    MGenerateProgress(MGeneratorThreadController* controller, QWidget* parent, bool checkShortfall);

    QLabel* label() const { return m_label; }
    QProgressBar* progressBar() const { return m_progressBar; }
    // The shortfall dialog runs through this hook, so tests can answer it.
    using ShortfallAsker = int (*)(QWidget* parent, int generated);
    static void setShortfallAsker(ShortfallAsker asker);

public slots:
    void reject() override;
    void onProgress(int nCompleted, int nTotal);
    void onFinished(int nCompleted, int nTotal);

protected:
    void showEvent(QShowEvent* event) override;

private:
    MGeneratorThreadController* m_controller;
    bool m_checkShortfall;
    bool m_started = false;
    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_progressBar = nullptr;
};

class MRegenerateFailedDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    enum Result { KeepTrying = 56 };
    explicit MRegenerateFailedDlg(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public slots:
    void accept() override;
    void setNumGenerated(int num);
    void buttonClicked(QAbstractButton* button);

private:
    QVBoxLayout* m_verticalLayout = nullptr;
    QLabel* m_label = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
