#pragma once
// The shell's side of the long document commands: a progress window over the main window while
// the document works, and the teacher's answers on the way.  The operations themselves are plain
// document functions that report progress through a callback; these classes show it.
//
// Regenerate All cannot be cancelled (its window has no close button and ignores Escape); printing
// several versions can, between versions; opening a file shows its window only while it reads.
#include <QPointer>
#include <QString>

#include <functional>

class MDocument;
class QLabel;
class QProgressBar;
class QWidget;
class MProgressWindow;

// The window a long command shows; modal to its parent window, never a nested event loop.
class MProgressFlow
{
public:
    MProgressFlow(QWidget* parent, const QString& title, bool cancellable);
    ~MProgressFlow();
    MProgressFlow(const MProgressFlow&) = delete;
    MProgressFlow& operator=(const MProgressFlow&) = delete;

    // Shows the window on first use, sets its text and bar and lets it paint; false once the
    // teacher pressed Cancel.
    bool report(const QString& text, int done, int total);
    bool cancelled() const;
    // Null before the first report and after the flow ended.
    QWidget* window() const;
    QString text() const;
    int value() const;
    int maximum() const;
    // Tests press Cancel here, as the teacher would.
    void cancel();

private:
    QWidget* m_parent;
    QString m_title;
    bool m_cancellable;
    bool m_cancelled = false;
    QPointer<MProgressWindow> m_window;
};

// Regenerate All: the progress of the questions, and when a topic ran out of distinct questions
// the question whether to keep trying.
class MRegenerateAllFlow
{
public:
    // Answers the shortfall question: true keeps trying.  The default asks with the framework's
    // "Possibilities Exhausted" dialog.
    using ShortfallAsker = std::function<bool(QWidget* parent, int generated)>;
    explicit MRegenerateAllFlow(QWidget* parent);

    void setShortfallAsker(ShortfallAsker asker) { m_asker = std::move(asker); }
    // Called at every progress report with the shown window; tests look at it here.
    void setObserver(std::function<void(const MProgressFlow&)> observer) { m_observer = std::move(observer); }
    // True when some set had questions: the caller renumbers and marks the document modified.
    bool run(MDocument& document);

private:
    QWidget* m_parent;
    ShortfallAsker m_asker;
    std::function<void(const MProgressFlow&)> m_observer;
};
