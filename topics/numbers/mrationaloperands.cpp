/*
 * Draws rational operands in a chosen format, reduces expressions to values and integer keys, and
 * builds the shared parts of the options form. The number side rests on valueOf: drawOperand uses
 * it to catch zeros and keyOf to derive keys. On the form side buildForm comes first, since the
 * columns it returns are where further groups and boxes can go, and makeExclusive rewires two
 * finished boxes. Nothing is remembered between calls.
 */
#include "mrationaloperands.h"

#include "expression/mexpression.h"
#include "expression/mrandomexpression.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/dialogs/mtopicform.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <utility>

namespace rationaloperands {

double valueOf(const MExpression& e)
{
    // Starting from NaN keeps an expression that yields no number from being taken for a real 0.
    double v = std::numeric_limits<double>::quiet_NaN();
    e.evaluate(v);
    return v;
}

bool hasDecimal(const MExpression& e)
{
    if (e.kind() == MExpression::TermLeaf)
        return e.term().coefficientRef().kind() == MNumber::Real;
    // Null children are skipped, and the search stops at the first decimal leaf.
    for (int i = 0; i < e.childCount(); ++i)
        if (e.child(i) && hasDecimal(*e.child(i)))
            return true;
    return false;
}

int keyOf(const MExpression& e, int scale)
{
    // NaN and infinity fail the finite test, and the bound keeps the conversion to int defined. A
    // value of 2.75 gives 275 at scale 100 but 27 at scale 10, and -2.75 gives -27 there, so a key
    // of 0 can mean a small value as well as none.
    const double v = valueOf(e) * scale;
    return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? int(std::trunc(v)) : 0;
}

MExpression& drawOperand(
    MExpression& out, int limit, bool onlyPositive, int format, bool noZero, int excluded, int denominator)
{
    randomNumberExpression(
        out, onlyPositive ? 0 : -limit, limit, fourWayNumberKind(format), noZero, excluded, denominator, 0);
    // A zero drawn over a set denominator would print as 0/5.
    if (valueOf(out) == 0)
        out = MExpression(0);
    return out;
}

Form buildForm(QDialog* dialog, const char* title, const char* sizeLabelName, const char* rangeText)
{
    const topicform::Form common = topicform::buildForm(dialog, title);
    Form out;
    out.column = common.column;
    const topicform::SizeRow size = topicform::addSizeRow(dialog, common.column, sizeLabelName, rangeText, 8);
    out.options = size.box;
    out.rangeLabel = size.rangeLabel;
    // The size row moves into a column above the formats and the topic's own controls.
    QLayout* sizeRow = size.box->layout();
    // The items are taken out one by one because Qt lets a widget have only one layout: the old
    // row must be emptied and deleted before the new column can be installed on the same box. The
    // widgets keep size.box as their parent throughout.
    auto* top = new QHBoxLayout;
    while (QLayoutItem* item = sizeRow->takeAt(0))
        top->addItem(item);
    delete sizeRow;
    auto* rows = new QVBoxLayout(size.box);
    rows->addLayout(top);
    auto* below = new QHBoxLayout;
    rows->addLayout(below);
    QGroupBox* format = topicform::radioGroupBox(size.box, "Number Format", "groupBox_Number_Format",
        {{"IDC_INTEGERS", "Integers"}, {"IDC_DECIMALS", "Decimals"},
            {"IDC_FRACTIONS", "Fractions - Any type"}, {"IDC_MIXEDNUMBERS", "Mixed Numbers"},
            {"IDC_IMPROPERFRACTIONS", "Improper Fractions"}},
        nullptr);
    // The cast is unchecked, so it holds only while radioGroupBox lays its buttons out in a box
    // layout.
    out.formatColumn = static_cast<QBoxLayout*>(format->layout());
    below->addWidget(format);
    out.optionsColumn = new QVBoxLayout;
    below->addLayout(out.optionsColumn);
    return out;
}

QRadioButton* addComplexityGroup(QWidget* parent, QBoxLayout* layout)
{
    QRadioButton* first = nullptr;
    layout->addWidget(topicform::radioGroupBox(parent, "Complexity", "groupBox_Complexity",
        {{"IDC_TWONUM", "Two numbers involved"}, {"IDC_THREENUM", "Three numbers involved"},
            {"IDC_FOURNUM", "Four numbers involved"}},
        &first));
    return first;
}

QCheckBox* addCheckBox(QWidget* parent, QBoxLayout* layout, const char* objectName, const char* text)
{
    auto* box = new QCheckBox(MQueryOptions::tr(text), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    layout->addWidget(box);
    return box;
}

void makeExclusive(MQueryOptions* dialog, QCheckBox* avoidAllPositive, QCheckBox* onlyPositive)
{
    const std::pair<QCheckBox*, QCheckBox*> pairs[]
        = {{avoidAllPositive, onlyPositive}, {onlyPositive, avoidAllPositive}};
    for (const auto& [box, other] : pairs) {
        // The direct connection goes first; left in place, it would run optionsChanged while the
        // other box was still ticked, and a second time through the lambda.
        QObject::disconnect(box, &QCheckBox::clicked, dialog, &MQueryOptions::optionsChanged);
        // setChecked does not emit clicked, so clearing the other box cannot bounce back here.
        // Unticking a box also lands here, which lets both be off. The capture is spelled other =
        // other because a structured binding cannot be captured by name in C++17.
        QObject::connect(box, &QCheckBox::clicked, dialog, [dialog, other = other] {
            other->setChecked(false);
            dialog->optionsChanged();
        });
    }
}

void showRange(QLabel* label, int limit, bool onlyPositive)
{
    label->setText(
        onlyPositive ? QStringLiteral("0 to %1").arg(limit) : QStringLiteral("\u00B1%1").arg(limit));
}

} // namespace rationaloperands
