/*
 * Edits a document's heading in a dialog with a live picture of the top of the page. The dialog
 * works on its own copy of the heading: the controls are filled from it, then each edit writes one
 * field back and repaints the preview, which reads the same copy through a pointer. The document
 * changes only after the dialog is accepted with a heading that differs, so cancelling needs no
 * undo. The controls must be filled before their signals are connected.
 */
#include "document/dialogs/mheadingoptions.h"

#include "document/mdocument.h"
#include "foundation/painting/mfonts.h"
#include "foundation/painting/mpaintercoords.h"
#include "framework/dialogs/mtextlimit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Pixels of grey around the sheet on each side.
constexpr int kSheetInset = 24;
// Twips of the page the preview shows below its top.
constexpr int kSheetHeightTwips = 3600;

} // namespace

MHeadingWidget::MHeadingWidget(QWidget* parent)
    : QFrame(parent)
{
}

// Takes the page width and printable area in page units. The width feeds sizeHint, so the layout
// is told as well as the painter; the area is handed to the heading at each paint.
void MHeadingWidget::setPage(int pageWidthTwips, const MIntRect& printableRect)
{
    m_pageWidth = pageWidthTwips;
    m_area = printableRect;
    updateGeometry();
    update();
}

// Keeps the pointer and makes no copy, so the heading must stay alive while the widget can paint.
// Passing the same pointer again does nothing: after changing the heading's fields the caller has
// to call update itself, as bind does. Null shows an empty sheet.
void MHeadingWidget::setHeading(MHeading* heading)
{
    if (heading == m_heading)
        return;
    m_heading = heading;
    update();
}

// Converts the page width and the fixed preview height from twips to pixels at full scale, using a
// tiny pixmap just to have a device. The grey inset is added to the width alone; sheetRect depends
// on this.
QSize MHeadingWidget::sizeHint() const
{
    QPixmap pixmap(5, 5);
    QPainter painter(&pixmap);
    setupPainter(&painter, 0, 1.0);
    MIntPoint size(m_pageWidth, kSheetHeightTwips);
    logicalToDeviceSize(&painter, size);
    return QSize(size.x + 2 * kSheetInset, size.y);
}

// Equal to the hint, so that a layout does not squeeze the widget until the sheet's sides are cut
// off.
QSize MHeadingWidget::minimumSizeHint() const
{
    return sizeHint();
}

// Centres the sheet across the widget and starts it one inset below the top. With a hint 864 wide
// in a widget 1000 wide, x is (1000 - 864) / 2 + 24 = 92 and the width 816, leaving 92 on the
// right too. The height is the full hint height, so at the hinted size the sheet runs 24 pixels
// past the bottom and looks like a page that continues.
QRect MHeadingWidget::sheetRect(const QSize& widgetSize) const
{
    const QSize s = sizeHint();
    return QRect((widgetSize.width() - s.width()) / 2 + kSheetInset, kSheetInset, s.width() - 2 * kSheetInset,
        s.height());
}

void MHeadingWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect w = rect();
    // The blend covers the middle of the width, from one tenth in on either side; beyond those
    // points the end colours continue unchanged.
    QLinearGradient gradient(w.left() + w.width() / 10, w.top(), w.right() - w.width() / 10, w.top());
    gradient.setColorAt(0, QColor(200, 200, 200));
    gradient.setColorAt(1, QColor(160, 160, 160));
    painter.fillRect(w, gradient);
    const QRect sheet = sheetRect(w.size());
    painter.fillRect(sheet, Qt::white);
    // The rings are outlines only; a filled brush would paint over the white sheet.
    painter.setBrush(Qt::NoBrush);
    // Draws a soft shadow as twelve outlines, each one pixel further out, fading with the square
    // of the distance. Alpha is 150 at i = 0, 37 at i = 6 and 1 at i = 11, while the corner radius
    // grows from 0 through 10 to 18. The outermost ring lies 12 pixels out, inside the 24 pixel
    // inset.
    for (int i = 0; i < 12; ++i) {
        QColor ring(100, 100, 100);
        ring.setAlpha(((i - 12) * (i - 12) * 150) / 144);
        painter.setPen(ring);
        const int radius = i * 20 / 12;
        painter.drawRoundedRect(sheet.adjusted(-(i + 1), -(i + 1), i + 1, i + 1), radius, radius);
    }
    if (!m_heading)
        return;
    painter.save();
    setupPainter(&painter, 0, 1.0);
    // The sheet's corner is known in pixels, but after setupPainter the painter moves in page
    // units, so the offset is converted first. Page units have y growing upward, hence the minus
    // sign to move down.
    MIntPoint offset(sheet.left(), kSheetInset);
    deviceToLogicalSize(&painter, offset);
    painter.translate(offset.x, -offset.y);
    // This sets the area on the shared heading itself, not on a copy, and must come before draw so
    // that the heading is laid out for the current page.
    m_heading->setArea(m_area);
    MIntPoint origin;
    m_heading->draw(&painter, origin, 0);
    painter.restore();
}

