/*
 * Holds the frame of a graph as plain fields and moves values between those fields, an archive, a
 * dialog's controls and a new plane. Towards the controls, updateControls writes under blocked
 * signals; from the controls, the slots store what was entered and, except for a change of size
 * unit, emit changedByUser. The size is kept in twips whatever unit the boxes show, so each
 * crossing goes through a unit factor. Loading pulls values into range, while the setters store
 * what they are given. After setControls the owner still has to call updateControls, since
 * connecting shows nothing.
 */
#include "mgraphsettings.h"

#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "graphs/mgeometrygraph.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

// A menu entry: its UTF-8 text, then the window and the label units, coded 1 to 3 as in
// setAxisUnits.
struct Preset
{
    const char* text;
    int xMin, xMax, xUnits, yMin, yMax, yUnits;
};

// The menu stores each row's index in its action, so text and values may be reordered together.
// Window bounds are whole numbers, so the radian rows round outwards: pi is about 3.14 and gets 4,
// two pi is about 6.28 and gets 7.
const Preset kPresets[] = {
    {"\u00B15", -5, 5, 1, -5, 5, 1},
    {"\u00B18", -8, 8, 1, -8, 8, 1},
    {"\u00B1180\u00B0", -180, 180, 2, -2, 2, 1},
    {"\u00B1360\u00B0", -360, 360, 2, -2, 2, 1},
    {"\u00B1\u03C0", -4, 4, 3, -2, 2, 1},
    {"\u00B12\u03C0", -7, 7, 3, -2, 2, 1},
};

// Reduces a loaded flag to 0 or 1. sameValues compares the raw integers, so a 5 and a 1 would
// otherwise count as different although both mean true.
qint32 flag(qint32 v)
{
    return v ? 1 : 0;
}

// An unknown code becomes 1, decimal, rather than the nearest code: 7 gives 1, not 3.
qint32 units(qint32 v)
{
    return v >= 1 && v <= 3 ? v : 1;
}

// Limits a side to 288 to 129600 twips, that is 0.2 to 90 inches. Infinity and NaN are caught
// first and become 2 inches, because comparisons with NaN are false and qBound could not be relied
// on to place it.
double side(double twips)
{
    const double lo = MGraphSettings::kMinInches * MGraphSettings::kTwipsPerInch;
    const double hi = MGraphSettings::kMaxInches * MGraphSettings::kTwipsPerInch;
    if (!std::isfinite(twips))
        return 2880.0;
    return qBound(lo, twips, hi);
}

// Shows a value without setting off valueChanged, which Qt also emits for changes made by code.
// Without the blocker, the slot would store the value again and report it as the user's. A null
// box is skipped, as in the three helpers below.
void setSpin(QSpinBox* box, int value)
{
    if (box) {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
}

void setDouble(QDoubleSpinBox* box, double value)
{
    if (box) {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
}

void setCheck(QCheckBox* box, bool checked)
{
    if (box) {
        const QSignalBlocker block(box);
        box->setChecked(checked);
    }
}

// Codes start at 1 and combo rows at 0, so radians, code 3, selects row 2. A code out of range
// leaves the box as it is.
void setUnitsBox(QComboBox* box, int value)
{
    if (box && value >= 1 && value <= 3) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(value - 1);
    }
}

} // namespace

MGraphSettings::MGraphSettings() = default;

// The QObject base starts afresh, so the copy has no parent and no connections.
MGraphSettings::MGraphSettings(const MGraphSettings& other)
    : QObject()
{
    copyValues(other);
}

MGraphSettings& MGraphSettings::operator=(const MGraphSettings& other)
{
    if (this != &other)
        copyValues(other);
    return *this;
}

MGraphSettings::~MGraphSettings() = default;

