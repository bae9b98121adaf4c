#pragma once
// The File menu: new, open, merge, save and save as, the recent files, printing, printing to PDF
// and page setup.  The window makes the menu's actions; this class runs them.
#include "document/operations/mprintversions.h"

#include <QObject>
#include <QString>

#include <functional>

class MDocument;
class MProgressFlow;
class MShellContext;
class QAction;
class QDialog;
class QMenu;
class QPainter;
class QPrinter;
class QWidget;

class MFileCommands : public QObject
{
    Q_OBJECT
public:
    explicit MFileCommands(MShellContext& shell);

    // Connects the menu's actions once the window has made them.
    void wire();
    // The four recent-file rows and the separator after them, hidden until there are files.
    void addRecentFileActions(QMenu* menu);
    void updateRecentFileActions();

    bool maybeSave();
    bool loadFile(const QString& path);
    bool saveFile(QString path);
    void setCurrentFile(const QString& path);
    const QString& currentFile() const { return m_currentFile; }
    QString suggestedFileName() const;
    QString startFolder() const;
    // Writes the assignment (and its answers, per the MAnswerLayout whatToPrint) to a PDF file.
    bool writePdf(const QString& path, int whatToPrint = AnswerSheet, bool includeAssignment = true);
    bool writePdf(const QString& path, const docops::MPrintChoices& choices, docops::MPrintReport* report);
    void setPrintObserver(std::function<void(MProgressFlow&)> observer)
    {
        m_printObserver = std::move(observer);
    }
    static QString freeVersionName(const QString& folder, const QString& base, const QString& suffix);
    static QString withDocumentExtension(const QString& path);
    static std::function<bool(QPrinter&, QWidget*)>& pageSetupRunner();

public slots:
    void newAssignment();
    void open();
    void merge();
    bool save();
    bool saveAs();
    void openRecent();
    void print();
    void printToPdf();
    void pageSetup();

private:
    // The print options dialog; false when cancelled (or the Save As the saved versions need).
    bool askPrintChoices(docops::MPrintChoices& choices);
    // Every version onto the painter, with a progress window for several; the view lets go of the
    // questions when their copies came back.
    docops::MPrintReport printWithProgress(
        QPainter* painter, const docops::MPrintChoices& choices, const QString& title);
    void showPrintReport(const QString& title, const docops::MPrintReport& report);

    MShellContext& m_shell;
    MDocument* m_document;
    QString m_currentFile;
    QAction* m_recentFileActions[4] = {};
    QAction* m_recentFilesSeparator = nullptr;
    std::function<void(MProgressFlow&)> m_printObserver;
};
