#pragma once
// The frame of a teacher graph: its printed size, the window of the plane, the axis label units and
// names, and the drawing options.  It builds the empty plane the teacher's commands are drawn on,
// and once a dialog hands it its controls it answers their signals itself and announces each change
// the user made.
//
// Sizes are twips (1440 per inch).  Loaded values are brought back into the ranges the controls
// allow, so a damaged or hand-made file cannot ask for a plane no page could hold.
#include "foundation/text/cstring.h"

#include <QObject>

class CArchive;
class MGeometryGraph;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QToolButton;

class MGraphSettings : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kVersion = 1;
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kTwipsPerCentimetre = 566.9291338582677;
    // The widest window a control offers on either side of zero.
    static constexpr int kWindowLimit = 1000000;
    // The printed side, in inches, that loading keeps to.
    static constexpr double kMinInches = 0.2;
    static constexpr double kMaxInches = 90.0;

    // The controls of one dialog, in the order the dialogs hand them over; not owned.
    struct Controls
    {
        QDoubleSpinBox* physicalWidth = nullptr;
        QDoubleSpinBox* physicalHeight = nullptr;
        QComboBox* physicalUnits = nullptr;
        QToolButton* bigger = nullptr;
        QToolButton* smaller = nullptr;
        QToolButton* resetPhysicalSize = nullptr;
        QSpinBox* xMin = nullptr;
        QSpinBox* xMax = nullptr;
        QComboBox* xUnits = nullptr;
        QSpinBox* yMin = nullptr;
        QSpinBox* yMax = nullptr;
        QComboBox* yUnits = nullptr;
        QPushButton* presets = nullptr;
        QCheckBox* labelAxes = nullptr;
        QCheckBox* labelScale = nullptr;
        QCheckBox* drawGrid = nullptr;
        QCheckBox* fractionalGridlines = nullptr;
        QCheckBox* squareAspectRatio = nullptr;
    };

    MGraphSettings();
    // Copies the stored fields only: a copy has no controls, and assignment keeps the target's
    // controls and standard size.
    MGraphSettings(const MGraphSettings& other);
    MGraphSettings& operator=(const MGraphSettings& other);
    ~MGraphSettings() override;

    virtual void Serialize(CArchive& ar);

    // A new plane with axes, grid and labels; owned by the caller.
    MGeometryGraph* makeGraph() const;

    void setSize(double width, double height);
    void setWindow(int xMin, int xMax, int yMin, int yMax);
    void setOptions(
        bool labelAxes, bool drawGrid, bool squareAspectRatio, bool labelScale, bool noFractionalGridlines);
    // 1 decimal, 2 degrees, 3 radians each.
    void setAxisUnits(int x, int y);
    // Inches; what Reset restores.
    void setStandardSize(double width, double height);
    void setControls(const Controls& controls);
    // Shows the settings in the controls without a control signal.
    void updateControls();

    double width() const { return m_width; }
    double height() const { return m_height; }
    int xMin() const { return m_xMin; }
    int xMax() const { return m_xMax; }
    int yMin() const { return m_yMin; }
    int yMax() const { return m_yMax; }
    int xUnits() const { return m_xUnits; }
    int yUnits() const { return m_yUnits; }
    const CString& xAxisName() const { return m_xAxisName; }
    const CString& yAxisName() const { return m_yAxisName; }
    const CString& graphName() const { return m_graphName; }
    bool labelAxes() const { return m_labelAxes != 0; }
    bool drawGrid() const { return m_drawGrid != 0; }
    bool squareAspectRatio() const { return m_squareAspectRatio != 0; }
    bool labelScale() const { return m_labelScale != 0; }
    bool noFractionalGridlines() const { return m_noFractionalGridlines != 0; }
    const Controls& controls() const { return m_controls; }

    // The stored fields compared (not the controls nor the standard size).
    bool sameValues(const MGraphSettings& other) const;

signals:
    void changedByUser();

private slots:
    void physicalWidth_valueChanged(double value);
    void physicalHeight_valueChanged(double value);
    void physicalUnits_currentIndexChanged(int index);
    void bigger_clicked();
    void smaller_clicked();
    void resetPhysicalSize_clicked();
    void xMin_valueChanged(int value);
    void xMax_valueChanged(int value);
    void yMin_valueChanged(int value);
    void yMax_valueChanged(int value);
    void xUnits_currentIndexChanged(int index);
    void yUnits_currentIndexChanged(int index);
    void LogicalPresetSize_clicked(QAction* action);
    void labelAxes_clicked(bool checked);
    void labelScale_clicked(bool checked);
    void drawGrid_clicked(bool checked);
    void fractionalGridlines_clicked(bool checked);
    void squareAspectRatio_clicked(bool checked);

private:
    void copyValues(const MGraphSettings& other);
    // Every loaded value into the range a control offers.
    void normalise();
    double twipsFactor() const;
    void sizeFromBoxes();
    void windowFromBoxes();
    void scaleBoxes(double factor);

    double m_width = 2880.0;
    double m_height = 2880.0;
    qint32 m_xMin = -8;
    qint32 m_xMax = 8;
    qint32 m_yMin = -8;
    qint32 m_yMax = 8;
    qint32 m_xUnits = 1;
    qint32 m_yUnits = 1;
    CString m_xAxisName = CString("x");
    CString m_yAxisName = CString("y");
    CString m_graphName;
    qint32 m_labelAxes = 1;
    qint32 m_drawGrid = 1;
    qint32 m_squareAspectRatio = 0;
    qint32 m_labelScale = 1;
    qint32 m_noFractionalGridlines = 0;
    Controls m_controls;
    double m_standardWidth = 2.0;
    double m_standardHeight = 2.0;
};
