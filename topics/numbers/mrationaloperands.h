#pragma once
// What the adding, multiplying and dividing topics of rational numbers share: the rules of their
// settings, operands drawn in the dialog's number format with their values and duplicate keys, and
// their options form (the size row above the number formats, the complexity run, the range label
// and the two sign boxes that exclude each other).
#include "framework/helpers/mrandomchoice.h"
#include "framework/topic/mtopicsettings.h"

class MExpression;
class MQueryOptions;
class QBoxLayout;
class QCheckBox;
class QDialog;
class QLabel;
class QRadioButton;
class QWidget;

namespace rationaloperands {

// The base of the three settings structs S, which hold m_nNumberFormat, m_bAvoidAllPositive and
// m_bOnlyPositive.
template <class S> struct SettingsRules : MTopicSettings
{
    // Only positives and avoiding all positives cannot both hold; the dialog never sets both, and
    // with both a set of only additions finds no question.
    static constexpr bool kRulesOnlyInDialog = true;
    void normaliseRules()
    {
        S& s = static_cast<S&>(*this);
        if (s.m_bOnlyPositive)
            s.m_bAvoidAllPositive = 0;
    }
    // Version 1 stored the number format in the legacy order (the fields version 2 added fall back);
    // version 0 holds today's order.
    void upgradeFrom(qint32 version)
    {
        if (version == 1)
            convertLegacyNumberType(static_cast<S&>(*this).m_nNumberFormat);
    }
    // Version 0 leaves the fields it lacks as the set had them.
    static constexpr bool keepsAbsentFields(qint32 version) { return version == 0; }
};

// NaN where the expression has no value.
double valueOf(const MExpression& e);
// A decimal number anywhere in the tree: a wrong choice of a fraction question must not be one.
bool hasDecimal(const MExpression& e);
// The value times scale, truncated; 0 where that is no int.
int keyOf(const MExpression& e, int scale);

// A number of format (0 integers, 1 decimals, 2 fractions, 3 mixed numbers, 4 improper fractions)
// from -limit, or 0 when onlyPositive, to limit; excluded and denominator as randomNumberExpression's.
MExpression& drawOperand(MExpression& out, int limit, bool onlyPositive, int format, bool noZero,
    int excluded = 0, int denominator = 0);

struct Form
{
    // The common form's column (the Complexity group goes there).
    QBoxLayout* column = nullptr;
    // groupBox_Options: the size row, then the Number Format run (integers first, then the column
    // of its group box) beside the column for the topic's own group and boxes.
    QWidget* options = nullptr;
    QLabel* rangeLabel = nullptr;
    QBoxLayout* formatColumn = nullptr;
    QBoxLayout* optionsColumn = nullptr;
};
// The common form titled title with the options group; sizeLabelName names "Size of numbers:",
// rangeText is the range label's first text.
Form buildForm(QDialog* dialog, const char* title, const char* sizeLabelName, const char* rangeText);

// groupBox_Complexity: two, three or four numbers; returns the first button.
QRadioButton* addComplexityGroup(QWidget* parent, QBoxLayout* layout);

QCheckBox* addCheckBox(QWidget* parent, QBoxLayout* layout, const char* objectName, const char* text);

// Clicking either box clears the other, then the examples follow; call after initCommonControls.
void makeExclusive(MQueryOptions* dialog, QCheckBox* avoidAllPositive, QCheckBox* onlyPositive);

// "0 to limit" for positives only, else "±limit".
void showRange(QLabel* label, int limit, bool onlyPositive);

} // namespace rationaloperands
