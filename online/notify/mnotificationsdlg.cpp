/*
 * Shows a notification's picture above a Close button and opens the linked page when the picture
 * is clicked. Form builds the widgets, the constructor fills in the picture and connects the
 * click, and imageLabel_clicked() hands the address to openNotificationLink(). That function tests
 * the address and passes it to the installed opener or, when there is none, to the desktop.
 */
#include "online/notify/mnotificationsdlg.h"

#include "online/notify/mclickablelabel.h"
#include "online/notify/mnotification.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// One opener for the whole process; while it is empty, the desktop's browser is used.
MNotificationLinkOpener& linkOpener()
{
    static MNotificationLinkOpener opener;
    return opener;
}

} // namespace

struct MNotificationsDlg::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    MClickableLabel* imageLabel = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("MNotificationsDlg"));
        dialog->resize(182, 127);
        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        imageLabel = new MClickableLabel(dialog);
        imageLabel->setObjectName(QStringLiteral("imageLabel"));
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(imageLabel->sizePolicy().hasHeightForWidth());
        imageLabel->setSizePolicy(policy);
        verticalLayout->addWidget(imageLabel);
        // Margins and spacing are zero so that the picture reaches the dialog's edges; fixed
        // spacers like this one set the gaps around the button instead.
        verticalLayout->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Close);
        horizontalLayout->addWidget(buttonBox);
        horizontalLayout->addItem(new QSpacerItem(8, 5, QSizePolicy::Fixed, QSizePolicy::Minimum));
        verticalLayout->addLayout(horizontalLayout);
        verticalLayout->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
        dialog->setWindowTitle(
            QCoreApplication::translate("MNotificationsDlg", "Reva Vovivova Notification"));
        imageLabel->setText(QString());
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        // Close has the reject role, so pressing it arrives here and ends the dialog.
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        // This connects slots named on_<object>_<signal>. imageLabel_clicked() lacks the "on_"
        // prefix, so the constructor connects it by hand.
        QMetaObject::connectSlotsByName(dialog);
    }
};

MNotificationsDlg::MNotificationsDlg(const QPixmap& picture, const QUrl& clickUrl, QWidget* parent)
    : MFixedSizeDialog(parent)
    , m_ui(std::make_unique<Form>())
    , m_clickUrl(clickUrl)
{
    m_ui->setupUi(this);
    // The picture has to follow setupUi(), which creates the label and sets an empty text; setting
    // a text later would remove the picture.
    m_ui->imageLabel->setPixmap(picture);
    // The hand cursor appears under the same test that openNotificationLink() applies, so it
    // promises a link just when a click opens one.
    if (isWebAddress(m_clickUrl))
        m_ui->imageLabel->setCursor(Qt::PointingHandCursor);
    setMacFixedSize();
    connect(m_ui->imageLabel, &MClickableLabel::clicked, this, &MNotificationsDlg::imageLabel_clicked);
}

// Defined here because the unique_ptr needs the complete Form to delete it.
MNotificationsDlg::~MNotificationsDlg() = default;

void MNotificationsDlg::imageLabel_clicked()
{
    openNotificationLink(m_clickUrl);
}

void openNotificationLink(const QUrl& url)
{
    // The address comes from the feed: nothing but a web page is handed to the desktop.
    if (!isWebAddress(url))
        return;
    if (linkOpener())
        linkOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void setNotificationLinkOpener(MNotificationLinkOpener opener)
{
    linkOpener() = std::move(opener);
}
