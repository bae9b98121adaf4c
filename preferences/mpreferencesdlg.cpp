/*
 * Shows the preference pages beside a list and lets them edit one working copy, m_prefs. OK asks
 * the pages for consent, bounds the values and closes the dialog, whose accepted signal leads
 * through wasAccepted to applyPreferences. There the copy replaces the global preferences, reaches
 * the open document and is saved. Cancel skips this path, so the copy is dropped with the dialog.
 */
#include "preferences/mpreferencesdlg.h"

#include "preferences/mpreferencepagechoices.h"
#include "preferences/mpreferencepagedivido.h"
#include "preferences/mpreferencepagegeneral.h"
#include "preferences/mpreferencepageheading.h"
#include "preferences/mpreferencepagelayout.h"
#include "preferences/mpreferencepagemargins.h"

#include "document/mdocument.h"
#include "document/mdocumentdefaults.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
std::function<void(const MPreferences&)>& signInHook()
{
    // Created on first use and returned by reference, so the setter and applyPreferences share one
    // hook. It is empty until set, so it must be tested before a call.
    static std::function<void(const MPreferences&)> hook;
    return hook;
}
} // namespace

void MPreferencesDlg::setSignInPreferencesHook(std::function<void(const MPreferences&)> hook)
{
    signInHook() = std::move(hook);
}

