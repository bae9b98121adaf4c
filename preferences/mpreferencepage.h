#pragma once
// The base of every page of the preferences dialog: it edits the dialog's working copy, and answers
// the dialog's two questions, restore your defaults and may the dialog close.
#include <QWidget>

#include <functional>

class MPreferences;

class MPreferencePage : public QWidget
{
    Q_OBJECT
public:
    MPreferencePage(MPreferences* prefs, QWidget* parent);

    // Warnings of the pages go through this (parent, title, text); by default a warning box.  Tests
    // capture them.
    using MessageSink = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    static void setMessageSink(MessageSink sink);
    static void warn(QWidget* parent, const QString& title, const QString& text);

public slots:
    virtual void restoreDefaults();
    virtual bool okToAccept();

protected:
    MPreferences& prefs() const { return *m_prefs; }
    // The defaults, from a fresh record.
    static MPreferences defaults();

private:
    MPreferences* m_prefs;
};

// The embedded pictures of the pages; safe to call more than once.
void initPreferencesResources();
