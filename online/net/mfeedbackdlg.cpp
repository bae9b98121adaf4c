/*
 * Builds the feedback form by hand and carries one send from click to result. Slots are bound by
 * object name, so typing drives on_message_textChanged() and Send drives on_sendButton_clicked().
 * The click handler puts the text together, hands it to an MFeedbackPost on its own stack and runs
 * local event loops, so once a post has started it returns only with the outcome known. Questions
 * and warnings go through the replaceable prompt() function.
 */
#include "online/net/mfeedbackdlg.h"

#include "online/net/mdownloader.h"
#include "online/net/mfeedbackpost.h"
#include "online/net/mwebhosts.h"

#include "foundation/objects/clists.h"
#include "foundation/program/mversion.h"
#include "foundation/text/memail.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSysInfo>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QLabel* wrappedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The reference leads to one function shared by the whole process, so an assignment through it
// replaces the later questions and warnings of this dialog until it is assigned again.
MFeedbackDlg::Prompt& MFeedbackDlg::prompt()
{
    static Prompt shown = [](QWidget* parent, QMessageBox::Icon icon, const QString& title,
                              const QString& text, QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, title, text, buttons, parent);
        box.setDefaultButton(QMessageBox::NoButton);
        return QMessageBox::StandardButton(box.exec());
    };
    return shown;
}

