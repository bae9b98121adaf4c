#pragma once
// One pane of the presentation view: one question painted large on white, optionally with its
// set's directions above it, its number, its answer and blue lines for working.
// Lengths in paintEvent are twips at the zoom (y up, 0 at the pane's top edge).
#include "foundation/painting/mintrect.h"
#include "foundation/text/cstring.h"

#include <QWidget>

class MQuestion;

class MPresentationViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MPresentationViewWidget(QWidget* parent = nullptr);

    MQuestion* question() const { return m_question; }
    int zoom() const { return m_zoom; }
    int printNumber() const { return m_printNumber; }
    const CString& directions() const { return m_directions; }
    int linesShown() const { return m_showLines; }
    int answersShown() const { return m_showAnswers; }

public slots:
    // Not owned.
    void setQuestion(MQuestion* question);
    void setPrintNumber(int printNumber);
    void setDirections(const CString& directions);
    // Percent; values below 1 are refused (the painter's scale would collapse).
    void setZoom(int zoom);
    void showLines(int show);
    void showAnswers(int show);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The zoom the question is painted at: the pane's, or less for a question whose ink would run
    // past the pane's right or bottom edge at it (the answer shown, the space for working left
    // out); ink is the question's at that zoom.
    int fittingZoom(bool grid, MIntRect& ink) const;

    MQuestion* m_question = nullptr;
    int m_zoom = 100;
    int m_printNumber = 1;
    CString m_directions;
    int m_showLines = 0;
    int m_showAnswers = 0;
};
