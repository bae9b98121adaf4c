// Modify > Preferences and Help > About run their dialogs from the window.
#include "app/commands/mactionnames.h"
#include "shellfixture.h"

#include "preferences/maboutbox.h"
#include "preferences/mpreferencesdlg.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

namespace test_preferencescommand {

using shelltest::ShellTest;

namespace {
// The runner is shared by all windows and outlives a test, so the destructor puts back the one
// that calls exec(), even when an ASSERT leaves the test early.
struct RunnerGuard
{
    ~RunnerGuard()
    {
        MainWindow::dialogRunner() = [](QDialog& d) { return d.exec(); };
    }
};
} // namespace

TEST_F(ShellTest, PreferencesChangeTheOpenAssignment)
{
    RunnerGuard guard;
    QAction* action = window->findAction(actionname::Preferences);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    QStringList shown;
    // Stands in for exec(), which would block waiting for a user.
    MainWindow::dialogRunner() = [&shown](QDialog& dialog) {
        shown.append(dialog.objectName());
        if (auto* prefs = qobject_cast<MPreferencesDlg*>(&dialog)) {
            prefs->listWidget()->setCurrentRow(2);
            // Index 3 is the entry for 5 choices, the number expected below.
            prefs->findChild<QComboBox*>(QStringLiteral("numChoices"))->setCurrentIndex(3);
            prefs->buttonBox()->button(QDialogButtonBox::Ok)->click();
        } else {
            dialog.accept();
        }
        // Hands back the result the dialog was closed with, as exec() would.
        return dialog.result();
    };
    action->trigger();
    EXPECT_EQ(shown, QStringList {QStringLiteral("MPreferencesDlg")});
    // The choice must reach both the open assignment and the stored defaults.
    EXPECT_EQ(preferences().NumChoices, 5);
    EXPECT_EQ(QSettings().value(QStringLiteral("Defaults/NumChoices")).toInt(), 5);

    window->findAction(actionname::About)->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("MAboutBox"));
}

} // namespace test_preferencescommand
