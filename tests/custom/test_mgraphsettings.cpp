// The graph frame bound to a dialog's controls: sizes shown in inches or centimetres, the 10 %
// steps and Reset, the presets, the check boxes, and what each control change announces.
#include "custom/maddgraphdialogs.h"
#include "custom/mgraphsettings.h"
#include "graphs/mgeometrygraph.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace test_mgraphsettings {

namespace {

struct Bound
{
    // The unit is set to inches before the settings are given the controls, so each test starts
    // from a known unit. updateControls() then fills the boxes from the settings' values.
    Bound()
        : options(graphform::build(&parent, false))
    {
        options.controls.physicalUnits->setCurrentIndex(0);
        settings.setControls(options.controls);
        settings.updateControls();
    }
    const MGraphSettings::Controls& c() const { return options.controls; }
    // The order of these members matters: options is built on parent, so parent must come first.
    // Destruction runs backwards, so settings goes before the widgets it is bound to.
    QWidget parent;
    graphform::Options options;
    MGraphSettings settings;
};

} // namespace

TEST(GraphSettingsControls, SizeShowsInTheChosenUnitWithoutChangingIt)
{
    Bound b;
    QSignalSpy changed(&b.settings, &MGraphSettings::changedByUser);
    // The size is kept in twips and only shown in the unit: 2880 / 1440 = 2 inches, which is 5.08
    // cm.
    EXPECT_DOUBLE_EQ(b.c().physicalWidth->value(), 2.0);
    b.c().physicalUnits->setCurrentIndex(1);
    EXPECT_NEAR(b.c().physicalWidth->value(), 5.08, 1e-9);
    EXPECT_DOUBLE_EQ(b.settings.width(), 2880.0);
    EXPECT_EQ(changed.count(), 0) << "switching the unit is no change of the graph";
    b.settings.updateControls();
    EXPECT_NEAR(b.c().physicalHeight->value(), 5.08, 1e-9);
    // A typed value is read in the unit now chosen: 2.54 cm is one inch, so the width becomes 1440
    // twips.
    b.c().physicalWidth->setValue(2.54);
    EXPECT_NEAR(b.settings.width(), 1440.0, 1e-6);
    EXPECT_EQ(changed.count(), 1);
}

TEST(GraphSettingsControls, StepsAndResetRecomputeTheSize)
{
    struct Case
    {
        const char* button;
        int units;
        double shown;
        double twips;
        // The boxes hold three decimals; the steps read them back, Reset is exact.
        double twipsTolerance;
    };
    // Bigger multiplies by 1.1 and smaller divides by it. For smaller the box holds 1.818, which
    // reads back as 2617.92 twips against an exact 2618.18, within the 0.72 allowed. Reset gives
    // 1.3 x 1440 = 1872 twips in either unit, shown as 3.302 in centimetres.
    const Case cases[] = {
        {"bigger", 0, 2.2, 3168.0, 1e-6},
        {"smaller", 0, 2.0 / 1.1, 2880.0 / 1.1, 0.0005 * 1440},
        {"resetPhysicalSize", 0, 1.3, 1872.0, 1e-9},
        {"resetPhysicalSize", 1, 3.302, 1872.0, 1e-9},
    };
    for (const Case& c : cases) {
        Bound b;
        // The standard size is only what Reset goes back to; the current size stays at 2 inches,
        // from which the two step buttons start.
        b.settings.setStandardSize(1.3, 1.3);
        b.c().physicalUnits->setCurrentIndex(c.units);
        QSignalSpy changed(&b.settings, &MGraphSettings::changedByUser);
        auto* button = b.parent.findChild<QToolButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        EXPECT_NEAR(b.c().physicalWidth->value(), c.shown, 0.0005) << c.button;
        EXPECT_NEAR(b.c().physicalHeight->value(), c.shown, 0.0005) << c.button;
        EXPECT_NEAR(b.settings.width(), c.twips, c.twipsTolerance) << c.button;
        EXPECT_NEAR(b.settings.height(), c.twips, c.twipsTolerance) << c.button;
        // One click changes both width and height but must be announced once.
        EXPECT_EQ(changed.count(), 1) << c.button;
    }
}

