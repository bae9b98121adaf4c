#pragma once
// A modal dialog or popup menu that no test answers would hold its test in exec() until ctest's
// own timeout, unnamed.  The watch fails the running test by name after a deadline, says which
// window was left open, and closes it so the run goes on.  Progress dialogs are left alone: they
// end with their work, which has bounds of its own.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class ModalWatch : public QObject
{
public:
    // KELBOR_MODAL_DEADLINE_MS overrides the deadline of the watch that every test executable
    // installs.
    static constexpr int defaultDeadlineMs = 20000;

    explicit ModalWatch(int deadlineMs, QObject* parent = nullptr);
    int deadlineMs() const { return m_deadlineMs; }
    void setDeadlineMs(int ms) { m_deadlineMs = ms; }
    // The watch main() installed, for a test of the watch itself.
    static ModalWatch* installed();
    static void install(ModalWatch* watch);

private:
    void look();

    int m_deadlineMs;
    QTimer m_timer;
    QPointer<QWidget> m_watched;
    QElapsedTimer m_since;
};
