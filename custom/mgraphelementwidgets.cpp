/*
 * Lets the user edit graph commands as a column of rows, each with a text, a colour, a thickness
 * and a warning mark. A row holds one MUserGraphElement: its controls write the user's changes
 * into it and the row then emits changedByUser, which the list passes on as its own signal.
 * Changes made by code go the other way, from the element to the controls through updateControls,
 * and emit nothing, so a listener may refresh the rows without setting off another round. Code
 * that changes an element directly must call updateControls afterwards.
 */
#include "mgraphelementwidgets.h"

#include "custom/mgraphicons.h"
#include "foundation/numbers/mnumeric.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>

#include <cmath>

// Red is in the low byte: 0x0505F0 gives red 240, green 5, blue 5. Bits above the lowest 24 are
// ignored and the result is opaque.
QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, 255);
}

// The inverse of colorFromBgr, with alpha dropped: 240 + 5 * 256 + 5 * 65536 is 0x0505F0 again.
int bgrFromColor(const QColor& color)
{
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

namespace {

// An item without a picture, or a combo box without a current item, gives a null pixmap, which the
// painting code skips.
QPixmap userPixmap(const QVariant& value)
{
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

// Centred by whole pixels on the corners, right and bottom inclusive.
QPoint centredCorner(const QRect& r, const QPixmap& pixmap)
{
    // For a span from 0 to 19 and a picture 8 wide this is 9 - 3 = 6: the picture covers 6 to 13
    // and leaves 6 pixels on either side.
    return QPoint((r.left() + r.right()) / 2 - (pixmap.width() - 1) / 2,
        (r.top() + r.bottom()) / 2 - (pixmap.height() - 1) / 2);
}

} // namespace

// ---- Colour swatch ----

MColorPickerWidget::MColorPickerWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MColorPickerWidget"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(20, 20);
    setMaximumSize(20, 20);
    resize(20, 20);
}

// Emits nothing, unlike a choice made in the dialog, so updateControls can call it freely.
void MColorPickerWidget::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize MColorPickerWidget::sizeHint() const
{
    return QSize(20, 20);
}

// Any mouse button opens the dialog. Cancelling keeps the old colour and emits nothing.
void MColorPickerWidget::mouseReleaseEvent(QMouseEvent*)
{
    QColorDialog dialog(m_color, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_color = dialog.currentColor();
    update();
    emit changedByUser(m_color);
}

void MColorPickerWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.frameShape = QFrame::Box;
    // Drawn after the fill, which would otherwise cover the frame.
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
}

// ---- Picture combo box and its delegate ----

MPixmapItemDelegate::MPixmapItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void MPixmapItemDelegate::setMargins(int horizontal, int vertical)
{
    m_horizontal = horizontal;
    m_vertical = vertical;
}

// The base class paints the background and selection first; the picture then goes on top, as it is
// kept under UserRole where the base class does not look.
void MPixmapItemDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QItemDelegate::paint(painter, option, index);
    const QPixmap pixmap = userPixmap(index.data(Qt::UserRole));
    if (!pixmap.isNull())
        painter->drawPixmap(centredCorner(option.rect, pixmap), pixmap);
}

// The margins count on both sides: with the row's margins of 0 and 4, an entry is 8 pixels higher
// than its picture.
QSize MPixmapItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QPixmap pixmap = userPixmap(index.data(Qt::UserRole));
    return QSize(pixmap.width() + 2 * m_horizontal, pixmap.height() + 2 * m_vertical);
}

MPixmapComboBox::MPixmapComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

void MPixmapComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the box and its arrow; the picture is
    // painted separately.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The 18 pixels on the right are left for the arrow, so a combo box 60 wide has 38 for the
    // picture. The clip keeps a wider picture from running over the arrow.
    const QRect r = option.rect.adjusted(4, 2, -18, -2);
    painter.setClipRect(r);
    const QPixmap pixmap = userPixmap(currentData(Qt::UserRole));
    if (!pixmap.isNull())
        painter.drawPixmap(centredCorner(r, pixmap), pixmap);
}

