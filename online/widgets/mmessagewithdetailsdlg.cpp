/*
 * Builds the whole dialog in its constructor: the message above an OK button, with a collapsible
 * section between them only when the details text is not empty.
 */
#include "online/widgets/mmessagewithdetailsdlg.h"

#include "online/widgets/section.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

MMessageWithDetailsDlg::MMessageWithDetailsDlg(
    const QString& message, const QString& details, const QString& title, QWidget* parent)
    : MFixedSizeDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MMessageWithDetailsDlg"));
    resize(396, 60);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_messageLabel = new QLabel(tr("Message goes here."), this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setWordWrap(true);
    layout->addWidget(m_messageLabel);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QMetaObject::connectSlotsByName(this);
    setWindowTitle(title);
    // Replaces the whole set of window flags: CustomizeWindowHint drops the default title bar
    // buttons and WindowTitleHint brings back the title alone.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    if (!details.isEmpty()) {
        m_section = new Section(QStringLiteral("Details"), 100, this);
        auto* detailsLayout = new QVBoxLayout;
        m_details = new QPlainTextEdit(m_section);
        m_details->setTextInteractionFlags(Qt::NoTextInteraction);
        m_details->setFrameShape(QFrame::NoFrame);
        m_details->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        m_details->viewport()->setCursor(Qt::ArrowCursor);
        m_details->insertPlainText(details);
        detailsLayout->addWidget(m_details);
        detailsLayout->setContentsMargins(0, 0, 0, 0);
        // The text has to be in place by now, because the section measures the layout here and
        // takes its open height from that size.
        m_section->installContentLayout(detailsLayout);
        // Index 1 lies between the message at 0 and the button box, which moves to 2.
        layout->insertWidget(1, m_section);
    }
    m_messageLabel->setText(message);
}

MMessageWithDetailsDlg::~MMessageWithDetailsDlg() = default;
