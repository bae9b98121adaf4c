/*
 * Shows progress for commands that keep the main thread busy. MProgressFlow makes its window at
 * the first report() and handles waiting events at each one, which keeps the window painted and
 * lets a Cancel click through; report() returns false once cancelled, and the caller has to stop.
 * MRegenerateAllFlow ties such a flow to the document's regeneration through two hooks, one for
 * progress and one that asks whether to go on.
 */
#include "app/commands/mlongcommandflows.h"

#include "document/mdocument.h"
#include "framework/dialogs/mgenerateprogress.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Only notes the click on Cancel; MProgressFlow reads the flag and deletes the window.
class MProgressWindow : public QDialog
{
public:
    MProgressWindow(QWidget* parent, const QString& title, bool cancellable)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("MProgressWindow"));
        setWindowTitle(title);
        // Without a close button: only Cancel, where there is one, ends the command early.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        setWindowModality(Qt::WindowModal);
        auto* column = new QVBoxLayout(this);
        column->setSizeConstraint(QLayout::SetFixedSize);
        label = new QLabel(this);
        label->setMinimumSize(280, 0);
        label->setWordWrap(true);
        column->addWidget(label);
        bar = new QProgressBar(this);
        bar->setTextVisible(false);
        column->addWidget(bar);
        if (cancellable) {
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
            connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancelPressed = true; });
            column->addWidget(buttons);
        }
    }
    // Escape and the window manager's close do not end the command; Cancel does.
    void reject() override { }

    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    bool cancelPressed = false;
};

MProgressFlow::MProgressFlow(QWidget* parent, const QString& title, bool cancellable)
    : m_parent(parent)
    , m_title(title)
    , m_cancellable(cancellable)
{
}

MProgressFlow::~MProgressFlow()
{
    // The parent may have deleted the window already; the QPointer is then null and the delete
    // does nothing.
    delete m_window.data();
}

bool MProgressFlow::report(const QString& text, int done, int total)
{
    if (!m_window) {
        m_window = new MProgressWindow(m_parent, m_title, m_cancellable);
        m_window->show();
    }
    m_window->label->setText(text);
    // The maximum is set first because the bar ignores a value outside its range. It is at least
    // 1, since a range of 0 to 0 would show a busy bar: 0 of 0 becomes 0 of 1, and 5 of 3 becomes
    // 3 of 3.
    m_window->bar->setMaximum(qMax(total, 1));
    m_window->bar->setValue(qBound(0, done, qMax(total, 1)));
    // Paint, and take a Cancel click; every other input waits behind the modal window.
    QApplication::processEvents();
    // Once set, it stays set, so later reports return false too.
    m_cancelled = m_cancelled || m_window->cancelPressed;
    return !m_cancelled;
}

bool MProgressFlow::cancelled() const
{
    return m_cancelled;
}

QWidget* MProgressFlow::window() const
{
    return m_window.data();
}

QString MProgressFlow::text() const
{
    return m_window ? m_window->label->text() : QString();
}

int MProgressFlow::value() const
{
    return m_window ? m_window->bar->value() : 0;
}

int MProgressFlow::maximum() const
{
    return m_window ? m_window->bar->maximum() : 0;
}

void MProgressFlow::cancel()
{
    if (m_cancellable)
        m_cancelled = true;
}

MRegenerateAllFlow::MRegenerateAllFlow(QWidget* parent)
    : m_parent(parent)
    , m_asker([](QWidget* p, int generated) {
        MRegenerateFailedDlg dialog(p);
        dialog.setNumGenerated(generated);
        return dialog.exec() == MRegenerateFailedDlg::KeepTrying;
    })
{
}

bool MRegenerateAllFlow::run(MDocument& document)
{
    MProgressFlow flow(m_parent, QCoreApplication::translate("MGenerateProgress", "Generating..."), false);
    // The hooks refer to the local flow and must not be called after run() returns.
    MRegenerateHooks hooks;
    hooks.progress = [&](int done, int total) {
        // The text names the question in hand, the bar those finished: 0 of 5 reads #1, and 5 of 5
        // stays at #5.
        const int n = qMax(0, qMin(done + 1, total));
        flow.report(QCoreApplication::translate("MGenerateProgress", "Generating question #%1 of %2...")
                        .arg(n)
                        .arg(total),
            done, total);
        if (m_observer)
            m_observer(flow);
    };
    // With no asker the answer is to stop.
    hooks.keepTrying
        = [&](int done, int) { return m_asker && m_asker(flow.window() ? flow.window() : m_parent, done); };
    return document.regenerateAll(hooks);
}