// A new stored field has to be added here, in sameValues, and in both halves of Serialize.
void MGraphSettings::copyValues(const MGraphSettings& other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    m_xMin = other.m_xMin;
    m_xMax = other.m_xMax;
    m_yMin = other.m_yMin;
    m_yMax = other.m_yMax;
    m_xUnits = other.m_xUnits;
    m_yUnits = other.m_yUnits;
    m_xAxisName = other.m_xAxisName;
    m_yAxisName = other.m_yAxisName;
    m_graphName = other.m_graphName;
    m_labelAxes = other.m_labelAxes;
    m_drawGrid = other.m_drawGrid;
    m_squareAspectRatio = other.m_squareAspectRatio;
    m_labelScale = other.m_labelScale;
    m_noFractionalGridlines = other.m_noFractionalGridlines;
}

// Sizes are compared exactly, with no tolerance, so a side that was rounded on its way through a
// box counts as changed.
bool MGraphSettings::sameValues(const MGraphSettings& o) const
{
    return m_width == o.m_width && m_height == o.m_height && m_xMin == o.m_xMin && m_xMax == o.m_xMax
        && m_yMin == o.m_yMin && m_yMax == o.m_yMax && m_xUnits == o.m_xUnits && m_yUnits == o.m_yUnits
        && m_xAxisName == o.m_xAxisName && m_yAxisName == o.m_yAxisName && m_graphName == o.m_graphName
        && m_labelAxes == o.m_labelAxes && m_drawGrid == o.m_drawGrid
        && m_squareAspectRatio == o.m_squareAspectRatio && m_labelScale == o.m_labelScale
        && m_noFractionalGridlines == o.m_noFractionalGridlines;
}

// Both directions must name the fields in the same order with the same types, as the archive
// carries no field names. The flags travel as 32-bit integers.
void MGraphSettings::Serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        ar << kVersion << m_width << m_height << m_xMin << m_xMax << m_yMin << m_yMax << m_xUnits << m_yUnits;
        ar << m_xAxisName << m_yAxisName << m_graphName;
        ar << m_labelAxes << m_drawGrid << m_squareAspectRatio << m_labelScale << m_noFractionalGridlines;
        return;
    }
    qint32 version = 0;
    ar >> version;
    // Checked before any field is read, because a newer layout could not be matched to the reads
    // below.
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_width >> m_height >> m_xMin >> m_xMax >> m_yMin >> m_yMax >> m_xUnits >> m_yUnits;
    ar >> m_xAxisName >> m_yAxisName >> m_graphName;
    ar >> m_labelAxes >> m_drawGrid >> m_squareAspectRatio >> m_labelScale >> m_noFractionalGridlines;
    normalise();
}

// The lower bounds are held at or below zero and the upper ones at or above it, so the loaded
// window contains the origin: an xMin of 5 becomes 0, and an xMax of -3 becomes 0.
void MGraphSettings::normalise()
{
    m_width = side(m_width);
    m_height = side(m_height);
    m_xMin = qBound(-kWindowLimit, m_xMin, 0);
    m_xMax = qBound(0, m_xMax, kWindowLimit);
    m_yMin = qBound(-kWindowLimit, m_yMin, 0);
    m_yMax = qBound(0, m_yMax, kWindowLimit);
    m_xUnits = units(m_xUnits);
    m_yUnits = units(m_yUnits);
    m_labelAxes = flag(m_labelAxes);
    m_drawGrid = flag(m_drawGrid);
    m_squareAspectRatio = flag(m_squareAspectRatio);
    m_labelScale = flag(m_labelScale);
    m_noFractionalGridlines = flag(m_noFractionalGridlines);
}

MGeometryGraph* MGraphSettings::makeGraph() const
{
    auto* graph = new MGeometryGraph(m_graphName);
    // Height goes before width here, the reverse of setSize; both are doubles, so the compiler
    // would not notice a swap.
    graph->setWindowAndSize(m_xMin, m_xMax, m_yMin, m_yMax, m_height, m_width);
    graph->setXAxisName(m_xAxisName);
    graph->setYAxisName(m_yAxisName);
    graph->buildAxes(m_labelAxes != 0, m_drawGrid != 0, m_squareAspectRatio != 0, m_labelScale != 0, m_xUnits,
        m_yUnits, m_noFractionalGridlines != 0);
    return graph;
}

