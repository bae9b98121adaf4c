#pragma once
// A preview area for one printable object: centred on a white framed panel at a zoom, with an optional
// layout-box outline and quarter-inch grid, mouse dragging and wheel zoom, and a clipboard copy.
//
// Units: the object is measured and painted in twips (1440 per inch) at zoom / 100; the offset is in
// twips with y up; sizes handed to layouts and signals are device pixels.
#include "foundation/painting/mintrect.h"
#include "notation/mmathlist.h"
#include "values/mnumber.h"
#include "values/mterm.h"

#include <QString>
#include <QWidget>

#include <memory>

class MGeometryElement;
class MPrintable;
class QMouseEvent;
class QPainter;
class QPaintEvent;
class QWheelEvent;

class MPrintableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MPrintableWidget(QWidget* parent = nullptr);
    ~MPrintableWidget() override;

    QSize sizeHint() const override;

    // Centres, outlines, grids and paints the shown object on the painter's device and returns the
    // object's size in that device's pixels; sizeText (when given) receives the box in twips.
    MIntPoint paintContent(QPainter* painter, bool applyOffset, QString* sizeText);
    // Measures on a tiny pixmap; a new pixel size updates the geometry and emits sizeChanged.
    void updateObjectSize();

    MPrintable* object() const { return m_object; }
    int zoom() const { return m_zoom; }
    bool drawsBoundingBox() const { return m_drawBoundingBox; }
    bool drawsGrid() const { return m_drawGrid; }
    const MIntPoint& offset() const { return m_offset; }
    bool isDragging() const { return m_dragging; }
    // Horizontal logical DPI of the device of the last paint (96 before the first).
    int logicalDpi() const { return m_logicalDpi; }
    // Room around the object in device pixels (50 unless set).
    void setMargin(int margin);
    int margin() const { return m_margin; }

public slots:
    void setNumber(const MNumber& num);
    void setTerm(const MTerm& term);
    // No clamping: the 25 ... 1000 range belongs to the wheel.  Zooms below 1 are refused, as they
    // leave no picture and no pixel size to drag by.
    void setZoom(int zoom);
    void setZoom();
    void setDrawBoundingBox(bool bDraw);
    void setDrawBoundingBox();
    void setDrawGrid(bool bDraw);
    void setDrawGrid();
    void setMathList(const MMathList& list);
    // Takes ownership.  Null shows the held line of maths again.
    void setGeometryElement(MGeometryElement* pElement);
    // Not owned: the caller keeps it alive while it is shown.  Null shows the held line of maths again.
    void setObject(MPrintable* pPrintable);
    bool isUserDragEnabled() const;
    bool isUserDragZoom() const;
    bool isUserBoundingBox() const;
    void enableUserDrag(bool b);
    void enableUserDrag();
    void enableUserZoom(bool b);
    void enableUserZoom();
    void enableUserBoundingBox(bool b);
    void enableUserBoundingBox();
    void copyToClipboard();

signals:
    void sizeChanged(QString str);
    void zoomChanged(int zoom);
    void drawBoundingBoxChanged(bool draw);
    void drawGridChanged(bool draw);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showObject(MPrintable* printable);
    void dragTo(const QPoint& position);

    MPrintable* m_object = nullptr;
    int m_logicalDpi = 96;
    MNumber m_number;
    MTerm m_term;
    std::unique_ptr<MGeometryElement> m_element;
    MMathList m_mathList;
    bool m_userDrag = false;
    bool m_userZoom = false;
    bool m_userBoundingBox = false;
    int m_objectWidth = 50;
    int m_objectHeight = 50;
    int m_margin = 50;
    MIntPoint m_offset;
    int m_zoom = 100;
    bool m_drawBoundingBox = false;
    bool m_drawGrid = false;
    MIntPoint m_pressPosition;
    MIntPoint m_offsetAtPress;
    bool m_dragging = false;
};