MPreferencesDlg::MPreferencesDlg(MDocument* document, QWidget* parent)
    : QDialog(parent)
    , m_prefs(preferences())
    , m_document(document)
{
    initPreferencesResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MPreferencesDlg"));
    resize(620, 500);
    setMinimumSize(620, 500);
    setWindowTitle(tr("Preferences"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_listWidget = new QListWidget(this);
    m_listWidget->setObjectName(QStringLiteral("listWidget"));
    m_listWidget->setMinimumWidth(150);
    m_listWidget->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_listWidget->setDropIndicatorShown(false);
    m_listWidget->setSpacing(2);
    m_listWidget->setSelectionRectVisible(true);
    const bool sorting = m_listWidget->isSortingEnabled();
    m_listWidget->setSortingEnabled(false);
    // The order here must match that of the addWidget calls for the pages below, because a row
    // number is used directly as a page index: margins is 3 in both.
    for (const QString& text : {tr("General"), tr("Default Heading"), tr("Multiple Choice"),
             tr("Default Page Settings"), tr("Question Layout"), tr("Notation"), tr("Duro Revoz")})
        m_listWidget->addItem(text);
    m_listWidget->setSortingEnabled(sorting);
    horizontalLayout->addWidget(m_listWidget);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_stackedWidget->setMinimumSize(400, 300);
    horizontalLayout->addWidget(m_stackedWidget, 1);
    verticalLayout->addLayout(horizontalLayout);
    m_buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MPreferencesDlg::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The pages get a pointer to the member m_prefs. As children they are destroyed after the
    // members of this dialog, so a page destructor must not use prefs(); the margins page reads
    // just its own combo box there.
    m_stackedWidget->addWidget(new MPreferencePageGeneral(&m_prefs, this));
    m_stackedWidget->addWidget(new MPreferencePageHeading(&m_prefs, this));
    m_stackedWidget->addWidget(new MPreferencePageChoices(&m_prefs, this));
    m_stackedWidget->addWidget(new MPreferencePageMargins(&m_prefs, this));
    m_stackedWidget->addWidget(new MPreferencePageLayout(&m_prefs, this));
    m_stackedWidget->addWidget(new MPreferencePageFunctions(&m_prefs, this));
    m_stackedWidget->addWidget(new MPreferencePageDivido(&m_prefs, this));
    m_listWidget->setCurrentRow(0);

    const int listWidth = QFontMetrics(m_listWidget->font())
                              .horizontalAdvance(QStringLiteral("Default Page Settings xxxxxxxx"));
    m_listWidget->setMinimumWidth(listWidth);
    // The pages take the rest; with large fonts the dialog grows rather than cutting a page off.
    m_listWidget->setMaximumWidth(listWidth);
    // expandedTo takes the larger of each dimension: a hint of 700 by 450 gives 700 by 500.
    resize(sizeHint().expandedTo(QSize(620, 500)));
    connect(m_buttonBox->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
        &MPreferencesDlg::onRestoreDefaults_clicked);
    connect(m_listWidget, &QListWidget::currentRowChanged, m_stackedWidget, &QStackedWidget::setCurrentIndex);
    connect(this, &QDialog::accepted, this, &MPreferencesDlg::wasAccepted);
}

// The pages are children; the choices and margins pages store their view keys as they go.
MPreferencesDlg::~MPreferencesDlg() = default;

void MPreferencesDlg::accept()
{
    for (int i = 0; i < m_stackedWidget->count(); ++i) {
        auto* page = qobject_cast<MPreferencePage*>(m_stackedWidget->widget(i));
        // The first page that refuses stops the loop and is brought to the front; later pages are
        // not asked and the dialog stays open.
        if (page && !page->okToAccept()) {
            m_stackedWidget->setCurrentIndex(i);
            const QSignalBlocker block(m_listWidget);
            m_listWidget->setCurrentRow(i);
            return;
        }
    }
    // What no page bounds (a pasted text of megabytes) is bounded here, and said.
    const QStringList changed = m_prefs.boundValues();
    // m_prefs has already been altered at this point, so the message reports what was done, and
    // acceptance goes on with the bounded values.
    if (!changed.isEmpty())
        MPreferencePage::warn(this, MPreferences::resetNoticeTitle(), MPreferences::resetNotice(changed));
    QDialog::accept();
}

void MPreferencesDlg::onRestoreDefaults_clicked()
{
    // Restores the page in view, and in m_prefs alone, so Cancel still undoes it. With no current
    // row the cast gives null and nothing happens.
    if (auto* page = qobject_cast<MPreferencePage*>(m_stackedWidget->widget(m_listWidget->currentRow())))
        page->restoreDefaults();
}

void MPreferencesDlg::wasAccepted()
{
    applyPreferences(m_prefs, m_document);
}

void MPreferencesDlg::applyPreferences(const MPreferences& changed, MDocument* document)
{
    // Every comparison of old with new must come before global is overwritten below.
    MPreferences& global = preferences();
    const MHeading oldHeading = defaultHeading(global);
    const MHeading newHeading = defaultHeading(changed);
    // The document takes the new heading only while its own still equals the old default; a
    // heading that differs is kept.
    if (document && document->heading() == oldHeading && newHeading != oldHeading)
        document->setHeading(newHeading);

    const bool choicesChanged = changed.NumChoices != global.NumChoices;
    const bool lettersChanged = changed.Letters.toByteArray() != global.Letters.toByteArray();
    // Compared as yes or no, so a change from 1 to 2 does not count as a new layout.
    const bool layoutChanged = (changed.TightLayout != 0) != (global.TightLayout != 0);
    const bool serviceChanged = (changed.DividoAutoSignOut != 0) != (global.DividoAutoSignOut != 0)
        || (changed.DividoRememberEmail != 0) != (global.DividoRememberEmail != 0);

    global = changed;
    global.applyToPainting();

    if (document) {
        document->setTightLayout(global.TightLayout);
        if (layoutChanged) {
            document->invalidateLayout();
            emit document->changed();
        }
        // When both changed, the choice count is set before the questions are renumbered. If
        // neither changed, this block does not set the modified mark.
        if (choicesChanged) {
            document->setChoiceCount(global.NumChoices);
            if (lettersChanged)
                document->renumberQuestions();
            document->setModified(true);
        } else if (lettersChanged) {
            document->renumberQuestions();
            document->setModified(true);
        }
    }
    // Runs after the assignment, so the hook gets the new values, and it runs without a document
    // too.
    if (serviceChanged && signInHook())
        signInHook()(global);
    global.save();
}
