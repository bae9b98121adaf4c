/*
 * Generates extra questions for a posting and shows the teacher how the run goes. The controller
 * turns each set's length into a job; the workers' questions then come to acceptQuestion, which
 * keeps a new one as a record and refuses a repetition. The progress dialog starts the controller
 * when first shown and closes by itself when the total is reached. On a shortfall it opens the
 * failure dialog, whose answer means another try, going on with what was made, or giving up. Sets
 * must be added and the controller handed over before the progress dialog is shown.
 */
#include "online/post/mdividoadditionalquestions.h"

#include "online/widgets/section.h"

#include "framework/mgenerator.h"
#include "framework/mquestion.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// ---- Controller ----

MDividoGenerateAdditionalQuestionsThreadController::MDividoGenerateAdditionalQuestionsThreadController(
    MDividoKeyTable& keys, bool differentQuestions, bool additionalQuestions, QObject* parent,
    MDividoImage::Digest digest)
    : MGeneratorThreadController(parent)
    , m_keys(keys)
    , m_differentQuestions(differentQuestions)
    , m_additionalQuestions(additionalQuestions)
    , m_factor(differentQuestions && additionalQuestions ? 4.0
              : differentQuestions                       ? 3.0
                                                         : 1.0)
    , m_digest(std::move(digest))
{
}

MDividoGenerateAdditionalQuestionsThreadController::~MDividoGenerateAdditionalQuestionsThreadController()
{
    // The workers call acceptQuestion, which uses this class's members.
    stopWorkers();
}

void MDividoGenerateAdditionalQuestionsThreadController::addGenerator(MDividoGenerator* record)
{
    // acceptQuestion finds the record again by its set pointer, so the entry must exist before a
    // worker delivers a question for that set.
    m_records.insert(record->set(), record);
    const int n = record->questions().size();
    // The factor is 4 for different and additional questions together, 3 for different ones alone
    // and 1 otherwise. Seven questions at factor 3 ask for 21 more; two at factor 1 would give 2,
    // so the minimum of 5 applies.
    const int count = std::max(5, int(std::ceil(n * m_factor)));
    addJob(record->set(), count);
}

// A false return leaves the question undeleted, so it stays the caller's; after a true return the
// caller must not touch it. The key table and the running number have no lock of their own here
// and rely on the controller's mutex.
bool MDividoGenerateAdditionalQuestionsThreadController::acceptQuestion(MGenerator* set, MQuestion* question)
{
    MDividoGenerator* record = m_records.value(set);
    if (!record)
        return false;
    MDividoQuestion* made = makeDividoQuestion(*question, m_digest);
    // The settings are part of the key, so equal IdConsts under different settings count as
    // different questions.
    const QByteArray key = record->settings + made->idConsts();
    if (m_keys.contains(key)) {
        delete made;
        return false;
    }
    // Entering the key makes later repetitions fail the test above, whichever set they come from.
    // Kept questions are numbered 1001, 1002 and so on across all the sets, and each new key
    // starts with just one number.
    m_keys[key].append(m_nextNumber++);
    record->addAdditionalQuestion(made);
    // Only the record travels; an accepted question is this controller's to delete.
    delete question;
    return true;
}

QStringList MDividoGenerateAdditionalQuestionsThreadController::missingReport() const
{
    QStringList out;
    // A set that wanted 12 and had 9 accepted is reported as missing 3 of 12; a set that reached
    // its count gets no line.
    for (const JobCount& job : jobCounts()) {
        const int missing = job.wanted - job.accepted;
        if (missing > 0)
            out.append(tr("%1 -- Missing %2 of %3")
                           .arg(job.set->description().toQString())
                           .arg(missing)
                           .arg(job.wanted));
    }
    return out;
}

// ---- Progress dialog ----