MHeadingOptions::MHeadingOptions(MDocument* document, QWidget* parent)
    : MFixedSizeDialog(parent)
{
    setObjectName(QStringLiteral("MHeadingOptions"));
    setWindowTitle(tr("Modify Heading"));
    resize(788, 262);
    // Without a document the heading keeps its default values and the preview is given no page.
    if (document)
        m_heading = document->heading();

    auto* layout = new QVBoxLayout(this);
    m_preview = new MHeadingWidget(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setFrameShadow(QFrame::Sunken);
    if (document)
        m_preview->setPage(document->pageSizeTwips().x, document->printableRect());
    layout->addWidget(m_preview);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    auto* titles = new QVBoxLayout;
    // The edit is taken by reference to a pointer, so the helper fills in the member that the
    // later wiring uses. The infoRow helper below does the same for its check box and edit.
    const auto titleGroup = [this, titles](const QString& name, const QString& text, QLineEdit*& edit,
                                const QString& editName) {
        auto* group = new QGroupBox(text, this);
        group->setObjectName(name);
        auto* grid = new QGridLayout(group);
        edit = new QLineEdit(group);
        edit->setObjectName(editName);
        textlimit::limitLineEdit(edit);
        grid->addWidget(edit, 0, 0);
        titles->addWidget(group);
    };
    titleGroup(QStringLiteral("groupBox"), tr("Title 1"), m_title1, QStringLiteral("title1"));
    titleGroup(QStringLiteral("groupBox_2"), tr("Title 2"), m_title2, QStringLiteral("title2"));
    titles->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The stretch factors share spare width 2 to 3 between the titles and the student information;
    // the version column has 0 and takes no share while the others can grow.
    columns->addLayout(titles, 2);

    auto* info = new QGroupBox(tr("Student Information"), this);
    info->setObjectName(QStringLiteral("groupBox_3"));
    auto* rows = new QVBoxLayout(info);
    rows->setSpacing(0);
    const auto infoRow = [info, rows](const QString& text, const QString& checkName, QCheckBox*& check,
                             const QString& editName, QLineEdit*& edit) {
        auto* row = new QHBoxLayout;
        check = new QCheckBox(text, info);
        check->setObjectName(checkName);
        row->addWidget(check);
        row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        edit = new QLineEdit(info);
        edit->setObjectName(editName);
        textlimit::limitLineEdit(edit);
        row->addWidget(edit);
        rows->addLayout(row);
    };
    infoRow(tr("Show name line and label it"), QStringLiteral("showName"), m_showName,
        QStringLiteral("nameLabel"), m_nameLabel);
    infoRow(tr("Show date line and label it"), QStringLiteral("showDate"), m_showDate,
        QStringLiteral("dateLabel"), m_dateLabel);
    infoRow(tr("Show period line and label it"), QStringLiteral("showPeriod"), m_showPeriod,
        QStringLiteral("periodLabel"), m_periodLabel);
    infoRow(tr("Show additional line and label it"), QStringLiteral("showAdditional"), m_showAdditional,
        QStringLiteral("additionalLabel"), m_additionalLabel);
    columns->addWidget(info, 3);

    auto* versionColumn = new QVBoxLayout;
    auto* versionRow = new QHBoxLayout;
    auto* label = new QLabel(tr("Version:"), this);
    label->setObjectName(QStringLiteral("label"));
    versionRow->addWidget(label);
    m_version = new QSpinBox(this);
    m_version->setObjectName(QStringLiteral("version"));
    m_version->setMinimum(1);
    m_version->setMaximum(9999);
    versionRow->addWidget(m_version);
    versionRow->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    versionColumn->addLayout(versionRow);
    m_showVersion = new QCheckBox(tr("Include the version number"), this);
    m_showVersion->setObjectName(QStringLiteral("showVersion"));
    versionColumn->addWidget(m_showVersion);
    versionColumn->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    columns->addLayout(versionColumn, 0);
    layout->addLayout(columns);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // setTabOrder links two widgets at a time, so the chain has to be built pair by pair from the
    // front. A new control belongs in this list at its place on screen.
    QWidget* order[] = {m_title1, m_title2, m_showName, m_nameLabel, m_showDate, m_dateLabel, m_showPeriod,
        m_periodLabel, m_showAdditional, m_additionalLabel, m_version, m_showVersion, m_buttonBox};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Must run before the connections below. The spin box holds values to 1 through 9999, so a
    // stored version of 0 would show as 1; connected earlier, that 1 would be written back and an
    // untouched dialog would count as a change.
    fillControls();
    // Ties one edit to one heading field through a member pointer, which is applied to m_heading
    // each time the text changes.
    const auto text = [this](QLineEdit* edit, CString MHeading::*field) {
        connect(edit, &QLineEdit::textChanged, this,
            [this, field](const QString& value) { bind(m_heading.*field, CString(value)); });
    };
    // The box labelled Title 1 edits subtitle and the one labelled Title 2 edits title;
    // fillControls uses the same pairing, and the two must stay in step.
    text(m_title1, &MHeading::subtitle);
    text(m_title2, &MHeading::title);
    text(m_nameLabel, &MHeading::nameLabel);
    text(m_dateLabel, &MHeading::dateLabel);
    text(m_periodLabel, &MHeading::periodLabel);
    text(m_additionalLabel, &MHeading::additionalLabel);
    const auto flag = [this](QCheckBox* box, bool MHeading::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { bind(m_heading.*field, on); });
    };
    flag(m_showName, &MHeading::includeName);
    flag(m_showDate, &MHeading::includeDate);
    flag(m_showPeriod, &MHeading::includePeriod);
    flag(m_showAdditional, &MHeading::includeAdditional);
    flag(m_showVersion, &MHeading::includeVersion);
    connect(m_version, QOverload<int>::of(&QSpinBox::valueChanged), this,
        [this](int v) { bind(m_heading.version, qint32(v)); });

    m_preview->setHeading(&m_heading);
    // Focus starts in the second title with its text selected, so typing replaces it at once.
    m_title2->setFocus();
    m_title2->selectAll();
    resize(sizeHint());
}