// Takes twips, whereas setStandardSize takes inches. Like the other setters it neither checks the
// range, refreshes the controls nor emits a signal.
void MGraphSettings::setSize(double width, double height)
{
    m_width = width;
    m_height = height;
}

void MGraphSettings::setWindow(int xMin, int xMax, int yMin, int yMax)
{
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
}

void MGraphSettings::setOptions(
    bool labelAxes, bool drawGrid, bool squareAspectRatio, bool labelScale, bool noFractionalGridlines)
{
    m_labelAxes = labelAxes;
    m_drawGrid = drawGrid;
    m_squareAspectRatio = squareAspectRatio;
    m_labelScale = labelScale;
    m_noFractionalGridlines = noFractionalGridlines;
}

void MGraphSettings::setAxisUnits(int x, int y)
{
    m_xUnits = x;
    m_yUnits = y;
}

void MGraphSettings::setStandardSize(double width, double height)
{
    m_standardWidth = width;
    m_standardHeight = height;
}

// Connects whichever controls are present; a dialog may leave any of them null. The pointers are
// kept, so the controls must outlive later calls that use them. Call this once per set, because
// connections add up and a repeated call would run each slot twice.
void MGraphSettings::setControls(const Controls& controls)
{
    m_controls = controls;
    const Controls& c = m_controls;
    auto doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    auto intChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    if (c.physicalWidth)
        connect(c.physicalWidth, doubleChanged, this, &MGraphSettings::physicalWidth_valueChanged);
    if (c.physicalHeight)
        connect(c.physicalHeight, doubleChanged, this, &MGraphSettings::physicalHeight_valueChanged);
    if (c.physicalUnits)
        connect(c.physicalUnits, indexChanged, this, &MGraphSettings::physicalUnits_currentIndexChanged);
    if (c.xUnits)
        connect(c.xUnits, indexChanged, this, &MGraphSettings::xUnits_currentIndexChanged);
    if (c.yUnits)
        connect(c.yUnits, indexChanged, this, &MGraphSettings::yUnits_currentIndexChanged);
    if (c.bigger)
        connect(c.bigger, &QToolButton::clicked, this, &MGraphSettings::bigger_clicked);
    if (c.smaller)
        connect(c.smaller, &QToolButton::clicked, this, &MGraphSettings::smaller_clicked);
    if (c.resetPhysicalSize)
        connect(c.resetPhysicalSize, &QToolButton::clicked, this, &MGraphSettings::resetPhysicalSize_clicked);
    if (c.xMin)
        connect(c.xMin, intChanged, this, &MGraphSettings::xMin_valueChanged);
    if (c.xMax)
        connect(c.xMax, intChanged, this, &MGraphSettings::xMax_valueChanged);
    if (c.yMin)
        connect(c.yMin, intChanged, this, &MGraphSettings::yMin_valueChanged);
    if (c.yMax)
        connect(c.yMax, intChanged, this, &MGraphSettings::yMax_valueChanged);
    // The check boxes use clicked, which setChecked does not emit, so these slots answer the
    // user's clicks alone.
    if (c.labelAxes)
        connect(c.labelAxes, &QCheckBox::clicked, this, &MGraphSettings::labelAxes_clicked);
    if (c.labelScale)
        connect(c.labelScale, &QCheckBox::clicked, this, &MGraphSettings::labelScale_clicked);
    if (c.drawGrid)
        connect(c.drawGrid, &QCheckBox::clicked, this, &MGraphSettings::drawGrid_clicked);
    if (c.fractionalGridlines)
        connect(
            c.fractionalGridlines, &QCheckBox::clicked, this, &MGraphSettings::fractionalGridlines_clicked);
    if (c.squareAspectRatio)
        connect(c.squareAspectRatio, &QCheckBox::clicked, this, &MGraphSettings::squareAspectRatio_clicked);
    if (c.presets) {
        // The menu lives with the button, whose dialog outlives this connection.
        auto* menu = new QMenu(c.presets);
        for (int i = 0; i < int(std::size(kPresets)); ++i)
            menu->addAction(QString::fromUtf8(kPresets[i].text))->setData(i);
        c.presets->setMenu(menu);
        connect(menu, &QMenu::triggered, this, &MGraphSettings::LogicalPresetSize_clicked);
    }
}