// ---- One command row ----

constexpr double MUserGraphElementWidget::kWidths[3];

MUserGraphElementWidget::MUserGraphElementWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(519, 20);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    m_warning->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_warning->setMinimumSize(8, 0);
    m_warning->setAlignment(Qt::AlignCenter);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    // Room for a whole command such as "circle(-1, 4, 3)" or "y = 2x^2 - 3x + 1" beside the
    // graph options, so a row never cuts it to a few characters.
    m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('x'))));
    m_color = new MColorPickerWidget(this);
    m_color->setObjectName(QStringLiteral("color"));
    m_thickness = new MPixmapComboBox(this);
    m_thickness->setObjectName(QStringLiteral("thicknessCombo"));
    m_thickness->setToolTip(tr("The thickness of the curve"));
    m_thickness->setMinimumWidth(60);
    auto* delegate = new MPixmapItemDelegate(m_thickness);
    delegate->setMargins(0, 4);
    m_thickness->setItemDelegate(delegate);
    layout->addWidget(m_warning);
    layout->addWidget(m_text);
    layout->addWidget(m_color);
    layout->addWidget(m_thickness);
    // The swatch becomes a square as high as the text field, replacing its own 20 pixels.
    const int side = m_text->sizeHint().height();
    m_color->setMinimumSize(side, side);
    m_color->setMaximumSize(side, side);
    setFocusProxy(m_text);
    {
        // The first item added moves the index from -1 to 0. With signals blocked and the slot
        // connected only later, that does not overwrite the element's width. The pictures must be
        // in the order of kWidths, because the index stands for both.
        const QSignalBlocker block(m_thickness);
        for (int i = 0; i < 3; ++i)
            m_thickness->addItem(QString(), QVariant::fromValue(graphicons::thickness(i)));
    }
    connect(m_color, &MColorPickerWidget::changedByUser, this, &MUserGraphElementWidget::colorChanged);
    connect(m_thickness, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &MUserGraphElementWidget::on_thicknessCombo_currentIndexChanged);
    connect(m_text, &QLineEdit::textChanged, this, &MUserGraphElementWidget::on_text_textChanged);
    updateControls();
}

// Sets the element and the swatch together and emits nothing; colorChanged adds the signal for a
// choice by the user.
void MUserGraphElementWidget::setColor(const QColor& color)
{
    m_element.setColor(bgrFromColor(color));
    m_color->setColor(color);
}

void MUserGraphElementWidget::setElement(const MUserGraphElement& element)
{
    m_element = element;
    updateControls();
}

// Copies the element to the controls. The blockers matter: without them the slots would write back
// into the element and emit changedByUser, and a listener that refreshes the rows would land here
// again.
void MUserGraphElementWidget::updateControls()
{
    m_color->setColor(colorFromBgr(m_element.color()));
    // A width that matches none of the three shows as the middle entry, yet the element keeps its
    // exact value until the user picks another.
    int index = 2;
    if (approxEqual(m_element.width(), kWidths[0], 4))
        index = 0;
    else if (approxEqual(m_element.width(), kWidths[1], 4))
        index = 1;
    else if (!approxEqual(m_element.width(), kWidths[2], 4))
        index = 1;
    {
        const QSignalBlocker block(m_thickness);
        m_thickness->setCurrentIndex(index);
    }
    {
        // setText moves the cursor to the end. As a refresh can follow each keystroke, typing in
        // the middle of a command would be impossible without putting it back.
        const int cursor = m_text->cursorPosition();
        const QSignalBlocker block(m_text);
        m_text->setText(m_element.text().toQString());
        m_text->setCursorPosition(cursor);
    }
    const QString error = m_element.errorText().toQString();
    m_warning->setToolTip(error);
    m_warning->setPixmap(error.isEmpty() ? QPixmap() : graphicons::warningDot());
}

void MUserGraphElementWidget::colorChanged(QColor color)
{
    setColor(color);
    emit changedByUser();
}

