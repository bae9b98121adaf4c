#pragma once
// MScreenPage: one sheet of the page view.  The page is rendered into an image only when it is
// painted (on screen) or its image is asked for, and only when what it shows changed since (its
// signature: content, selection, hover outline, drop mark, zoom, paper); painting the widget
// otherwise copies that image.  Sheets off screen give their images back (the view keeps a few).
//
// Units: page points and rectangles are twips from the page's top-left corner with y up; widget
// points are logical pixels, with a 12-pixel shadow margin around the sheet.
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QVector>
#include <QWidget>

class MDocument;
class MScreenAssignment;
class MIntPoint;

class MScreenPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kShadow = 12;

    MScreenPage(int page, MDocument* document, MScreenAssignment* view);

    int pageNumber() const { return m_page; }
    QSize sizeHint() const override;
    MIntPoint widgetToPagePoint(const QPoint& point);
    QPoint pageToWidgetPoint(const MIntPoint& point);
    // Rendered first when it is out of date.
    const QPixmap& pageImage();
    bool holdsImage() const { return m_signature != 0; }
    void releaseImage();
    bool hasOutline() const { return !m_outline.isNull(); }
    bool hasDropIndicator() const { return !m_dropIndicator.isNull(); }
    int renderCount() const { return m_renderCount; }

    // Where a hole punch for the paper (a Qt page-size id) makes its holes, in page twips, and the
    // radius of a hole; no holes for paper no common punch fits.  bindingEdge is the length of the
    // edge the holes run along (the paper's long side).
    struct PunchHoles
    {
        QVector<QPoint> centres;
        int radius = 0;
    };
    static PunchHoles punchHoles(int pageSizeId, bool landscape, int bindingEdge);

public slots:
    void pixelSizeChanged();
    void setOutlineRect(const QRect& rect);
    void setDragDropIndicator(const QRect& rect, int dropQuestionNumber, int dragQuestionNumber);
    void clearOutlineRect(bool refresh = true);
    void clearDragDropIndicatorRect(bool refresh = true);
    void renderPage();
    // Renders when the signature differs from the image's; true when it rendered.
    bool ensureRendered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prepareMeasuring();
    void drawShadow(QPainter& painter);
    void drawSelection(QPainter& painter);
    void drawPunchHoles(QPainter& painter);
    void drawOutline(QPainter& painter);
    void drawDragDropIndicator(QPainter& painter);
    void rerender();
    quint64 currentSignature();

    int m_page;
    MDocument* m_document;
    MScreenAssignment* m_view;
    QRect m_outline;
    QRect m_dropIndicator;
    int m_pixelRatio = 1;
    int m_dragNumber = 0;
    int m_dropNumber = 0;
    QPixmap m_image {1, 1};
    QPixmap m_measureImage {5, 5};
    int m_renderCount = 0;
    // Of the picture m_image holds; 0 for none.
    quint64 m_signature = 0;
};

// Twips rectangles (y up) kept in a QRect as left, top, right, bottom.
QRect twipsRect(int left, int top, int right, int bottom);
