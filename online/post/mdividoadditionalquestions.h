#pragma once
// Extra questions for a posting whose students get different questions or more questions until a
// share is right.  Every set that can make questions generates more with the framework's threaded
// generation; a new question is kept only when no question of the assignment and no extra question
// kept before has the same settings and IdConsts.
#include "framework/dialogs/mfixedsizedialog.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "online/post/mdividocontent.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class Section;

class MDividoGenerateAdditionalQuestionsThreadController : public MGeneratorThreadController
{
    Q_OBJECT
public:
    // keys: the assignment's identical-question table, filled with every question it has; not owned.
    MDividoGenerateAdditionalQuestionsThreadController(MDividoKeyTable& keys, bool differentQuestions,
        bool additionalQuestions, QObject* parent = nullptr, MDividoImage::Digest digest = pictureDigest);
    ~MDividoGenerateAdditionalQuestionsThreadController() override;

    // max(5, ceil(questions x factor)) more questions of the record's set.  Before start.
    void addGenerator(MDividoGenerator* record);
    double factor() const { return m_factor; }
    int nextNumber() const { return m_nextNumber; }
    // Under the controller's mutex: the question becomes a record and is kept when it is new.
    bool acceptQuestion(MGenerator* set, MQuestion* question) override;
    // "<description> -- Missing m of n" for every set that fell short.
    QStringList missingReport() const;

private:
    MDividoKeyTable& m_keys;
    QHash<MGenerator*, MDividoGenerator*> m_records;
    bool m_differentQuestions;
    bool m_additionalQuestions;
    double m_factor;
    int m_nextNumber = 1001;
    MDividoImage::Digest m_digest;
};

class MDividoGenerateAdditionalQuestionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MDividoGenerateAdditionalQuestionsDialog(QWidget* parent = nullptr);
    void setController(MDividoGenerateAdditionalQuestionsThreadController* controller);
    QLabel* status() const { return m_status; }
    QProgressBar* progressBar() const { return m_bar; }

public slots:
    // Escape does not stop the generation.
    void reject() override;

protected:
    // Showing the dialog starts the generation.
    void showEvent(QShowEvent* event) override;

private slots:
    void onProgress(int nCompleted, int nTotal);
    void onFinished(int nCompleted, int nTotal);

private:
    MDividoGenerateAdditionalQuestionsThreadController* m_controller = nullptr;
    QLabel* m_status;
    QProgressBar* m_bar;
    bool m_started = false;
};

class MDividoGenerateAdditionalFailedDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    enum Result { Cancel = 0, Ok = 1, Retry = 56 };

    explicit MDividoGenerateAdditionalFailedDlg(QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }
    QPlainTextEdit* details() const { return m_details; }
    Section* section() const { return m_section; }

public slots:
    // Only the buttons close the dialog, not Enter or Escape.
    void accept() override;
    void reject() override;
    void setNumGenerated(int nCompleted, int nTotal);
    void setWarnings(const QStringList& warnings);

private slots:
    void buttonClicked(QAbstractButton* button);

private:
    QLabel* m_label;
    QDialogButtonBox* m_buttons;
    Section* m_section;
    QPlainTextEdit* m_details;
    QStringList m_warnings;
};