void MUserGraphElementWidget::on_thicknessCombo_currentIndexChanged(int index)
{
    // Any index other than 0 and 2, even the -1 of no selection, means the middle width.
    m_element.setWidth(index == 0 ? kWidths[0] : index == 2 ? kWidths[2] : kWidths[1]);
    emit changedByUser();
}

void MUserGraphElementWidget::on_text_textChanged(QString text)
{
    m_element.setText(CString(text.toUtf8()));
    emit changedByUser();
}

// ---- The column of rows ----

MUserGraphElementListWidget::MUserGraphElementListWidget(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form"));
    resize(376, 92);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(4, 4, 4, 4);
    // The rows are children of the list itself, which is how rowWidgets finds them.
    auto* first = new MUserGraphElementWidget(this);
    first->setObjectName(QStringLiteral("questionElement_1"));
    auto* second = new MUserGraphElementWidget(this);
    second->setObjectName(QStringLiteral("questionElement_2"));
    m_layout->addWidget(first);
    m_layout->addWidget(second);
    auto* linkRow = new QHBoxLayout;
    linkRow->addSpacerItem(new QSpacerItem(15, 10, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("addQuestionElement"));
    link->setText(QStringLiteral("<a href=\"1\">%1</a>").arg(tr("Add another")));
    linkRow->addWidget(link);
    m_layout->addLayout(linkRow);
    // The link row and this spacer must stay the last two layout items, because addElementWidget
    // counts back from the end.
    m_layout->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setFocusProxy(first);
    adopt(first);
    adopt(second);
    connect(link, &QLabel::linkActivated, this, &MUserGraphElementListWidget::addElementWidget);
}

// Needed once for each row: without it the row's edits go unnoticed outside, and a second call
// would report each of them twice.
void MUserGraphElementListWidget::adopt(MUserGraphElementWidget* row)
{
    connect(row, &MUserGraphElementWidget::changedByUser, this, &MUserGraphElementListWidget::changedByUser);
}

QList<MUserGraphElementWidget*> MUserGraphElementListWidget::rowWidgets() const
{
    // Looked up afresh on each call, so there is no separate list to keep in step. Children come
    // in the order they were created, which is also their order on screen, as new rows go in below
    // the others.
    return findChildren<MUserGraphElementWidget*>();
}

// The elements are copies, so later edits in the rows do not reach the returned list.
MUserGraphElementList MUserGraphElementListWidget::elements() const
{
    MUserGraphElementList out;
    for (MUserGraphElementWidget* row : rowWidgets())
        out.append(new MUserGraphElement(row->element()));
    return out;
}

// Rows are drawn from top to bottom. The error text from each is dropped here; the warning mark
// takes its text from the element.
void MUserGraphElementListWidget::drawOnto(MGeometryGraph& graph)
{
    for (MUserGraphElementWidget* row : rowWidgets()) {
        CString error;
        drawUserElement(graph, row->element(), error);
    }
}

void MUserGraphElementListWidget::addElementWidget()
{
    auto* row = new MUserGraphElementWidget(this);
    // With two rows the layout has four items, so the new row goes in at index 2, right above the
    // link.
    m_layout->insertWidget(m_layout->count() - 2, row);
    row->setColor(colorFromBgr(m_newElementColor));
    adopt(row);
    row->setFocus(Qt::OtherFocusReason);
}

void MUserGraphElementListWidget::updateControls()
{
    for (MUserGraphElementWidget* row : rowWidgets())
        row->updateControls();
}

// Emits nothing, so the caller has to see to any redraw.
void MUserGraphElementListWidget::setAllColors(int color)
{
    for (MUserGraphElementWidget* row : rowWidgets())
        row->setColor(colorFromBgr(color));
}

// Adds rows as needed but removes none: with three rows and a list of two, the third keeps its
// contents.
void MUserGraphElementListWidget::setElements(const MUserGraphElementList& list)
{
    const int n = list.count();
    while (rowWidgets().size() < n)
        addElementWidget();
    // Fetched after the loop so that it includes the rows just added.
    const QList<MUserGraphElementWidget*> rows = rowWidgets();
    for (int i = 0; i < n; ++i)
        rows[i]->setElement(*list.at(i));
}
