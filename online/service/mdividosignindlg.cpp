/*
 * Builds the sign-in dialog by hand and runs one attempt at a time through the client object.
 * Accepting the button box checks the two fields, locks the buttons and calls signIn; the client's
 * doneSignIn signal later either closes the dialog or unlocks it with an explanation. Between
 * those two points the dialog keeps no state of its own about the attempt: after a failure it asks
 * the client for the kind and the reason. The failure label and the details section stay hidden
 * until there is something to show, and fitHeight then makes room for them.
 */
#include "online/service/mdividosignindlg.h"

#include "online/service/mdividointerface.h"
#include "online/widgets/section.h"

#include "foundation/program/mhelp.h"
#include "foundation/text/mscrambler.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// The client is kept as a plain pointer that is used without a null test and is not deleted here,
// so it must be valid whenever an attempt is started or answered.
MDividoSignInDlg::MDividoSignInDlg(MDividoInterface* client, QWidget* parent)
    : QDialog(parent)
    , m_client(client)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MDividoSignInDlg"));
    resize(333, 112);
    setMinimumSize(300, 0);
    setWindowTitle(tr("Duro Revoz"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(tr("Sign in to Duro Revoz"), this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label);
    m_emailEdit = new QLineEdit(this);
    m_emailEdit->setObjectName(QStringLiteral("emailEdit"));
    m_emailEdit->setPlaceholderText(tr("Email address"));
    layout->addWidget(m_emailEdit);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setPlaceholderText(tr("Password"));
    layout->addWidget(m_passwordEdit);
    m_failureLabel = new QLabel(this);
    m_failureLabel->setObjectName(QStringLiteral("failureLabel"));
    m_failureLabel->setWordWrap(true);
    m_failureLabel->setTextFormat(Qt::PlainText);
    m_failureLabel->hide();
    layout->addWidget(m_failureLabel);
    m_details = new Section(tr("Details"), 100, this);
    m_details->setObjectName(QStringLiteral("details"));
    auto* detailsLayout = new QVBoxLayout;
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    m_detailsText = new QLabel(m_details);
    m_detailsText->setObjectName(QStringLiteral("detailsText"));
    m_detailsText->setWordWrap(true);
    // The reason shown here is supplied by the client at run time; as plain text, any tags in it
    // appear literally instead of being rendered.
    m_detailsText->setTextFormat(Qt::PlainText);
    detailsLayout->addWidget(m_detailsText);
    m_details->installContentLayout(detailsLayout);
    m_details->hide();
    layout->addWidget(m_details);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    // The href is only a token that makes the text clickable. The label is not told to open links
    // itself, so it emits linkActivated, and the slot chooses the page without looking at the
    // token.
    m_aboutLabel = new QLabel(tr("<a href=\"2\">About</a>"), this);
    m_aboutLabel->setObjectName(QStringLiteral("aboutLabel"));
    m_aboutLabel->setTextFormat(Qt::RichText);
    row->addWidget(m_aboutLabel);
    row->addSpacing(5);
    m_signUpLabel = new QLabel(tr("<a href=\"1\">Sign up</a>"), this);
    m_signUpLabel->setObjectName(QStringLiteral("signUpLabel"));
    m_signUpLabel->setTextFormat(Qt::RichText);
    row->addWidget(m_signUpLabel);
    row->addStretch(1);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    row->addWidget(m_buttonBox);
    layout->addLayout(row);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This connects the on_<object name>_<signal> slots for OK and both links. It finds children
    // by object name, so it has to run after the widgets are created and named; renaming one
    // without its slot silently drops the connection.
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(client, &MDividoInterface::doneSignIn, this, &MDividoSignInDlg::doneSignIn);
    // textEdited reports typing only, so presetEmail, which uses setText, does not trigger
    // fields_edited.
    connect(m_emailEdit, &QLineEdit::textEdited, this, &MDividoSignInDlg::fields_edited);
    connect(m_passwordEdit, &QLineEdit::textEdited, this, &MDividoSignInDlg::fields_edited);
}

MDividoSignInDlg::~MDividoSignInDlg() = default;

void MDividoSignInDlg::presetEmail(const QString& text)
{
    m_emailEdit->setText(text);
    if (!text.isEmpty())
        m_passwordEdit->setFocus(Qt::OtherFocusReason);
}

// Trimming serves only the test for emptiness: an address of three spaces counts as missing, while
// a password of three spaces counts as present. What signIn receives is the text as typed.
void MDividoSignInDlg::on_buttonBox_accepted()
{
    QString email = m_emailEdit->text();
    QString password = m_passwordEdit->text();
    m_details->hide();
    // Asked for here, before anything goes to the service.
    if (email.trimmed().isEmpty() || password.isEmpty()) {
        m_failureLabel->setText(missingText());
        m_failureLabel->show();
        (email.trimmed().isEmpty() ? m_emailEdit : m_passwordEdit)->setFocus(Qt::OtherFocusReason);
        scrubString(password);
        fitHeight();
        return;
    }
    // Locked before the call, because doneSignIn unlocks the box: if the answer came while signIn
    // was still running, locking afterwards would leave the dialog stuck. Cancel is in the same
    // box and is locked too.
    m_buttonBox->setEnabled(false);
    m_failureLabel->hide();
    m_client->signIn(email, password);
    scrubString(email);
    scrubString(password);
}

void MDividoSignInDlg::doneSignIn(bool success)
{
    if (success) {
        accept();
        return;
    }
    m_emailEdit->setStyleSheet(QStringLiteral("color: red"));
    m_passwordEdit->setStyleSheet(QStringLiteral("color: red"));
    // Selected so that the next keystroke replaces the whole rejected password.
    m_passwordEdit->selectAll();
    m_buttonBox->setEnabled(true);
    // A refused connection must not look like a wrong password.
    QString text;
    switch (m_client->signInFailure()) {
    case MDividoInterface::CredentialsRefused:
        text = tr("Duro Revoz did not accept this email address and password.");
        break;
    case MDividoInterface::AnswerUnusable:
        text = tr("Duro Revoz's answer could not be used, so you are not signed in.");
        break;
    case MDividoInterface::CredentialsMissing:
        text = missingText();
        break;
    // NoSignInFailure shares this text, so a failed attempt for which the client recorded no kind
    // still gets an explanation.
    case MDividoInterface::ServiceUnreachable:
    case MDividoInterface::NoSignInFailure:
        text = tr("Duro Revoz could not be reached, so you are not signed in.");
        break;
    }
    m_failureLabel->setText(text);
    m_failureLabel->show();
    const QString reason = m_client->signInFailureReason();
    // The text has to be in the label before installContentLayout below, since the section
    // measures its content at that moment.
    m_detailsText->setText(reason);
    // The section works out its heights from the content it is given, so it is given it again.
    if (QLayout* old = m_details->contentArea()->layout())
        old->removeWidget(m_detailsText);
    auto* detailsLayout = new QVBoxLayout;
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(m_detailsText);
    m_details->installContentLayout(detailsLayout);
    m_details->setVisible(!reason.isEmpty());
    fitHeight();
}

QString MDividoSignInDlg::missingText()
{
    return tr("Enter your email address and your password to sign in.");
}

// Call this after the labels have been filled and shown or hidden, because hidden widgets take no
// room in the layout. It only ever grows the dialog: at 333 by 112, a need of 180 gives 333 by
// 180, and a need of 90 changes nothing.
void MDividoSignInDlg::fitHeight()
{
    layout()->activate();
    // Wrapped labels get taller as the dialog gets narrower, so the height is asked for at the
    // current width.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    if (needed > height())
        resize(width(), needed);
}

void MDividoSignInDlg::fields_edited()
{
    // The program has no dark appearance, so the normal text colour is black.
    m_emailEdit->setStyleSheet(QStringLiteral("color:black"));
    m_passwordEdit->setStyleSheet(QStringLiteral("color:black"));
}

void MDividoSignInDlg::on_signUpLabel_linkActivated(const QString&)
{
    openWebAddress(MDividoInterface::signUpPage());
}

void MDividoSignInDlg::on_aboutLabel_linkActivated(const QString&)
{
    openWebAddress(MDividoInterface::homePage());
}