// Twips per unit shown in the size boxes. Row 1 of the unit box is centimetres; any other row, or
// none, counts as inches. With no unit box the factor is 1, so the boxes then hold plain twips.
double MGraphSettings::twipsFactor() const
{
    if (!m_controls.physicalUnits)
        return 1.0;
    return m_controls.physicalUnits->currentIndex() == 1 ? kTwipsPerCentimetre : kTwipsPerInch;
}

void MGraphSettings::updateControls()
{
    const Controls& c = m_controls;
    const double factor = twipsFactor();
    // 2880 twips show as 2 in inches and as about 5.08 in centimetres.
    setDouble(c.physicalWidth, m_width / factor);
    setDouble(c.physicalHeight, m_height / factor);
    setSpin(c.xMin, m_xMin);
    setSpin(c.xMax, m_xMax);
    setSpin(c.yMin, m_yMin);
    setSpin(c.yMax, m_yMax);
    setUnitsBox(c.xUnits, m_xUnits);
    setUnitsBox(c.yUnits, m_yUnits);
    setCheck(c.labelAxes, m_labelAxes != 0);
    setCheck(c.labelScale, m_labelScale != 0);
    setCheck(c.drawGrid, m_drawGrid != 0);
    // The box offers fractional gridlines while the field forbids them, so the value is inverted
    // here and again in the slot.
    setCheck(c.fractionalGridlines, m_noFractionalGridlines == 0);
    setCheck(c.squareAspectRatio, m_squareAspectRatio != 0);
}

// Reads back what the boxes really hold, after their own rounding and limits, so the stored size
// agrees with the shown one.
void MGraphSettings::sizeFromBoxes()
{
    const double factor = twipsFactor();
    if (m_controls.physicalWidth)
        m_width = m_controls.physicalWidth->value() * factor;
    if (m_controls.physicalHeight)
        m_height = m_controls.physicalHeight->value() * factor;
}

// A missing box leaves its field alone, and so does a unit box with nothing selected, whose index
// is -1.
void MGraphSettings::windowFromBoxes()
{
    const Controls& c = m_controls;
    if (c.xMin)
        m_xMin = c.xMin->value();
    if (c.xMax)
        m_xMax = c.xMax->value();
    if (c.yMin)
        m_yMin = c.yMin->value();
    if (c.yMax)
        m_yMax = c.yMax->value();
    if (c.xUnits && c.xUnits->currentIndex() >= 0)
        m_xUnits = c.xUnits->currentIndex() + 1;
    if (c.yUnits && c.yUnits->currentIndex() >= 0)
        m_yUnits = c.yUnits->currentIndex() + 1;
}

// Multiplies the shown numbers with signals blocked; m_width and m_height stay unchanged until the
// caller runs sizeFromBoxes.
void MGraphSettings::scaleBoxes(double factor)
{
    if (m_controls.physicalWidth)
        setDouble(m_controls.physicalWidth, m_controls.physicalWidth->value() * factor);
    if (m_controls.physicalHeight)
        setDouble(m_controls.physicalHeight, m_controls.physicalHeight->value() * factor);
}

void MGraphSettings::physicalWidth_valueChanged(double value)
{
    m_width = value * twipsFactor();
    emit changedByUser();
}

