#pragma once
// The Modify menu: the commands on the whole assignment (heading, scale, starting number,
// regenerate, answer formats, scrambles, preferences), and the page length's buttons, the respace
// button and the columns box beside them.
#include <QObject>

class MDocument;
class MainWindow;
class QAction;

class MModifyCommands : public QObject
{
    Q_OBJECT
public:
    MModifyCommands(MainWindow& window, MDocument* document);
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
    void columnsChosen(int index);

private:
    void fitToPages(int pages);

    MainWindow& m_window;
    MDocument* m_document;
};
