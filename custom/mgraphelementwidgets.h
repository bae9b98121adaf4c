#pragma once
// The editors of a teacher graph's command lines: one row per line (warning dot, command text,
// colour swatch, thickness picker) and the column of rows with "Add another"; and the small
// widgets the rows are made of.  Colours are 0x00BBGGRR.
#include "framework/widgets/mscalingpixmapwidget.h"
#include "graphs/musergraphelements.h"

#include <QColor>
#include <QComboBox>
#include <QItemDelegate>
#include <QWidget>

class MGeometryGraph;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class MColorPickerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MColorPickerWidget(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QSize sizeHint() const override;

signals:
    void changedByUser(QColor color);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::white;
};

class MPixmapItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit MPixmapItemDelegate(QObject* parent = nullptr);
    void setMargins(int horizontal, int vertical);
    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_horizontal = 0;
    int m_vertical = 0;
};

class MPixmapComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit MPixmapComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class MUserGraphElementWidget : public QWidget
{
    Q_OBJECT
public:
    // Width factors of the thickness picker's three pictures.
    static constexpr double kWidths[3] = {0.65, 1.0, 1.5};

    explicit MUserGraphElementWidget(QWidget* parent = nullptr);

    // Stores the colour and shows it; emits nothing.
    void setColor(const QColor& color);
    void setElement(const MUserGraphElement& element);
    MUserGraphElement& element() { return m_element; }
    QLineEdit* textEdit() const { return m_text; }
    QLabel* warningLabel() const { return m_warning; }
    MColorPickerWidget* colorPicker() const { return m_color; }
    MPixmapComboBox* thicknessCombo() const { return m_thickness; }

signals:
    void changedByUser();

public slots:
    void updateControls();
    void colorChanged(QColor color);
    void on_thicknessCombo_currentIndexChanged(int index);
    void on_text_textChanged(QString text);

private:
    MUserGraphElement m_element;
    QLabel* m_warning = nullptr;
    QLineEdit* m_text = nullptr;
    MColorPickerWidget* m_color = nullptr;
    MPixmapComboBox* m_thickness = nullptr;
};

class MUserGraphElementListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MUserGraphElementListWidget(QWidget* parent = nullptr);

    // Each row owns its element; these are copies of them, in row order.
    MUserGraphElementList elements() const;
    // Runs every row's line on the graph, each row keeping its own result and error.
    void drawOnto(MGeometryGraph& graph);
    int newElementColor() const { return m_newElementColor; }
    void setNewElementColor(int color) { m_newElementColor = color; }
    QList<MUserGraphElementWidget*> rowWidgets() const;
    void setAllColors(int color);
    // Adds rows until there are as many as the list holds, then loads them in order; rows beyond
    // the list keep what they hold.
    void setElements(const MUserGraphElementList& list);

signals:
    void changedByUser();

public slots:
    void updateControls();
    void addElementWidget();

private:
    void adopt(MUserGraphElementWidget* row);

    int m_newElementColor = MUserGraphElement::kDefaultColor;
    QVBoxLayout* m_layout = nullptr;
};

// 0x00BBGGRR to a colour and back.
QColor colorFromBgr(int bgr);
int bgrFromColor(const QColor& color);
