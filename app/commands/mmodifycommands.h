#pragma once
// The Modify menu: the commands on the whole assignment (heading, scale, starting number,
// regenerate, answer formats, scrambles, preferences), and the page length's buttons, the respace
// button and the columns box beside them.
#include <QObject>

class MDocument;
class MShellContext;
class QAction;

class MModifyCommands : public QObject
{
    Q_OBJECT
public:
    explicit MModifyCommands(MShellContext& shell);
    // Connects the menu's actions and the page length's buttons once the window has made them.
    void wire();

    // The page count to fit for one page shorter (longer) of an assignment of pages pages.
    static int pagesAfterShorter(double pages);
    static int pagesAfterLonger(double pages);

public slots:
    void heading();
    void scale();
    void startingNumber();
    void regenerateAll();
    void allFreeResponse();
    void allMultipleChoice();
    void scrambleChoices();
    void scrambleQuestionsBySet();
    void scrambleQuestionsAll();
    void scrambleQuestionsByDirections();
    void consolidateQuestionSets();
    void regroupByDirections();
    void editPreferences();
    void respace();
    void onePageShorter();
    void onePageLonger();
    void desiredLength(QAction* action);
    // The page view shows this many columns (1 or 2).
    void columnsChosen(int columns);

private:
    void fitToPages(int pages);

    MShellContext& m_shell;
    MDocument* m_document;
};