MFeedbackDlg::MFeedbackDlg(QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MFeedbackDlg"));
    resize(423, 494);
    setWindowTitle(tr("Send Feedback"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    QMargins margins = outer->contentsMargins();
    margins.setBottom(6);
    outer->setContentsMargins(margins);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(24);
    outer->addLayout(column);

    auto* labels = new QVBoxLayout;
    labels->setObjectName(QStringLiteral("verticalLayout"));
    labels->setSpacing(18);
    labels->addWidget(wrappedLabel(QStringLiteral("label"),
        tr("Send comments, suggestions, and problems using the space below."), this));
    labels->addWidget(wrappedLabel(QStringLiteral("label_2"),
        tr("If you would like a reply, please include your e-mail address."), this));
    labels->addWidget(wrappedLabel(QStringLiteral("label_3"),
        tr("When reporting a problem please provide as much detail as possible so that the problem can be "
           "recreated.  If possible, recreate the error yourself."),
        this));
    column->addLayout(labels);

    auto* entry = new QVBoxLayout;
    entry->setObjectName(QStringLiteral("verticalLayout_2"));
    m_message = new QTextEdit(this);
    m_message->setObjectName(QStringLiteral("message"));
    // Formatting in pasted text is dropped on entry, as only plain text is sent.
    m_message->setAcceptRichText(false);
    m_message->setPlaceholderText(tr("Love your software guys!  Keep up the great work."));
    // The stretch of 1 gives spare height to the message and not to the information block.
    entry->addWidget(m_message, 1);
    entry->addSpacing(18);
    m_includeSysInfo
        = new QCheckBox(tr("Automatically include the following basic system information"), this);
    m_includeSysInfo->setObjectName(QStringLiteral("includeSysInfo"));
    m_includeSysInfo->setChecked(true);
    entry->addWidget(m_includeSysInfo);
    m_extraInfo = new QTextEdit(this);
    m_extraInfo->setObjectName(QStringLiteral("extraInfo"));
    m_extraInfo->setReadOnly(true);
    m_extraInfo->setLineWrapMode(QTextEdit::NoWrap);
    entry->addWidget(m_extraInfo);
    column->addLayout(entry);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(0);
    m_sendButton = new QPushButton(tr("Send"), this);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addStretch();
    buttons->addWidget(m_sendButton);
    buttons->addSpacing(10);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    column->addLayout(buttons);
    // Connected by hand, because the class has no on_cancelButton_clicked() slot for
    // connectSlotsByName() to find.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The text must be in place before its height is measured below; the width of one letter is
    // added as slack. This field is only a preview, since sending calls systemInformation() again.
    m_extraInfo->setPlainText(systemInformation());
    // The whole block shows without scrolling.
    m_extraInfo->setMinimumHeight(int(m_extraInfo->document()->size().height())
        + m_extraInfo->fontMetrics().horizontalAdvance(QLatin1Char('i')));
    // A style answers with a negative value when it has no single spacing for all controls; 6
    // pixels are used then.
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    entry->setSpacing(spacing >= 0 ? spacing : 6);
    // Binds the two on_ slots by the object names set above, so it must run after those children
    // exist and are named; renaming one would cut its slot off.
    QMetaObject::connectSlotsByName(this);
    // The empty message has sent no change signal yet, so this call greys Send at the start.
    on_message_textChanged();
}

MFeedbackDlg::~MFeedbackDlg() = default;

// The facts are gathered anew on each call, so the block that is sent can differ from the preview
// if, say, a screen was added meanwhile.
QString MFeedbackDlg::systemInformation()
{
    QStringList lines;
    lines << QStringLiteral("%1 - %2 (Version %3)")
                 .arg(QCoreApplication::applicationName(), webhosts::installationText(),
                     QString::fromLatin1(programVersion().print(2).constData()));
    lines << QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelVersion()
            + QLatin1Char(')');
    const QList<QScreen*> screens = QGuiApplication::screens();
    // virtualSize() spans the screens that form one desktop: two of 1920 x 1080 side by side give
    // 3840 x 1080. With no screen the default QSize prints as -1 x -1.
    const QSize desktop = screens.isEmpty() ? QSize() : screens.first()->virtualSize();
    lines << QStringLiteral("Screen resolution: %1 x %2").arg(desktop.width()).arg(desktop.height());
    if (screens.size() > 1)
        lines << QStringLiteral("Num screens: %1").arg(screens.size());
    // Without a default printer the name is empty and the line ends after its label.
    lines << QStringLiteral("Default printer: ") + QPrinterInfo::defaultPrinter().makeAndModel();
    return lines.join(QLatin1Char('\n'));
}

void MFeedbackDlg::on_message_textChanged()
{
    // Five characters keep Send grey and six enable it; blanks and line ends count too.
    m_sendButton->setEnabled(m_message->toPlainText().size() > 5);
}

void MFeedbackDlg::on_sendButton_clicked()
{
    const QString message = m_message->toPlainText();
    CStringArray addresses;
    extractEmailAddresses(CString(message), &addresses);
    // An address is wanted but not required: Yes goes on, while any other answer leaves the form
    // open with its text untouched.
    if (addresses.isEmpty()) {
        const QMessageBox::StandardButton answer
            = prompt()(this, QMessageBox::Question, tr("No Email Address"),
                tr("You did not include an email address.  We will have no way to reply to your feedback.\n\n"
                   "Send the message anyway?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes)
            return;
    }
    // With the box ticked the text is the information lines, a row of 51 dashes, an empty line and
    // then the message.
    const QString text = m_includeSysInfo->isChecked() ? systemInformation() + QLatin1Char('\n')
            + QString(51, QLatin1Char('-')) + QStringLiteral("\n\n") + message
                                                       : message;

    // The destructor of this local aborts a running reply, so it must live until the post has
    // finished; the waits below see to that.
    MFeedbackPost post(webhosts::networkManager());
    m_sendButton->setEnabled(false);
    post.send(webhosts::webHostUrl(QStringLiteral("/auto-scripts/auth/feedback.cgi")),
        webhosts::userAgent(QStringLiteral("Reva Vovivova LLC Customer Feedback Agent")).toUtf8(),
        webhosts::installationText(), text);
    // send() can fail at once, emitting finished() before anything is connected and leaving no
    // reply to follow. Testing the flag avoids waiting for a signal that has already gone by.
    if (!post.isFinished()) {
        QEventLoop wait;
        // A quit() that arrives while this loop is not running has no effect, so an end during
        // progress.exec() is not remembered here. That is why isFinished() is asked again before
        // wait.exec().
        connect(&post, &MFeedbackPost::finished, &wait, &QEventLoop::quit);
        MDownloader progress(post.reply(), this);
        progress.closeWhenFinished = true;
        progress.showDelay = 2000;
        progress.exec();
        // The progress dialog may close (Escape) before the post has ended; its end is bounded.
        if (!post.isFinished())
            wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Goes back to the length rule instead of simply enabling the button.
    on_message_textChanged();
    m_failure = post.failure();
    // An empty failure text is the mark of success here, so each failed end has to supply some
    // text.
    if (m_failure.isEmpty()) {
        accept();
        return;
    }
    prompt()(this, QMessageBox::Warning, tr("Send Feedback"),
        tr("Your feedback could not be sent (%1).\n\nYour message is still here, so you can try again later.")
            .arg(m_failure),
        QMessageBox::Ok);
}
