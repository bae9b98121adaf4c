/*
 * Holds the stored form, the rules and the dialog for a topic in which a line is given in one way
 * and written in another. The central rule is that an equation is not asked for in the form in
 * which it is given. normaliseRules enforces it on the values, and updateControls applies it to
 * the dialog by greying the buttons that would break it.
 */
#include "mlinearequationsoptions.h"

#include "framework/dialogs/mtopicform.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

const topickit::FieldTable& MLinearEquationsSettings::fields()
{
    using namespace topickit;
    using S = MLinearEquationsSettings;
    static const FieldTable table(
        {choice(KELBOR_FIELD(S, m_nQuestionType), 2), choice(KELBOR_FIELD(S, m_nGiven), 6).to("IDC_GRAPH"),
            choice(KELBOR_FIELD(S, m_nForm), 2, SlopeInterceptForm).to("IDC_STANDARDFORM")});
    return table;
}

// Only the asked form is changed, so at most one of the two rules applies in a call. Given 3 with
// form 1 becomes form 0, and the second test then fails because the given value is still 3.
void MLinearEquationsSettings::normaliseRules()
{
    if (m_nGiven == GivenSlopeIntercept && m_nForm == SlopeInterceptForm)
        m_nForm = StandardForm;
    if (m_nGiven == GivenStandard && m_nForm == StandardForm)
        m_nForm = SlopeInterceptForm;
}

namespace {

using S = MLinearEquationsSettings;
using topickit::set;

const topickit::DialogPresets kPresets {
    {set(&S::m_nGiven, S::GivenSlopeAndIntercept), set(&S::m_nForm, S::SlopeInterceptForm)},
    {set(&S::m_nGiven, S::GivenGraph), set(&S::m_nForm, S::SlopeInterceptForm)},
    {set(&S::m_nGiven, S::GivenTwoPoints), set(&S::m_nForm, S::SlopeInterceptForm)},
};

} // namespace

MLinearEquationsOptions::MLinearEquationsOptions(QWidget* parent)
    : MTopicOptions(parent, &kPresets)
{
    const topicform::Form form = topicform::buildForm(this, "Writing Linear Equations", 450);
    // The buttons stand in the order of enum Given, and those of the next group in the order of
    // enum Form. updateControls uses the enum values as indices into both groups, so the orders
    // must agree.
    form.column->addWidget(topicform::radioGroupBox(this, "Given", "groupBox_Given_",
        {{"IDC_GRAPH", "A graph"}, {"IDC_SLOPEANDINTERCEPT", "The slope and y-intercept"},
            {"IDC_STANDARD", "The equation in standard form"},
            {"IDC_SIFORM", "The equation in slope-intercept form"}, {"IDC_ANY", "Any equation"},
            {"IDC_TWOPOINTS", "Two points"}},
        &m_given, "buttonGroup3"));
    form.column->addWidget(
        topicform::radioGroupBox(this, "Write the equation in", "groupBox_Write_the_equation_in_",
            {{"IDC_STANDARDFORM", "Standard form"}, {"IDC_SLOPEINTERCEPT", "Slope-intercept form"}}, &m_form,
            "buttonGroup4"));
    initCommonControls();
}

// Reads the dialog, corrects the values, greys the buttons and writes the values back. The rules
// run before the greying, so the selected buttons stay enabled. With standard form given and
// slope-intercept form asked, the opposite of each is greyed; to reach the reverse pair the user
// first picks another given, such as a graph.
void MLinearEquationsOptions::updateControls()
{
    syncData(true);
    const QList<QAbstractButton*> forms = m_form->group()->buttons();
    const QList<QAbstractButton*> given = m_given->group()->buttons();
    normaliseRules();
    forms[SlopeInterceptForm]->setEnabled(m_nGiven != GivenSlopeIntercept);
    forms[StandardForm]->setEnabled(m_nGiven != GivenStandard);
    // The given form that is also the asked one is greyed; the rules never change what is given.
    for (int i = 0; i < given.size(); ++i)
        given[i]->setEnabled(!(i == GivenStandard && m_nForm == StandardForm)
            && !(i == GivenSlopeIntercept && m_nForm == SlopeInterceptForm));
    // Shows the form that normaliseRules may have changed. Without this the old button would stay
    // selected, and the next read would bring the old value back.
    syncData(false);
}

void MLinearEquationsOptions::optionsChanged()
{
    updateControls();
    syncData(true);
    updateExamples();
}
