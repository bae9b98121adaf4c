// Whole seeded sets of every proportion and percent topic and preset at each dialog preset, multiple
// choice, judged as a student reads them: no problem printed twice, five different choices, no
// choice a glance rules out (a percent above 100 % where the set has none, an interest choice many
// times the whole balance), and no key that stands out by its form (the only improper fraction
// among mixed numbers, or the other way round).
#include "setaudit.h"
#include "topiccontract.h"

#include "objects/msolutionset.h"
#include "topics/proportions/mfractionsdecimalspercentsgenerator.h"
#include "topics/proportions/minterestgenerator.h"
#include "topics/proportions/mproportionsgenerator.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace test_proportionsaudit {

namespace {

// The value a choice prints: a number, a money amount or a percent (as a fraction of 1), its
// whole part written as maths and its decimals as text.
bool printedValue(const MExpQuestion& q, int c, double& v)
{
    const MMathList& list = q.choiceRef(c);
    if (topiccontract::valueOf(list, v))
        return true;
    QString t;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        double part = 0;
        if (!item->text().isEmpty())
            t += item->text().toQString();
        else if (item->expression().evaluate(part))
            t += QString::number(part, 'g', 15);
    }
    t = t.trimmed();
    const bool percent = t.endsWith(QLatin1Char('%'));
    t.remove(QLatin1Char('%')).remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    static const QRegularExpression numeral(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d+(\\.\\d*)?")));
    if (!numeral.match(t).hasMatch())
        return false;
    v = t.toDouble() / (percent ? 100.0 : 1.0);
    return true;
}

// 1 a mixed number, 2 an improper fraction, 0 anything else.
int fractionForm(const MExpQuestion& q, int c)
{
    const MMathList& list = q.choiceRef(c);
    const MSolutionSet* set = list.count() == 1 ? list.itemAt(0)->solutionSet() : nullptr;
    const MExpression* e = set && set->count() == 1 ? set->solution(0) : list.singleExpression();
    if (!e)
        return 0;
    if (e->isMixedNumberLeaf())
        return 1;
    double v = 0;
    const bool improper = !topiccontract::hasDecimal(*e) && e->evaluate(v) && std::fabs(v) > 1
        && std::fabs(v - std::round(v)) > 1e-9;
    return improper ? 2 : 0;
}

void auditChoices(const MGenerator& set, setaudit::Counts& counts)
{
    const auto* fdp = dynamic_cast<const MFractionsDecimalsPercentsGenerator*>(&set);
    const bool interest = dynamic_cast<const MInterestGenerator*>(&set) != nullptr;
    const bool proportions = dynamic_cast<const MProportionsGenerator*>(&set) != nullptr;
    int mixed = 0;
    int improper = 0;
    for (int i = 0; i < set.questionCount(); ++i) {
        const auto* q = dynamic_cast<const MExpQuestion*>(set.questionAt(i));
        if (!q || q->answerFormat() != MQuestion::MultipleChoice)
            continue;
        const std::string shown = setaudit::text(q->problemText());
        double key = 0;
        const bool keyed = printedValue(*q, q->correctIndex(), key);
        for (int c = 0; c < q->choicesShown(); ++c) {
            double v = 0;
            if (!printedValue(*q, c, v))
                continue;
            // A set whose own values pass 100 % allows them, whatever its stored option says.
            if (fdp && !fdp->m_bBigPercents && keyed && key <= 1 + 1e-9 && v > 1 + 1e-9)
                counts.add(
                    "above 100 % with that option off", shown + " / " + setaudit::printedChoice(*q, c));
            if (interest && keyed && key > 0 && v > 10 * key)
                counts.add(
                    "a choice ten times the key or more", shown + " / " + setaudit::printedChoice(*q, c));
        }
        if (!proportions)
            continue;
        const int keyForm = fractionForm(*q, q->correctIndex());
        bool sameForm = false;
        bool otherForm = false;
        for (int c = 0; c < q->choicesShown(); ++c) {
            const int form = c == q->correctIndex() ? 0 : fractionForm(*q, c);
            sameForm = sameForm || (form != 0 && form == keyForm);
            otherForm = otherForm || (form != 0 && form != keyForm);
            mixed += form == 1;
            improper += form == 2;
        }
        if (keyForm != 0 && otherForm && !sameForm)
            counts.add("the key stands out by its form", shown);
    }
    // Fraction choices come as mixed numbers in about half of the questions.
    if (proportions && mixed + improper >= 40 && (mixed == 0 || improper == 0))
        counts.add("fraction choices in one form only",
            std::to_string(mixed) + " mixed, " + std::to_string(improper) + " improper");
}

} // namespace

TEST(ProportionsAudit, WholeSetsReadAsAStudentExpects)
{
    setaudit::FiveChoices five;
    std::map<std::string, setaudit::Counts> counts;
    for (const CRuntimeClass* record : topiccontract::questionSetClasses()) {
        setaudit::Counts& c = counts[record->name()];
        for (int preset = topiccontract::AsMade; preset <= topiccontract::Hard; ++preset) {
            for (unsigned seed : {21u, 22u}) {
                std::unique_ptr<MGenerator> set = topiccontract::make(record);
                topiccontract::applyPreset(*set, preset);
                set->setAnswerFormat(MQuestion::MultipleChoice);
                seedRandom(seed + 100u * unsigned(preset));
                setaudit::fill(*set, 200, 1200);
                setaudit::auditSet(*set, c);
                auditChoices(*set, c);
            }
        }
    }
    for (const auto& [name, c] : counts) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(c.count.empty()) << c.report();
    }
}

// Solving proportions with fraction answers: the key and the fraction choices share one form, and
// both forms come up.
TEST(ProportionsAudit, SolvingProportionsWritesFractionChoicesLikeTheKey)
{
    setaudit::FiveChoices five;
    MProportionsGenerator set;
    set.m_nAnswerNumberFormat = 0;
    set.settingsToDialog();
    set.setAnswerFormat(MQuestion::MultipleChoice);
    seedRandom(23);
    setaudit::fill(set, 200, 1200);
    setaudit::Counts c;
    setaudit::auditSet(set, c);
    auditChoices(set, c);
    EXPECT_TRUE(c.count.empty()) << c.report();
}

} // namespace test_proportionsaudit
