/*
 * Edits a question set's directions and shows them typeset below the editor while the user types.
 * Each change is checked against the text limit; text that fits becomes a wrapped, bold list that
 * the preview widget copies and repaints. The stored directions change through setDirections or on
 * acceptance, so cancelling keeps the text that was set before. The widget measures its list with
 * the same draw call that paints it, so size, alignment and painting agree.
 */
#include "document/dialogs/mchangedirectionsdlg.h"

#include "document/mdocument.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/dialogs/mtextlimit.h"
#include "framework/mpapersizes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

MMathListWidget::MMathListWidget(QWidget* parent)
    : QWidget(parent)
{
    // With the Minimum policy sizeHint is the smallest size a layout should give, while the widget
    // may still grow; the alignment then decides where the list sits in the spare room.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void MMathListWidget::setList(const MMathList& list)
{
    m_list = list;
    update();
    updateGeometry();
}

// Alignment only moves the list inside the widget, so a repaint is enough and the layout is not
// asked for a new size.
void MMathListWidget::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

// Zoom is a percentage: 150 becomes a scale of 1.5. Values below 1 are ignored and the old zoom
// stays, since a zero or negative scale could not show the list.
void MMathListWidget::setZoom(int zoom)
{
    if (zoom == m_zoom || zoom < 1)
        return;
    m_zoom = zoom;
    update();
    updateGeometry();
}

void MMathListWidget::setPadding(int padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    update();
    updateGeometry();
}

void MMathListWidget::setBackgroundColor(QRgb color)
{
    if (color == m_background)
        return;
    m_background = color;
    update();
}

// Measures off screen: the 5 by 5 pixmap only gives the painter a device, and the list need not
// fit in it. Padding is already in pixels, so it is added after the conversion; the default of 4
// adds 8 to each dimension.
QSize MMathListWidget::sizeHint() const
{
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, m_zoom / 100.0);
    MMathList copy(m_list);
    MIntPoint at;
    const MBoxSize box = copy.draw(&painter, at, 1);
    MIntPoint size(box.width(), box.height());
    logicalToDeviceSize(&painter, size);
    return QSize(size.x + 2 * m_padding, size.y + 2 * m_padding);
}

// The painter must already be set up at the widget's zoom, because padding and widget size are
// converted through it. Page units have y growing upward, so the widget's bottom edge has a
// negative y and a box's top is its bottom plus its height.
MIntPoint MMathListWidget::listOrigin(QPainter* painter, const QSize& size) const
{
    MIntPoint at;
    const MBoxSize box = m_list.draw(painter, at, 1);
    MIntPoint pad(m_padding, m_padding);
    deviceToLogicalPoint(painter, pad);
    MIntRect r(0, 0, size.width(), size.height());
    deviceToLogicalRect(painter, r);
    const int w = box.width();
    const int h = box.height();
    MIntPoint corner;
    if (m_alignment & AlignLeft)
        corner.x = pad.x;
    if (m_alignment & AlignRight)
        corner.x = r.right - pad.x - w;
    if (m_alignment & AlignHCenter)
        corner.x = (r.right - r.left - w) / 2;
    if (m_alignment & AlignTop)
        corner.y = pad.y;
    if (m_alignment & AlignBottom)
        corner.y = h + r.bottom - pad.y;
    // With r.top 0, r.bottom -1000 and h 200 this gives -400: the box runs from -400 down to -600,
    // leaving 400 above and below.
    if (m_alignment & AlignVCenter)
        corner.y = (r.bottom - r.top + h) / 2;
    return corner;
}

void MMathListWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled before setupPainter, while coordinates are still pixels. Rebuilding the colour from
    // its three channels drops any alpha.
    painter.fillRect(
        painter.viewport(), QColor(qRed(m_background), qGreen(m_background), qBlue(m_background)));
    setupPainter(&painter, 0, m_zoom / 100.0);
    MIntPoint at;
    const MBoxSize box = m_list.draw(&painter, at, 1);
    const MIntPoint corner = listOrigin(&painter, size());
    // The list is drawn from its baseline, so the ascent is taken off the top corner to find it.
    MIntPoint origin(corner.x, corner.y - box.ascent());
    m_list.draw(&painter, origin, 0);
}

MChangeDirectionsDlg::MChangeDirectionsDlg(QWidget* parent, const MDocument* document)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MChangeDirectionsDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(637, 172);
    setWindowTitle(tr("Change Directions"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* label = new QLabel(tr("Directions:"), this);
    label->setObjectName(QStringLiteral("label"));
    layout->addWidget(label);
    m_edit = new MLimitedPlainTextEdit(this);
    m_edit->setMaxBytes(pagelimits::maxTextBytes);
    m_edit->setObjectName(QStringLiteral("plainTextEdit"));
    textlimit::keepWrappingLinear(m_edit);
    layout->addWidget(m_edit);
    auto* label2 = new QLabel(tr("Preview:"), this);
    label2->setObjectName(QStringLiteral("label_2"));
    layout->addWidget(label2);
    m_preview = new MMathListWidget(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    layout->addWidget(m_preview);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    // accept is virtual, so OK runs this class's override with its length check; the accepted
    // signal connected below then stores the text.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &MChangeDirectionsDlg::on_plainTextEdit_textChanged);
    connect(this, &QDialog::accepted, this, &MChangeDirectionsDlg::on_MChangeDirectionsDlg_accepted);
    // Widths are in twips, 1440 to the inch. A printable width of 9360 gives a preview width of
    // 9360 * 35 / 40 = 8190.
    const int printable = document ? document->printableSize().x : papersizes::letterWidthTwips - 2 * 1440;
    m_previewWidth = scaleRounded(printable, 35, 40);
}

// Compares with the stored directions, not with the editor, so passing the stored text again
// leaves unsaved typing alone. Filling the editor also fires textChanged, but that slot skips the
// preview for overlong text, while the direct call here draws whatever was passed.
void MChangeDirectionsDlg::setDirections(const CString& text)
{
    if (text == m_directions)
        return;
    m_directions = text;
    m_edit->setPlainText(text.toQString());
    updatePreview(text);
}

// Runs for typing and for setPlainText alike. An empty message means the text fits, and that one
// result drives the label, the OK button and the preview together.
void MChangeDirectionsDlg::on_plainTextEdit_textChanged()
{
    const QString text = m_edit->toPlainText();
    const QString problem = textlimit::overlongMessage(tr("The directions"), text);
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    if (QPushButton* ok = m_buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(problem.isEmpty());
    // Past the limit the preview keeps the last text that fits: that is where the time would go.
    if (problem.isEmpty())
        updatePreview(CString(text));
}

// Tests the length again because accept can be reached without the OK button. Returning early
// leaves the dialog open and the stored directions unchanged.
void MChangeDirectionsDlg::accept()
{
    // The file would not give longer directions back.
    if (!textlimit::fits(m_edit->toPlainText()))
        return;
    QDialog::accept();
}

void MChangeDirectionsDlg::on_MChangeDirectionsDlg_accepted()
{
    m_directions = CString(m_edit->toPlainText());
}

void MChangeDirectionsDlg::updatePreview(const CString& text)
{
    MMathList list;
    list.setBracketText(text, m_previewWidth, nullptr);
    list.setFontWeight(700);
    m_preview->setList(list);
}
