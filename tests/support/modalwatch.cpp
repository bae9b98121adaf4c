/*
 * Polls for an open popup or modal dialog and closes one that stays too long, recording a test
 * failure. The timer also fires inside the event loop of exec(), which lets look() run while a
 * test is blocked there. Between looks it remembers the window and when it was first seen; another
 * window, none, or a progress window ends that wait.
 */
#include "modalwatch.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

ModalWatch* g_installed = nullptr;

bool endsByItself(const QWidget* widget)
{
    // The class name also catches progress windows that do not derive from QProgressDialog.
    return qobject_cast<const QProgressDialog*>(widget)
        || QByteArray(widget->metaObject()->className()).contains("Progress");
}

QString describe(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->windowTitle().isEmpty())
        text += QStringLiteral(" \"") + widget->windowTitle() + QLatin1Char('"');
    if (const auto* box = qobject_cast<const QMessageBox*>(widget))
        text += QStringLiteral(": ") + box->text();
    return text;
}

} // namespace

ModalWatch::ModalWatch(int deadlineMs, QObject* parent)
    : QObject(parent)
    , m_deadlineMs(deadlineMs)
{
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatch::look);
    m_timer.start();
}

ModalWatch* ModalWatch::installed()
{
    return g_installed;
}

void ModalWatch::install(ModalWatch* watch)
{
    g_installed = watch;
}

void ModalWatch::look()
{
    QWidget* open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (!open || endsByItself(open)) {
        m_watched.clear();
        return;
    }
    // The clock starts at the first look that finds the window, not when it opened. m_watched is a
    // QPointer and turns null when its window is destroyed, so a new window at the same address is
    // timed afresh.
    if (open != m_watched) {
        m_watched = open;
        m_since.start();
        return;
    }
    if (m_since.elapsed() < m_deadlineMs)
        return;
    ADD_FAILURE() << "No test answered a window within " << m_deadlineMs
                  << " ms, so it was closed: " << describe(open).toStdString();
    // Forgotten here, so a window that stays open despite the request gets a new full deadline and
    // is then reported again.
    m_watched.clear();
    if (auto* dialog = qobject_cast<QDialog*>(open))
        dialog->reject();
    else
        open->close();
}
