/*
 * Gives a preferences page its fallback behaviour: nothing to restore, closing allowed, and
 * warnings shown in a message box unless a sink is set.
 */
#include "preferences/mpreferencepage.h"

#include "framework/mpreferences.h"

#include <QMessageBox>

MPreferencePage::MPreferencePage(MPreferences* prefs, QWidget* parent)
    : QWidget(parent)
    , m_prefs(prefs)
{
}

void MPreferencePage::restoreDefaults() { }

bool MPreferencePage::okToAccept()
{
    return true;
}

namespace {
// A function-local static is built on first use, so a sink can be set at any stage of start-up.
MPreferencePage::MessageSink& messageSink()
{
    static MPreferencePage::MessageSink sink;
    return sink;
}
} // namespace

void MPreferencePage::setMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

void MPreferencePage::warn(QWidget* parent, const QString& title, const QString& text)
{
    if (messageSink())
        messageSink()(parent, title, text);
    else
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

MPreferences MPreferencePage::defaults()
{
    MPreferences fresh;
    fresh.setDefaults();
    return fresh;
}

static void initResourcesOnce()
{
    Q_INIT_RESOURCE(preferences);
}

void initPreferencesResources()
{
    // The static initialiser runs once, so later calls do nothing.
    static const bool done = (initResourcesOnce(), true);
    Q_UNUSED(done);
}