// Stores the value, then asks for a repaint, since the preview holds only a pointer and cannot
// notice the change. T is deduced from both arguments, so callers convert the value to the field's
// exact type first, as with CString(value).
template <typename T> void MHeadingOptions::bind(T& field, const T& value)
{
    field = value;
    m_preview->update();
    update();
}

// Copies the heading into the controls, one way only. A field added to the heading needs a line
// here as well as a connection in the constructor, or its control would start out blank or never
// be saved.
void MHeadingOptions::fillControls()
{
    m_title1->setText(m_heading.subtitle.toQString());
    m_title2->setText(m_heading.title.toQString());
    m_showName->setChecked(m_heading.includeName);
    m_nameLabel->setText(m_heading.nameLabel.toQString());
    m_showDate->setChecked(m_heading.includeDate);
    m_dateLabel->setText(m_heading.dateLabel.toQString());
    m_showPeriod->setChecked(m_heading.includePeriod);
    m_periodLabel->setText(m_heading.periodLabel.toQString());
    m_showAdditional->setChecked(m_heading.includeAdditional);
    m_additionalLabel->setText(m_heading.additionalLabel.toQString());
    m_version->setValue(m_heading.version);
    m_showVersion->setChecked(m_heading.includeVersion);
}

namespace docops {

// Returns true only if the document was changed. Cancelling, or pressing OK with a heading equal
// to the document's, returns false and leaves the modified flag alone.
bool runHeadingCommand(MDocument& document, QWidget* parent)
{
    MHeadingOptions dialog(&document, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.heading() == document.heading())
        return false;
    document.setHeading(dialog.heading());
    document.setModified(true);
    return true;
}

} // namespace docops
