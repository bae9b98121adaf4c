#include "preferences/maboutbox.h"

#include "preferences/mpreferencepage.h"

#include "document/mheading.h"
#include "foundation/program/mversion.h"
#include "framework/widgets/mscalingpixmapwidget.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

MAboutBox::MAboutBox(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    initPreferencesResources();
    setObjectName(QStringLiteral("MAboutBox"));
    resize(649, 227);
    const QString product = productDisplayName();
    setWindowTitle(tr("About %1").arg(product));

    auto* layout = new QVBoxLayout(this);
    // Zero margins let the banner touch the window's edges; the text rows below set side margins
    // of 10 for themselves.
    layout->setContentsMargins(0, 0, 0, layout->contentsMargins().bottom());
    m_banner = new MScalingPixmapWidget(this);
    m_banner->setObjectName(QStringLiteral("banner"));
    layout->addWidget(m_banner);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(10, 0, 10, 0);
    m_name = new QLabel(product, this);
    m_name->setObjectName(QStringLiteral("name"));
    auto* separator = new QLabel(QStringLiteral(" - "), this);
    separator->setObjectName(QStringLiteral("label"));
    m_version = new QLabel(tr("Version %1").arg(programVersion().print(2).toQString()), this);
    m_version->setObjectName(QStringLiteral("version"));
    for (QLabel* l : {m_name, separator, m_version}) {
        l->setAlignment(Qt::AlignCenter);
        nameRow->addWidget(l);
    }
    nameRow->addStretch(1);
    layout->addLayout(nameRow);
    layout->addSpacing(20);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    auto* notices = new QVBoxLayout;
    // Taken from the clock each time the box is built, so the maker's notice shows the current
    // year.
    const QString year = QString::number(QDate::currentDate().year());
    auto* makerNotice = new QLabel(tr("Copyright %1 Reva Vovivova.  All rights reserved.").arg(year), this);
    m_qtLabel = new QLabel(tr("This program uses the <a href=\"Qt\" style=\"color: gray;\">Qt toolkit</a> "
                              "under the GNU LGPL version 2.1."),
        this);
    m_qtLabel->setObjectName(QStringLiteral("qtLabel"));
    m_qtLabel->setTextFormat(Qt::RichText);
    // The toolkit's rights do not start each year anew: the notice names the version it covers,
    // whose own About box gives its holders and years.
    auto* toolkitNotice
        = new QLabel(tr("Qt %1 is copyright its rights holders.").arg(QString::fromLatin1(qVersion())), this);
    toolkitNotice->setObjectName(QStringLiteral("toolkitNotice"));
    m_labelMacOnly = new QLabel(
        tr("Updates on another platform use a <a href=\"licence\">separate framework</a>."), this);
    m_labelMacOnly->setObjectName(QStringLiteral("labelMacOnly"));
    for (QLabel* l : {makerNotice, m_qtLabel, toolkitNotice, m_labelMacOnly})
        notices->addWidget(l);
    bottom->addLayout(notices);
    bottom->addItem(new QSpacerItem(60, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pushButton = new QPushButton(tr("OK"), this);
    m_pushButton->setObjectName(QStringLiteral("pushButton"));
    buttonColumn->addWidget(m_pushButton);
    bottom->addLayout(buttonColumn);
    layout->addLayout(bottom);
    connect(m_pushButton, &QPushButton::clicked, this, &QDialog::accept);
    // Connects linkActivated of the labels named qtLabel and labelMacOnly to the on_ slots below,
    // so both names must already be set and must match the slot names.
    QMetaObject::connectSlotsByName(this);

    for (QLabel* l : {makerNotice, toolkitNotice, m_qtLabel})
        l->setStyleSheet(QStringLiteral("QLabel {color: gray;}"));
    // A hidden widget takes no room in its layout, so this has to come before the final resize()
    // for the box to close up around the rest.
    m_labelMacOnly->hide();
    m_banner->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    m_banner->setPixmap(bannerPicture(devicePixelRatioF()));
    // Replaces the first size of 649 by 227 with what the finished contents ask for.
    resize(sizeHint());
}

// Uses the doubled picture only at a ratio of exactly 2.0 and only if that resource exists. A
// ratio of 1.5 or 3.0, or a missing doubled file, gives the ordinary one.
QPixmap MAboutBox::bannerPicture(qreal devicePixelRatio)
{
    initPreferencesResources();
    const QString doubled = QStringLiteral(":/AppSpecific/res/AboutBoxLogo 2x.png");
    if (devicePixelRatio == 2.0 && QFile::exists(doubled)) {
        QPixmap picture(doubled);
        // Tells Qt that two pixels make one unit of length, so an image 1200 pixels wide would be
        // laid out 600 wide and stay sharp.
        picture.setDevicePixelRatio(2.0);
        return picture;
    }
    return QPixmap(QStringLiteral(":/AppSpecific/res/AboutBoxLogo.png"));
}

// The link's address is ignored, as it only makes the words clickable; any click opens Qt's own
// About box over this one.
void MAboutBox::on_qtLabel_linkActivated(const QString&)
{
    QMessageBox::aboutQt(this, tr("About Qt"));
}

// The label stays hidden on this platform, so this never runs.
void MAboutBox::on_labelMacOnly_linkActivated(const QString&) { }
