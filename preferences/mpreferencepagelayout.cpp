/*
 * Builds two preference pages of picture radio buttons and ties each button to an integer in
 * prefs(). Both constructors make their buttons with pictureButton, connect the click slots by
 * object name and then check the button that matches the stored number. A click writes its number
 * at once. The other direction goes through setChecked, which does not emit clicked, so showing a
 * value does not write it back.
 */
#include "preferences/mpreferencepagelayout.h"

#include "framework/mpreferences.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The button has no text; callers put the caption in a QLabel of its own. The parent matters,
// because radio buttons with the same parent exclude one another by default, and name must match
// the on_..._clicked slot.
QRadioButton* pictureButton(QWidget* parent, const char* name, const QString& picture, const QSize& size)
{
    auto* button = new QRadioButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(size);
    return button;
}
} // namespace

MPreferencePageLayout::MPreferencePageLayout(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    setWindowTitle(tr("Form"));
    resize(441, 300);
    // An exact test: a ratio of 1.5 or 3 takes the ordinary picture. It is read once, while the
    // page is being built.
    const bool doubled = devicePixelRatioF() == 2.0;
    const QSize size(100, 130);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Spacious layout"), this), 0, 0);
    m_spacious = pictureButton(this, "spacious",
        doubled ? QStringLiteral(":/res/Images/Default-Layout-2x.png")
                : QStringLiteral(":/res/Images/Default Layout.png"),
        size);
    m_spacious->setChecked(true);
    grid->addWidget(m_spacious, 1, 0);
    grid->addWidget(new QLabel(tr("Tight layout"), this), 0, 1);
    m_tight = pictureButton(this, "tight",
        doubled ? QStringLiteral(":/res/Images/Tight-Layout-2x.png")
                : QStringLiteral(":/res/Images/Tight Layout.png"),
        size);
    grid->addWidget(m_tight, 1, 1);
    grid->setRowStretch(2, 1);
    QMetaObject::connectSlotsByName(this);
    (prefs->TightLayout != 0 ? m_tight : m_spacious)->setChecked(true);
}

void MPreferencePageLayout::on_spacious_clicked()
{
    prefs().TightLayout = 0;
}

void MPreferencePageLayout::on_tight_clicked()
{
    // The clicks write 0 or 1, while reading takes any value but 0 as tight.
    prefs().TightLayout = 1;
}

void MPreferencePageLayout::restoreDefaults()
{
    prefs().TightLayout = defaults().TightLayout;
    (prefs().TightLayout != 0 ? m_tight : m_spacious)->setChecked(true);
}

QString MPreferencePageFunctions::pictureName(const QString& plain, qreal devicePixelRatio, bool darkMode)
{
    const bool doubled = devicePixelRatio == 2.0;
    if (!darkMode && !doubled)
        return plain;
    QString name = plain;
    // The insertion point is where the last .png begins, so plain must contain it. At ratio 2
    // StyleFloor.png becomes StyleFloor 2x.png, and in dark mode as well it becomes StyleFloor 2x
    // (dark mode).png.
    const int dot = name.lastIndexOf(QLatin1String(".png"));
    QString insert = doubled ? QStringLiteral(" 2x") : QString();
    if (darkMode)
        insert += QStringLiteral(" (dark mode)");
    name.insert(dot, insert);
    return name;
}

MPreferencePageFunctions::MPreferencePageFunctions(MPreferences* prefs, QWidget* parent)
    : MPreferencePage(prefs, parent)
{
    setWindowTitle(tr("Form"));
    // No dark-mode pictures are drawn for this desktop: the light ones serve both.
    const bool darkMode = false;
    const qreal ratio = devicePixelRatioF();
    auto* layout = new QVBoxLayout(this);
    // Makes one group box with a row per picture. Each row carries the address of a member
    // pointer, so the loop itself fills in m_floor and the others. The buttons are children of
    // their group, which keeps the choice in one group independent of the other groups.
    auto addGroup
        = [&](const QString& title, const char* name,
              std::initializer_list<std::tuple<QRadioButton**, const char*, const char*, QString>> rows) {
              auto* group = new QGroupBox(title, this);
              if (name)
                  group->setObjectName(QLatin1String(name));
              auto* grid = new QGridLayout(group);
              int row = 0;
              bool first = true;
              for (const auto& [slot, object, picture, label] : rows) {
                  *slot = pictureButton(
                      group, object, pictureName(QLatin1String(picture), ratio, darkMode), QSize(100, 30));
                  if (first)
                      (*slot)->setChecked(true);
                  first = false;
                  grid->addWidget(*slot, row, 0);
                  grid->addWidget(new QLabel(label, group), row, 1);
                  ++row;
              }
              layout->addWidget(group);
          };
    addGroup(tr("Greatest integer"), nullptr,
        {{&m_floor, "floor", ":/res/Images/StyleFloor.png", tr("Floor")},
            {&m_bracket, "bracket", ":/res/Images/StyleBracket.png", tr("Bracket")},
            {&m_hollow, "hollow", ":/res/Images/StyleHollow.png", tr("Hollow bracket")}});
    addGroup(tr("Permutations and Combinations"), "groupBox_2",
        {{&m_combSubscript, "combSubscript", ":/res/Images/Combinatorics-Subscript.png", tr("Subscript")},
            {&m_combFunction, "combFunction", ":/res/Images/Combinatorics-Function.png", tr("Function")}});
    addGroup(tr("Vectors"), "groupBox_3",
        {{&m_vectBold, "vectBold", ":/res/Images/VectorBold.png", tr("Bold")},
            {&m_vectArrow, "vectArrow", ":/res/Images/VectorArrow.png", tr("Arrow")}});
    layout->addStretch(1);
    // The search goes down through the group boxes, so buttons that are not direct children of the
    // page are found too.
    QMetaObject::connectSlotsByName(this);
    updateControls();
}

void MPreferencePageFunctions::updateControls()
{
    // 3 checks floor, 1 checks bracket, and 2 or any other number checks hollow. These numbers
    // must stay in step with the three click slots; they do not follow the order of the rows.
    const int great = prefs().GreatIntStyle;
    (great == 3 ? m_floor : great == 1 ? m_bracket : m_hollow)->setChecked(true);
    (prefs().CombinatoricsStyle != 0 ? m_combFunction : m_combSubscript)->setChecked(true);
    (prefs().VectorStyle != 0 ? m_vectArrow : m_vectBold)->setChecked(true);
}

void MPreferencePageFunctions::on_floor_clicked()
{
    prefs().GreatIntStyle = 3;
}

void MPreferencePageFunctions::on_bracket_clicked()
{
    prefs().GreatIntStyle = 1;
}

void MPreferencePageFunctions::on_hollow_clicked()
{
    prefs().GreatIntStyle = 2;
}

void MPreferencePageFunctions::on_combSubscript_clicked()
{
    prefs().CombinatoricsStyle = 0;
}

void MPreferencePageFunctions::on_combFunction_clicked()
{
    prefs().CombinatoricsStyle = 1;
}

void MPreferencePageFunctions::on_vectBold_clicked()
{
    prefs().VectorStyle = 0;
}

void MPreferencePageFunctions::on_vectArrow_clicked()
{
    prefs().VectorStyle = 1;
}

void MPreferencePageFunctions::restoreDefaults()
{
    // Only the three styles edited here are copied; the rest of prefs() is left as it is.
    const MPreferences d = defaults();
    prefs().GreatIntStyle = d.GreatIntStyle;
    prefs().CombinatoricsStyle = d.CombinatoricsStyle;
    prefs().VectorStyle = d.VectorStyle;
    updateControls();
}
