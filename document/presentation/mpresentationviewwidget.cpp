/*
 * Paints one question in a pane at the requested zoom, or at a lower one chosen to fit. Setters
 * store a value and ask for a repaint only when it changes. paintEvent sets the answers flag on
 * the question, measures it through fittingZoom, then draws directions, question and working lines
 * downward, with y growing more negative. The question is not owned, so it must be taken out with
 * setQuestion before it is deleted.
 */
#include "document/presentation/mpresentationviewwidget.h"

#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/mexpquestion.h"
#include "framework/mquestion.h"
#include "notation/mmathlist.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>

MPresentationViewWidget::MPresentationViewWidget(QWidget* parent)
    : QWidget(parent)
{
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);
}

void MPresentationViewWidget::setQuestion(MQuestion* question)
{
    if (question == m_question)
        return;
    m_question = question;
    update();
}

void MPresentationViewWidget::setPrintNumber(int printNumber)
{
    if (printNumber == m_printNumber)
        return;
    m_printNumber = printNumber;
    update();
}

void MPresentationViewWidget::setDirections(const CString& directions)
{
    if (directions == m_directions)
        return;
    m_directions = directions;
    update();
}

void MPresentationViewWidget::setZoom(int zoom)
{
    if (zoom < 1 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

// Returns the zoom and, in ink, the question's pixel bounds measured at that same zoom, which
// paintEvent uses for placing it.
int MPresentationViewWidget::fittingZoom(bool grid, MIntRect& ink) const
{
    const auto pixelsPerTwip = [this](int zoom) { return logicalDpiY() * zoom / 100.0 / 1440.0; };
    // The question starts 25 twips in from the pane's left edge.
    const auto leftInset = [&](int zoom) { return int(std::ceil(25 * pixelsPerTwip(zoom))); };
    // Below the directions, whose height in twips a smaller zoom (a wider wrap) only lowers.
    int directions = 0;
    if (!m_directions.isEmpty()) {
        QPixmap scratch(5, 5);
        QPainter painter(&scratch);
        setupPainter(&painter, 0, m_zoom / 100.0);
        MIntPoint pane(width(), height());
        deviceToLogicalSize(&painter, pane);
        MMathList list;
        list.setBracketText(m_directions, pane.x, nullptr);
        MIntPoint at;
        directions = list.draw(&painter, at, 1).height() + 500;
    }
    int zoom = m_zoom;
    ink = m_question->pixelBounds(zoom, grid);
    // The ink grows with the zoom, so one ratio nearly gives the fit; rounding may want a step more.
    for (int round = 0; round < 4 && zoom > 1; ++round) {
        const int across = ink.right + 1;
        double ratio = across > 0 ? double(width() - leftInset(zoom)) / across : 1.0;
        // The blank space for working may run past the bottom edge; what is drawn may not.
        const int drawn = ink.bottom - ink.top + 1 - int(m_question->space() * pixelsPerTwip(zoom));
        const double room = height() - directions * pixelsPerTwip(zoom);
        // When the directions alone fill the pane, room is not positive and only the width limits
        // the zoom.
        if (drawn > 0 && room > 0)
            ratio = std::min(ratio, room / drawn);
        if (ratio >= 1.0)
            break;
        // Each round lowers the zoom by at least 1, but not below 1. For example, 596 free pixels
        // for ink 745 wide give a ratio of 0.8, so zoom 219 becomes 175.
        zoom = std::max(1, std::min(zoom - 1, int(zoom * ratio)));
        ink = m_question->pixelBounds(zoom, grid);
    }
    return zoom;
}

void MPresentationViewWidget::showLines(int show)
{
    if ((show != 0) == (m_showLines != 0))
        return;
    m_showLines = show;
    update();
}

void MPresentationViewWidget::showAnswers(int show)
{
    if ((show != 0) == (m_showAnswers != 0))
        return;
    m_showAnswers = show;
    update();
}

void MPresentationViewWidget::paintEvent(QPaintEvent*)
{
    if (!m_question)
        return;
    m_question->setAnswersRevealed(m_showAnswers != 0);
    m_question->invalidateLayout();
    bool grid = true;
    if (auto* exp = dynamic_cast<MExpQuestion*>(m_question))
        grid = exp->choicesFitInGrid(8000);
    // Measured with the answer shown, so revealing it never moves the question.
    const bool shown = m_question->answersRevealed();
    m_question->setAnswersRevealed(true);
    MIntRect ink;
    const int zoom = fittingZoom(grid, ink);
    m_question->setAnswersRevealed(shown);
    // The current layout was made for measuring, with the answer shown; dropping it makes the
    // question lay itself out for the real flag.
    m_question->invalidateLayout();

    QPainter painter(this);
    setupPainter(&painter, 0, zoom / 100.0);
    MIntPoint pane(width(), height());
    deviceToLogicalSize(&painter, pane);
    const int W = pane.x;
    const int H = pane.y;

    int D = 0;
    if (!m_directions.isEmpty()) {
        MMathList directions;
        directions.setBracketText(m_directions, W, nullptr);
        MIntPoint at;
        const MBoxSize box = directions.draw(&painter, at, 1);
        at = MIntPoint(0, -box.ascent());
        directions.draw(&painter, at, 0);
        D = box.height() + 500;
    }

    // Ink that rises above the origin gives a negative p.y, which moves the question down by that
    // much. The min keeps ink that starts lower from pulling the question up into the directions.
    MIntPoint p(-ink.left, -ink.top);
    deviceToLogicalPoint(&painter, p);
    const MIntPoint size = m_question->paintQuestion(
        &painter, MIntPoint(25, std::min(p.y, 0) - D), false, m_printNumber != 0, grid);

    if (m_showLines) {
        const QPen saved = painter.pen();
        painter.setPen(QPen(Qt::blue, 4));
        // Adding space() back starts the lines inside the blank space: with space 1440, size.y
        // 3000 and D 0 the first is at -1970, the next at -2620.
        const int y0 = m_question->space() - (size.y + 360) - D - 50;
        // Bounded by the pane: y falls by 650 each time until below its bottom edge.
        for (int y = y0; y >= -H; y -= 650)
            painter.drawLine(0, y, W, y);
        if (size.y + 360 > 1950) {
            // Goes back up beside a tall question when over 1950 is free to its right. With y0
            // -1970 and D 0 it draws one line at -1320, then c reaches -650 and ends the loop.
            for (int c = y0 + 660, y = y0 + 650; c < -650 - D; c += 660, y += 650)
                if (W - size.x > 1950)
                    painter.drawLine(size.x, y, W, y);
        }
        painter.setPen(saved);
    }
}
