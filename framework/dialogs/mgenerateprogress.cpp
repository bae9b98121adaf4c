#include "framework/dialogs/mgenerateprogress.h"

#include "framework/mgeneratorthreadcontroller.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
int askWithDialog(QWidget* parent, int generated)
{
    MRegenerateFailedDlg dialog(parent);
    dialog.setNumGenerated(generated);
    return dialog.exec();
}

MGenerateProgress::ShortfallAsker& shortfallAsker()
{
    static MGenerateProgress::ShortfallAsker asker = &askWithDialog;
    return asker;
}
} // namespace

MGenerateProgress::MGenerateProgress(
    MGeneratorThreadController* controller, QWidget* parent, bool checkShortfall)
    : QDialog(parent)
    , m_controller(controller)
    , m_checkShortfall(checkShortfall)
{
    setObjectName("MGenerateProgress");
    resize(304, 64);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName("verticalLayout");
    m_label = new QLabel(this);
    m_label->setObjectName("label");
    m_label->setMinimumSize(280, 0);
    m_label->setWordWrap(true);
    m_verticalLayout->addWidget(m_label);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName("progressBar");
    m_progressBar->setValue(24);
    m_progressBar->setTextVisible(false);
    m_verticalLayout->addWidget(m_progressBar);
    setWindowTitle(QCoreApplication::translate("MGenerateProgress", "Generating..."));
    m_label->setText(QCoreApplication::translate("MGenerateProgress", "Generating 1 of 10..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
    connect(controller, &MGeneratorThreadController::progress, this, &MGenerateProgress::onProgress);
    connect(controller, &MGeneratorThreadController::finished, this, &MGenerateProgress::onFinished);
}

void MGenerateProgress::setShortfallAsker(ShortfallAsker asker)
{
    shortfallAsker() = asker ? asker : &askWithDialog;
}

void MGenerateProgress::reject() { }

void MGenerateProgress::onProgress(int nCompleted, int nTotal)
{
    int n = qMin(nCompleted + 1, nTotal);
    if (n < 1)
        n = 0;
    m_label->setText(QCoreApplication::translate("MGenerateProgress", "Generating question #%1 of %2...")
                         .arg(n)
                         .arg(nTotal));
    m_progressBar->setMaximum(nTotal);
    m_progressBar->setValue(nCompleted);
}

void MGenerateProgress::onFinished(int nCompleted, int nTotal)
{
    if (m_checkShortfall && nCompleted < nTotal) {
        onProgress(nCompleted, nTotal);
        if (shortfallAsker()(this, nCompleted) == MRegenerateFailedDlg::KeepTrying) {
            m_controller->retry();
            return;
        }
    }
    m_controller->finishSets();
    accept();
}

void MGenerateProgress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    // Shown once per run: a second show must not start the workers again.
    m_started = true;
    onProgress(0, m_controller->start());
}

MRegenerateFailedDlg::MRegenerateFailedDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName("MRegenerateFailedDlg");
    resize(409, 113);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName("verticalLayout");
    m_verticalLayout->setSpacing(20);
    m_verticalLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_label = new QLabel(this);
    m_label->setObjectName("label");
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_verticalLayout->addWidget(m_label);
    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttonBox->setObjectName("buttonBox");
    m_buttonBox->setStandardButtons(QDialogButtonBox::Retry | QDialogButtonBox::Ok);
    m_verticalLayout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MRegenerateFailedDlg::accept);
    setWindowTitle(QCoreApplication::translate("MRegenerateFailedDlg", "Possibilities Exhausted"));
    m_label->setText(QCoreApplication::translate("MRegenerateFailedDlg",
        "Only 2 questions could be generated.\n\nThis must be near the theoretical maximum number of "
        "questions.  "
        "Try relaxing the question parameters."));
    QPushButton* retry = m_buttonBox->button(QDialogButtonBox::Retry);
    retry->setText(QCoreApplication::translate("MRegenerateFailedDlg", "Keep trying..."));
    const int margin = retry->style() ? retry->style()->pixelMetric(QStyle::PM_ButtonMargin) : 6;
    retry->setMinimumSize(retry->sizeHint() + QSize(4 * margin, 0));
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &MRegenerateFailedDlg::buttonClicked);
}

void MRegenerateFailedDlg::accept() { }

void MRegenerateFailedDlg::setNumGenerated(int num)
{
    m_label->setText(QCoreApplication::translate("MRegenerateFailedDlg",
                         "Only %n unique question(s) could be generated.", nullptr, num)
        + QStringLiteral("\n\n")
        + QCoreApplication::translate("MRegenerateFailedDlg",
            "This must be near the theoretical maximum for the selected options.  To generate more "
            "questions, relax "
            "the options or keep trying."));
}

void MRegenerateFailedDlg::buttonClicked(QAbstractButton* button)
{
    if (button == m_buttonBox->button(QDialogButtonBox::Retry))
        done(KeepTrying);
    else if (button == m_buttonBox->button(QDialogButtonBox::Ok))
        done(QDialog::Accepted);
}