MDividoGenerateAdditionalQuestionsDialog::MDividoGenerateAdditionalQuestionsDialog(QWidget* parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName("MDividoGenerateAdditionalQuestionsDialog");
    resize(304, 64);
    setWindowTitle(tr("Additional Questions"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    m_status = new QLabel(tr("Generating additional question #1..."), this);
    m_status->setObjectName("status");
    m_status->setMinimumSize(280, 0);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progressBar");
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    // With the customize hint only the title is asked for, not the usual close button, since the
    // run is not meant to be stopped from the title bar.
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Call this before the dialog is shown: showEvent starts the controller only if it is set, and the
// signals must be connected by then. The pointer is not owned, so the controller has to live as
// long as the dialog uses it.
void MDividoGenerateAdditionalQuestionsDialog::setController(
    MDividoGenerateAdditionalQuestionsThreadController* controller)
{
    m_controller = controller;
    connect(controller, &MGeneratorThreadController::progress, this,
        &MDividoGenerateAdditionalQuestionsDialog::onProgress);
    connect(controller, &MGeneratorThreadController::finished, this,
        &MDividoGenerateAdditionalQuestionsDialog::onFinished);
}

void MDividoGenerateAdditionalQuestionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog shown again (after a nested dialog) must not start a second run.
    if (m_controller && !m_started) {
        m_started = true;
        // start() runs first and returns the total, so the text reads "#1 of" that total before
        // any progress signal arrives.
        onProgress(0, m_controller->start());
    }
}

void MDividoGenerateAdditionalQuestionsDialog::onProgress(int nCompleted, int nTotal)
{
    // The text names the question being worked on, not the number finished: 3 of 10 completed
    // shows #4, 10 of 10 stays at #10, and a total of 0 shows #0.
    const int shown = std::min(nCompleted + 1, nTotal);
    m_status->setText(
        tr("Generating additional question #%1 of %2...").arg(shown > 0 ? shown : 0).arg(nTotal));
    // The maximum goes first because QProgressBar ignores a value outside its range: 120 of 150
    // would be dropped while the maximum is still the default 100.
    m_bar->setMaximum(nTotal);
    m_bar->setValue(nCompleted);
}

void MDividoGenerateAdditionalQuestionsDialog::onFinished(int nCompleted, int nTotal)
{
    // A run with nothing to generate, 0 of 0, also counts as a success.
    if (nCompleted >= nTotal) {
        accept();
        return;
    }
    onProgress(nCompleted, nTotal);
    MDividoGenerateAdditionalFailedDlg failed(this);
    failed.setNumGenerated(nCompleted, nTotal);
    failed.setWarnings(m_controller->missingReport());
    // Ok and Cancel have the values of QDialog's Accepted and Rejected, 1 and 0; Retry is 56 to
    // stay apart from both. After Retry this dialog stays open, and the next finished signal leads
    // here again.
    const int result = failed.exec();
    if (result == MDividoGenerateAdditionalFailedDlg::Retry)
        m_controller->retry();
    else if (result == MDividoGenerateAdditionalFailedDlg::Ok)
        accept();
    else
        done(0);
}

// QDialog sends both Escape and a close request through reject(), so the empty body stops both.
// Giving up therefore has to call done(0) directly in onFinished.
void MDividoGenerateAdditionalQuestionsDialog::reject() { }

// ---- Failure dialog ----

MDividoGenerateAdditionalFailedDlg::MDividoGenerateAdditionalFailedDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName("MDividoGenerateAdditionalFailedDlg");
    resize(409, 113);
    setWindowTitle(tr("Possibilities Exhausted"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_label = new QLabel(tr("Only 2 additional questions could be generated."), this);
    m_label->setObjectName("label");
    m_label->setMinimumWidth(391);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Retry, Qt::Horizontal, this);
    m_buttons->setObjectName("buttonBox");
    layout->addWidget(m_label);
    layout->addWidget(m_buttons);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    QPushButton* retry = m_buttons->button(QDialogButtonBox::Retry);
    retry->setText(tr("Keep trying..."));
    // The size hint depends on the text, so the label is set before this. A margin of 6 makes the
    // button at least 24 pixels wider than its hint.
    const int margin = retry->style() ? retry->style()->pixelMetric(QStyle::PM_ButtonMargin) : 6;
    retry->setMinimumSize(retry->sizeHint() + QSize(4 * margin, 0));

    // The shared collapsible "Details" between the label and the buttons.
    m_section = new Section(tr("Details"), 100, this);
    m_section->setObjectName(QStringLiteral("detailsSection"));
    auto* sectionLayout = new QVBoxLayout;
    sectionLayout->setContentsMargins(0, 0, 0, 0);
    m_details = new QPlainTextEdit(m_section);
    m_details->setTextInteractionFlags(Qt::NoTextInteraction);
    m_details->setFrameShape(QFrame::NoFrame);
    m_details->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_details->viewport()->setCursor(Qt::ArrowCursor);
    sectionLayout->addWidget(m_details);
    m_section->installContentLayout(sectionLayout);
    layout->insertWidget(1, m_section);

    connect(m_buttons, &QDialogButtonBox::clicked, this, &MDividoGenerateAdditionalFailedDlg::buttonClicked);
}

// The buttons do not depend on accept() or reject(): buttonClicked ends the dialog through done(),
// so emptying these two leaves the buttons working.
void MDividoGenerateAdditionalFailedDlg::accept() { }

void MDividoGenerateAdditionalFailedDlg::reject() { }

void MDividoGenerateAdditionalFailedDlg::setNumGenerated(int nCompleted, int nTotal)
{
    m_label->setText(nCompleted == 0
            ? tr("Unable to generate any additional questions.")
            : tr("Only %1 of %2 additional questions could be generated.").arg(nCompleted).arg(nTotal));
}

// Lines are added below those already there, not put in their place. onFinished makes a new dialog
// for every shortfall, so each one shows a single report.
void MDividoGenerateAdditionalFailedDlg::setWarnings(const QStringList& warnings)
{
    if (warnings != m_warnings)
        m_warnings = warnings;
    for (const QString& line : warnings)
        m_details->appendPlainText(line);
}

void MDividoGenerateAdditionalFailedDlg::buttonClicked(QAbstractButton* button)
{
    // The button is recognised by its standard role, because the text of Retry was replaced in the
    // constructor.
    switch (m_buttons->standardButton(button)) {
    case QDialogButtonBox::Retry:
        done(Retry);
        break;
    case QDialogButtonBox::Ok:
        done(Ok);
        break;
    case QDialogButtonBox::Cancel:
        done(Cancel);
        break;
    default:
        break;
    }
}