TEST(GraphSettingsControls, PresetsSetTheWindowAndUnits)
{
    struct Case
    {
        int data;
        int xMin, xMax, xUnits, yMin, yMax, yUnits;
    };
    const Case cases[] = {
        {0, -5, 5, 1, -5, 5, 1},
        {1, -8, 8, 1, -8, 8, 1},
        {2, -180, 180, 2, -2, 2, 1},
        {3, -360, 360, 2, -2, 2, 1},
        {4, -4, 4, 3, -2, 2, 1},
        {5, -7, 7, 3, -2, 2, 1},
        // Anything else is the ±8 row.
        {42, -8, 8, 1, -8, 8, 1},
    };
    for (const Case& c : cases) {
        Bound b;
        // This window matches none of the cases, so the limits found afterwards must come from the
        // preset.
        b.settings.setWindow(-1, 1, -1, 1);
        b.settings.updateControls();
        QMenu* menu = b.c().presets->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 6);
        QAction action;
        action.setData(c.data);
        QSignalSpy changed(&b.settings, &MGraphSettings::changedByUser);
        // The signal is emitted with an action made here, so that data no menu entry carries, such
        // as 42, can be tried as well. The preset is chosen by the action's data alone.
        emit menu->triggered(&action);
        EXPECT_EQ(b.settings.xMin(), c.xMin) << c.data;
        EXPECT_EQ(b.settings.xMax(), c.xMax) << c.data;
        EXPECT_EQ(b.settings.xUnits(), c.xUnits) << c.data;
        EXPECT_EQ(b.settings.yMin(), c.yMin) << c.data;
        EXPECT_EQ(b.settings.yMax(), c.yMax) << c.data;
        EXPECT_EQ(b.settings.yUnits(), c.yUnits) << c.data;
        // The preset must reach the spin box as well as the settings, still with a single
        // announcement.
        EXPECT_EQ(b.c().xMin->value(), c.xMin);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(GraphSettingsControls, CheckBoxesSetTheOptionsFractionalGridlinesInverted)
{
    Bound b;
    EXPECT_TRUE(b.c().fractionalGridlines->isChecked());
    // The box starts checked and the click clears it, which turns the opposite option, no
    // fractional gridlines, on.
    QTest::mouseClick(b.c().fractionalGridlines, Qt::LeftButton);
    EXPECT_TRUE(b.settings.noFractionalGridlines());
    QTest::mouseClick(b.c().squareAspectRatio, Qt::LeftButton);
    EXPECT_TRUE(b.settings.squareAspectRatio());
    QTest::mouseClick(b.c().labelAxes, Qt::LeftButton);
    EXPECT_FALSE(b.settings.labelAxes());
    b.c().xMax->setValue(12);
    EXPECT_EQ(b.settings.xMax(), 12);
}

TEST(GraphSettingsControls, UpdateControlsEmitsNothing)
{
    Bound b;
    QSignalSpy changed(&b.settings, &MGraphSettings::changedByUser);
    b.settings.setWindow(-3, 3, -2, 9);
    b.settings.setAxisUnits(3, 2);
    b.settings.setSize(4320, 1440);
    // Filling the boxes changes their values just as typing would, but must not come back as a
    // change by the user. The setters above are silent too.
    b.settings.updateControls();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(b.c().yMax->value(), 9);
    // The combo box counts from 0 and the units from 1, so unit 3 is at index 2.
    EXPECT_EQ(b.c().xUnits->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(b.c().physicalWidth->value(), 3.0);
}

TEST(GraphSettingsControls, CopiesTakeValuesButNotControls)
{
    Bound b;
    MGraphSettings copy(b.settings);
    // A copy starts with no controls, so two settings never drive the same widgets.
    EXPECT_EQ(copy.controls().xMin, nullptr);
    MGraphSettings other;
    other.setWindow(-1, 2, -3, 4);
    b.settings = other;
    EXPECT_EQ(b.settings.controls().xMin, b.c().xMin) << "the target keeps its controls";
    EXPECT_EQ(b.settings.xMax(), 2);
    // Assigning an object to itself must leave its values as they were.
    b.settings = b.settings;
    EXPECT_EQ(b.settings.xMax(), 2);
}

TEST(GraphSettingsControls, MakeGraphUsesWindowSizeAndNames)
{
    // No controls are set here: a graph can be made from the values alone.
    MGraphSettings s;
    s.setWindow(-2, 6, -1, 3);
    s.setSize(4000, 2000);
    // The caller owns the graph that makeGraph() returns, so it is held in a unique_ptr.
    std::unique_ptr<MGeometryGraph> graph(s.makeGraph());
    EXPECT_EQ(graph->xMin(), -2);
    EXPECT_EQ(graph->yMax(), 3);
    EXPECT_DOUBLE_EQ(graph->width(), 4000.0);
    EXPECT_DOUBLE_EQ(graph->height(), 2000.0);
    EXPECT_EQ(graph->xAxisName().toQString(), QString("x"));
    EXPECT_GT(graph->childCount(), 2);
}

} // namespace test_mgraphsettings