void MGraphSettings::physicalHeight_valueChanged(double value)
{
    m_height = value * twipsFactor();
    emit changedByUser();
}

void MGraphSettings::physicalUnits_currentIndexChanged(int index)
{
    // The shown numbers follow the unit; the size itself stays.
    scaleBoxes(index == 1 ? 2.54 : 1.0 / 2.54);
}

// Two inches become 2.2, stored as 3168 twips. Because scaling is silent, the two sides produce a
// single changedByUser instead of one each.
void MGraphSettings::bigger_clicked()
{
    scaleBoxes(1.1);
    sizeFromBoxes();
    emit changedByUser();
}

void MGraphSettings::smaller_clicked()
{
    scaleBoxes(1.0 / 1.1);
    sizeFromBoxes();
    emit changedByUser();
}

void MGraphSettings::resetPhysicalSize_clicked()
{
    // The standard size is in inches, so this factor converts it to the shown unit: 2 inches
    // appear as 5.08 centimetres.
    const double factor
        = m_controls.physicalUnits && m_controls.physicalUnits->currentIndex() == 1 ? 2.54 : 1.0;
    setDouble(m_controls.physicalWidth, m_standardWidth * factor);
    setDouble(m_controls.physicalHeight, m_standardHeight * factor);
    // From the standard size itself, not from the boxes' rounded centimetres: 1.3 inches is
    // 1872 twips exactly.
    m_width = m_standardWidth * kTwipsPerInch;
    m_height = m_standardHeight * kTwipsPerInch;
    emit changedByUser();
}

void MGraphSettings::xMin_valueChanged(int value)
{
    m_xMin = value;
    emit changedByUser();
}

void MGraphSettings::xMax_valueChanged(int value)
{
    m_xMax = value;
    emit changedByUser();
}

void MGraphSettings::yMin_valueChanged(int value)
{
    m_yMin = value;
    emit changedByUser();
}

void MGraphSettings::yMax_valueChanged(int value)
{
    m_yMax = value;
    emit changedByUser();
}

// The index is ignored, since windowFromBoxes reads the window and both units afresh.
void MGraphSettings::xUnits_currentIndexChanged(int)
{
    windowFromBoxes();
    emit changedByUser();
}

void MGraphSettings::yUnits_currentIndexChanged(int)
{
    windowFromBoxes();
    emit changedByUser();
}

// Fills the boxes silently, then reads them back in one go, so six changed values are announced
// once. A box's own limits therefore apply to the preset as well.
void MGraphSettings::LogicalPresetSize_clicked(QAction* action)
{
    int row = action ? action->data().toInt() : 1;
    // Without a usable row the choice falls back to row 1, the window from -8 to 8.
    if (row < 0 || row >= int(std::size(kPresets)))
        row = 1;
    const Preset& p = kPresets[row];
    const Controls& c = m_controls;
    setSpin(c.xMin, p.xMin);
    setSpin(c.xMax, p.xMax);
    setSpin(c.yMin, p.yMin);
    setSpin(c.yMax, p.yMax);
    setUnitsBox(c.xUnits, p.xUnits);
    setUnitsBox(c.yUnits, p.yUnits);
    windowFromBoxes();
    emit changedByUser();
}

void MGraphSettings::labelAxes_clicked(bool checked)
{
    m_labelAxes = checked;
    emit changedByUser();
}

void MGraphSettings::labelScale_clicked(bool checked)
{
    m_labelScale = checked;
    emit changedByUser();
}

void MGraphSettings::drawGrid_clicked(bool checked)
{
    m_drawGrid = checked;
    emit changedByUser();
}

void MGraphSettings::fractionalGridlines_clicked(bool checked)
{
    m_noFractionalGridlines = !checked;
    emit changedByUser();
}

void MGraphSettings::squareAspectRatio_clicked(bool checked)
{
    m_squareAspectRatio = checked;
    emit changedByUser();
}
