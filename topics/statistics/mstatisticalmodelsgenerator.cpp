/*
 * Makes questions about a line modelling real-world data: what its slope and intercept mean,
 * predictions inside and beyond the data, and x for a given y. generateQuestion() draws a story,
 * lays out the statement, questions and red answers as one figure, fills pools of wrong parts,
 * then moves the answers to their own figure and combines pool entries into four wrong choices. An
 * attempt that fails at any step is dropped and a new one is drawn. Two memories steer the choice
 * of story: the duplicate keys of the set's questions tell which stories are used, and m_fits
 * tells which proved too tall for the page.
 */
#include "mstatisticalmodelsgenerator.h"

#include "Common/statistics/mcategorycharts.h"
#include "Common/statistics/mtablecharts.h"
#include "figures/mpointelement.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "framework/helpers/mnearbyvalues.h"
#include "framework/helpers/mvocabulary.h"
#include "framework/mpagecontext.h"
#include "framework/mpreferences.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mtable.h"
#include "notation/mverticallist.h"

#include <QColor>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MApplyingStatModelsQMRGenerator, CObject, 1)

namespace {

using S = MStatisticalModelsSettings;

// Stands first in the duplicate key; unusedContexts() looks for it to recognise this generator's
// questions before reading a story number from the key.
constexpr int kKindNumber = 189;
// Whole questions drawn before the question is refused, candidates tried for one wrong choice and
// draws spent filling one pool.
constexpr int kQuestionAttempts = 20;
constexpr int kWrongAttempts = 200;
constexpr int kPoolDraws = 400;
constexpr int kRed = 0x0000FF; // 0x00BBGGRR
constexpr double kNoLimit = 9999999999.0;
// The linear contexts the set draws from.
constexpr int kFirstContext = 101;
constexpr int kLastContext = 109;
// Attempts of one question that keep to the stories the set has not told.
constexpr int kFreshStoryAttempts = 10;

MMathList wrapped(const MMathList& text, int width)
{
    MMathList out(text);
    out.wrapToWidth(width, nullptr);
    return out;
}

MMathList textList(const CString& text)
{
    return MMathList(MMathObject(text));
}

bool sameValue(double a, double b)
{
    return approxEqual(a, b, 4.0);
}

// Order counts: {3, 7} and {7, 3} are different lists.
bool sameList(const MDataSet& a, const MDataSet& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameValue(a.at(i), b.at(i)))
            return false;
    return true;
}

// The same within [low, high]; where that room holds too few near misses (ranks of 1 to 16), any other
// multiple of step in it.
double nearMissWithin(double v, double step, double low, double high)
{
    // The helper is given a step more than the range on either side, so the test below is what
    // holds the result to [low, high]. It also turns down a result that is not finite.
    const double near
        = randomJitteredNearbyValue(v, 5 * step, step, 0.25, low - step, high + step, low - step, 4);
    if (std::isfinite(near) && near >= low && near <= high)
        return near;
    // Counts the multiples of step in the range: for low 12, high 31 and step 10 they run from 2
    // to 3, that is 20 and 30, so a v of 20 gives 30. With fewer than two multiples the first
    // result is returned as it is, even outside the range or not finite, and the caller must check
    // it.
    const int first = ceilToInt(low / step), last = floorToInt(high / step);
    if (last - first < 1)
        return near;
    for (int draws = 0; draws < kPoolDraws; ++draws) {
        const double c = randomInt(first, last) * step;
        if (!sameValue(c, v))
            return c;
    }
    return near;
}

// Where a wrong x may lie: among the context's own answers and no further from the printed data than
// the data's width (a year of 2473 beside data of 1960 to 2010 is ruled out at a glance).
void wrongXLimits(const MRealWorldScatterPlotData& data, const MDataSet& key, double& low, double& high)
{
    // Data from 1960 to 2010 has width 50, so wrong years lie between 1910 and 2060 at most, less
    // where the solution domain is narrower. The key's own values then widen the range if they
    // fall outside it, and the clamp at zero comes last so that neither earlier step can leave a
    // negative lower limit.
    const double lo = data.xValues.minimum(), hi = data.xValues.maximum();
    const double width = hi - lo;
    low = std::max(data.solutionDomain.low, lo - width);
    high = std::min(data.solutionDomain.high, hi + width);
    for (double v : key) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    low = std::max(low, 0.0);
}

// Declared ahead because the two functions call each other: a figure holds labels whose content is
// a list, and a list may hold figures.
QString printedText(const MMathList& list);

// What a figure prints: its texts and dots, in drawing order.
QString printedFigure(const MShape& shape)
{
    // Elements other than shapes, labels and dots add nothing, so two figures that differ only in
    // their lines give the same text. Dot positions are rounded to whole units, which keeps tiny
    // differences in the arithmetic from telling two figures apart.
    QString out;
    for (int i = 0; i < shape.childCount(); ++i) {
        const MGeometryElement* e = shape.childAt(i);
        if (const auto* inner = dynamic_cast<const MShape*>(e)) {
            out += printedFigure(*inner);
        } else if (const auto* label = dynamic_cast<const MLabel*>(e)) {
            out += printedText(label->content()) + QLatin1Char('\n');
        } else if (const auto* dot = dynamic_cast<const MPointElement*>(e)) {
            const MPoint p = dot->position();
            out += QStringLiteral("(%1,%2)").arg(roundToInt(p.x)).arg(roundToInt(p.y));
        }
    }
    return out;
}

// The texts of a list as they print, wrapped lines joined, and what its figures print.
QString printedText(const MMathList& list)
{
    QString out;
    for (int i = 0; i < list.count(); ++i) {
        const MMathObject* item = list.itemAt(i);
        if (const MVerticalList* rows = item->verticalList()) {
            for (int r = 0; r < rows->lineCount(); ++r)
                out += printedText(*rows->lineAt(r)) + QLatin1Char('\n');
        } else if (const MShape* figure = item->shape()) {
            out += QLatin1Char('[') + printedFigure(*figure) + QLatin1Char(']');
        } else if (!item->text().isEmpty()) {
            out += item->text().toQString();
        } else {
            // Maths without a text form: told apart by its own record.
            out += QStringLiteral("#%1").arg(MMathList(*item).hashCode());
        }
    }
    return out;
}

// A duplicate key's number for printed text (FNV-1a over its UTF-8 bytes).
qint32 printedHash(const QString& printed)
{
    quint32 h = 2166136261u;
    for (const char c : printed.toUtf8()) {
        // The byte goes through unsigned char because a plain char may be signed: 0xE9 would
        // otherwise widen to 0xFFFFFFE9 and change the upper bits too. The multiplication relies
        // on unsigned wrap-around.
        h ^= quint32(static_cast<unsigned char>(c));
        h *= 16777619u;
    }
    return qint32(h);
}

// Wrong predictions a student has to work out: of the key's sign and within a third of it (half,
// when the room is short), and apart from the key and from each other by more than a rounding of the
// model moves a prediction (4 % of the key) and by two printed units, so that none print alike.
bool fillPredictionPool(QList<double>& pool, const MRealWorldScatterPlotData& data, double correct, int size)
{
    // The key is the first entry, so a wrong choice may carry the right value in one part and be
    // wrong in another. A key that is zero, negative or not finite fills no pool and the attempt
    // is dropped.
    pool = {correct};
    if (!std::isfinite(correct) || !(correct > 0))
        return false;
    auto shown = [&data](double v) { return printedText(data.yValueWithUnit(v)); };
    // The printed unit: the answer step, or what the context rounds its values to.
    double unit = data.answerStep > 0 ? data.answerStep : 0.1;
    // Widens the unit until one unit more prints differently. With a step of 100 and values
    // printed to whole thousands, 52000 and 52100 look alike, so the unit becomes 1000. The limit
    // ends the search if the text never changes.
    while (unit < 1e6 && shown(correct) == shown(correct + unit))
        unit *= 10;
    // For a key of 250 and a unit of 1 the gap is 10. The first 200 draws then range from 162.5 to
    // 337.5 and the later ones from 125 to 375.
    const double gap = std::max(0.04 * correct, 2 * unit);
    QSet<QString> printed {shown(correct)};
    for (int draws = 0; draws < kPoolDraws && pool.size() < size; ++draws) {
        const double reach = draws < kPoolDraws / 2 ? 0.35 : 0.5;
        const double v = roundToMultiple(correct * (1 + reach * randomInt(-1000, 1000) / 1000.0), unit);
        if (!(v > 0) || v < correct / 2 || v > 2 * correct || printed.contains(shown(v)))
            continue;
        // The pool already holds the key, so this one test keeps a value apart from the key as
        // well as from the other wrong values.
        if (std::any_of(pool.begin(), pool.end(), [&](double w) { return std::fabs(v - w) < gap; }))
            continue;
        pool.append(v);
        printed.insert(shown(v));
    }
    return pool.size() == size;
}

} // namespace

// Takes every shape whose name contains the text out of the tree, at any depth, and hands it to
// target; without a target the shapes are destroyed. A matching shape moves whole, so its own
// children are not searched.
void moveNamedShapes(MShape& tree, const CString& name, bool caseSensitive, MShape* target)
{
    const QString wanted = name.toQString();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < tree.childCount();) {
        auto* child = dynamic_cast<MShape*>(tree.childAt(i));
        if (!child) {
            ++i;
            continue;
        }
        if (child->name().toQString().contains(wanted, cs)) {
            std::unique_ptr<MGeometryElement> taken = tree.takeChildAt(i);
            if (target)
                target->addChild(taken.release());
            // The index stays put because the next child has moved into the place of the one
            // taken; advancing would skip it.
            continue;
        }
        moveNamedShapes(*child, name, caseSensitive, target);
        ++i;
    }
}

MApplyingStatModelsQMRGenerator::MApplyingStatModelsQMRGenerator()
{
    // The models that tell of a person name them from the program's first names.
    MRealWorldScatterPlotData::setPersonNamer(&randomPersonName);
    updateTexts();
}

int MApplyingStatModelsQMRGenerator::questionWidth()
{
    // A narrow page counts as 4320 wide, so the result is at least 3168 and the widths taken from
    // it for indents and half panels stay positive.
    return std::max(currentPageContext().printableSize().x, 4320) - 1152;
}

CString MApplyingStatModelsQMRGenerator::descriptionText() const
{
    // Indexed by the kind number that asks() takes, so the names must keep the order of the kinds
    // and there must be one for each.
    static const char* const kNames[]
        = {"Slope", "Y-Intercept", "Interpolate", "Extrapolate", "Find x Given y"};
    CString list;
    for (int k = 0; k < kKindCount; ++k) {
        if (!asks(k))
            continue;
        if (!list.isEmpty())
            list += ", ";
        list += kNames[k];
    }
    return CString("Stats Models: ") + list;
}

void MApplyingStatModelsQMRGenerator::updateTexts()
{
    // Every question carries its own questions.
    setStandardDirections(CString());
    setDescription(descriptionText());
}

MMathList MApplyingStatModelsQMRGenerator::xValuesText(
    const MRealWorldScatterPlotData& data, const MDataSet& xs)
{
    // No values print as "none", and one or two print with their unit. A longer list gives an
    // empty text.
    if (xs.isEmpty())
        return textList("none");
    if (xs.size() == 1)
        return data.xValueWithUnit(xs.at(0));
    if (xs.size() == 2) {
        MMathList out = data.xValueWithUnit(xs.at(0));
        out.append(MMathObject(" and "));
        out.appendCopies(data.xValueWithUnit(xs.at(1)));
        return out;
    }
    return MMathList();
}

// Writes the key and the wrong choices alike, so that their layout gives nothing away.
// Explanations take lines of their own, labelled only when more than one kind is asked; the values
// share the last line, separated by commas.
void MApplyingStatModelsQMRGenerator::answerList(
    const MRealWorldScatterPlotData& data, const Answer& a, MMathList& out) const
{
    out.clear();
    const int width = questionWidth();
    const bool single = kindCount() == 1;
    if (m_bExplainSlope)
        out.appendLine(wrapped(textList(single ? a.slope : CString("Slope: ") + a.slope), width));
    if (m_bExplainYIntercept)
        out.appendLine(
            wrapped(textList(single ? a.intercept : CString("Y-intercept: ") + a.intercept), width));
    MMathList values;
    // Adds a comma only after an earlier value, so an extrapolation asked without an interpolation
    // does not start with one.
    auto separate = [&values] {
        if (!values.isEmpty())
            values.append(MMathObject(", "));
    };
    if (m_bInterpolate)
        values.appendCopies(data.yValueWithUnit(a.interpolated));
    if (m_bExtrapolate) {
        separate();
        values.appendCopies(data.yValueWithUnit(a.extrapolated));
    }
    if (m_bApproximateXGivenY) {
        separate();
        values.appendCopies(xValuesText(data, a.xValues));
    }
    out.appendLine(values);
}

// Puts the statement into problem and the questions, each with its red answer below, into figure.
// With both data and plot, the two stand side by side in the statement; with only one of them, it
// heads the figure. False when a table or plot comes out empty or the final table gives no shape.
bool MApplyingStatModelsQMRGenerator::buildQuestionFigure(const MRealWorldScatterPlotData& data,
    const Answer& key, MMathList& problem, std::unique_ptr<MShape>& figure) const
{
    const int width = questionWidth();
    problem.clear();
    MTable table;
    int row = 0;

    auto modelPlot = [&data]() -> std::unique_ptr<MShape> {
        MScatterPlot plot(&data.xValues, &data.yValues, QColor(Qt::black));
        data.buildScatterPlot(plot, false);
        if (plot.childCount() == 0)
            return nullptr;
        // Copying into a plain MShape keeps the drawn elements and drops the plot class, which was
        // built on pointers to the vectors in data.
        return std::make_unique<MShape>(plot);
    };
    auto dataTable = [&data](bool vertical) -> std::unique_ptr<MShape> {
        MDataList list(&data.yValues);
        data.buildDataList(list, vertical, 1);
        if (list.childCount() == 0)
            return nullptr;
        return std::make_unique<MShape>(list);
    };

    if (m_bProvideData && m_bProvideScatterPlot) {
        // For a width of 8208 each text is wrapped to 3624. Two of them and the 480 gap between
        // the panels take 7728, leaving 480 for what the table itself adds.
        const int half = width / 2 - 480;
        std::unique_ptr<MShape> left = dataTable(true);
        std::unique_ptr<MShape> right = modelPlot();
        if (!left || !right)
            return false;
        MTable leftPanel, rightPanel;
        leftPanel.setEntry(0, 0, wrapped(data.dataIntroText, half));
        MMathList leftFigure;
        leftFigure.appendShape(left.release());
        leftPanel.setEntry(1, 0, leftFigure)->setHorizontalAlignment(MTableEntry::AlignCentre);
        leftPanel.entryAt(1, 0)->setTopMargin(144);
        rightPanel.setEntry(0, 0, wrapped(data.modelText, half));
        MMathList rightFigure;
        rightFigure.appendShape(right.release());
        rightPanel.setEntry(1, 0, rightFigure)->setHorizontalAlignment(MTableEntry::AlignCentre);
        rightPanel.entryAt(1, 0)->setTopMargin(144);
        MTable panels;
        MMathList cell;
        leftPanel.toMathList(cell);
        panels.setEntry(0, 0, cell);
        panels.setEntry(0, 1, MMathList())->setLeftMargin(480);
        cell.clear();
        rightPanel.toMathList(cell);
        panels.setEntry(0, 2, cell);
        MMathList shown;
        panels.toMathList(shown);
        problem.appendLine(shown);
        problem.appendLine(textList(" "));
    } else if (m_bProvideData) {
        problem = wrapped(data.dataIntroText, width);
        std::unique_ptr<MShape> list = dataTable(false);
        if (!list)
            return false;
        MMathList figureLine;
        figureLine.appendShape(list.release());
        MTableEntry* e = table.setEntry(row++, 0, figureLine);
        e->setHorizontalAlignment(MTableEntry::AlignCentre);
        e->setBottomMargin(144);
        table.setEntry(row++, 0, wrapped(data.modelText, width));
    } else {
        problem = wrapped(data.introText, width);
        if (m_bProvideScatterPlot) {
            std::unique_ptr<MShape> plot = modelPlot();
            if (!plot)
                return false;
            MMathList figureLine;
            figureLine.appendShape(plot.release());
            MTableEntry* e = table.setEntry(row++, 0, figureLine);
            e->setHorizontalAlignment(MTableEntry::AlignCentre);
            e->setTopMargin(144);
        }
    }
    // With rows already in the table, the last one gets the space before the first question.
    // Otherwise the statement itself is closed with a blank line, except for the side-by-side
    // panels, which have theirs already.
    if (row > 0) {
        table.entryAt(row - 1, 0)->setBottomMargin(360);
    } else if (!(m_bProvideData && m_bProvideScatterPlot)) {
        MMathList statement(problem);
        problem.clear();
        problem.appendLine(statement);
        problem.appendLine(textList(" "));
    }

    const int n = kindCount();
    // Letters appear only from two questions on and advance only for the kinds asked: slope and
    // extrapolation alone become a) and b).
    char letter = 'a';
    for (int k = 0; k < kKindCount; ++k) {
        if (!asks(k))
            continue;
        CString question;
        MMathList answer;
        switch (k) {
        case S::Slope:
            question = "What does the slope of the line represent?";
            answer = textList(key.slope);
            break;
        case S::YIntercept:
            question = "What does the y-intercept of this function represent?";
            answer = textList(key.intercept);
            break;
        case S::Interpolate:
            question = data.interpolationQuestion;
            answer = data.yValueWithUnit(key.interpolated);
            break;
        case S::Extrapolate:
            question = data.extrapolationQuestion;
            answer = data.yValueWithUnit(key.extrapolated);
            break;
        default:
            question = data.inverseQuestion;
            answer = xValuesText(data, key.xValues);
            break;
        }
        if (n >= 2)
            question = CString(QString(QLatin1Char(letter++)) + QStringLiteral(") ")) + question;
        table.setEntry(row++, 0, wrapped(textList(question), width));
        // Wrapped 720 narrower because the entry is indented by 720 below.
        MMathList red = wrapped(answer, width - 720);
        red.setColor(kRed);
        MTableEntry* e = table.setEntry(row++, 0, red);
        // generateQuestion() finds the answers by this name, matching case, and moves them out of
        // the figure. A changed name here would leave them in plain view under the questions.
        e->setName("Answer");
        e->setLeftMargin(720);
    }
    figure = table.toShape();
    return figure != nullptr;
}

int MApplyingStatModelsQMRGenerator::poolSize() const
{
    // Slope and intercept count as one part because their meanings are drawn as a pair. The sizes
    // leave enough combinations for five different choices: 5 for one part, 3 x 3 = 9 for two, 2 x
    // 2 x 2 = 8 for three and 16 for four.
    const int k = ((m_bExplainSlope || m_bExplainYIntercept) ? 1 : 0) + (m_bInterpolate ? 1 : 0)
        + (m_bExtrapolate ? 1 : 0) + (m_bApproximateXGivenY ? 1 : 0);
    return k <= 1 ? 5 : k == 2 ? 3 : 2;
}

bool MApplyingStatModelsQMRGenerator::buildWrongAnswerPools(
    const MRealWorldScatterPlotData& data, const Answer& key, Pools& pools) const
{
    const int m = poolSize();
    // Both pools are filled even when a prediction is not asked, so a story with a prediction that
    // is not positive is turned down in either case.
    if (!fillPredictionPool(pools.interpolated, data, key.interpolated, m)
        || !fillPredictionPool(pools.extrapolated, data, key.extrapolated, m))
        return false;

    pools.xLists = {key.xValues};
    double low = 0, high = kNoLimit;
    wrongXLimits(data, key.xValues, low, high);
    for (int draws = 0; draws < kPoolDraws && pools.xLists.size() < m; ++draws) {
        // Each draw starts from the key. A lone value is always moved; of two, each is moved half
        // the time, and half the time one is dropped, so a wrong answer may miss a solution.
        // Dropping comes last because the steps before it use both positions. An empty key yields
        // no other list, and the attempt fails.
        MDataSet candidate = key.xValues;
        const int count = candidate.size();
        if (count >= 1 && (count == 1 || percentChance(50)))
            candidate[0] = nearMissWithin(candidate.at(0), data.solutionStep, low, high);
        if (count >= 2 && percentChance(50))
            candidate[1] = nearMissWithin(candidate.at(1), data.solutionStep, low, high);
        if (count == 2 && percentChance(50))
            candidate.removeAt(randomInt(0, 1));
        // nearMissWithin() can return a value that is not finite when the range holds too few
        // multiples.
        if (std::any_of(candidate.begin(), candidate.end(), [](double v) { return !std::isfinite(v); }))
            return false;
        if (std::none_of(pools.xLists.begin(), pools.xLists.end(),
                [&candidate](const MDataSet& l) { return sameList(l, candidate); }))
            pools.xLists.append(candidate);
    }
    if (pools.xLists.size() < m)
        return false;

    // Gathers the distinct meanings, leaving out empty ones. Both correct texts are among them, so
    // the intercept's meaning can serve as a wrong answer about the slope, and the other way
    // round.
    QStringList texts;
    for (const CString& t : {key.slope, key.intercept, data.wrongMeanings[0], data.wrongMeanings[1],
             data.wrongMeanings[2], data.wrongMeanings[3]})
        if (!t.isEmpty() && !texts.contains(t.toQString()))
            texts << t.toQString();
    if (texts.size() < m)
        return false;
    pools.slopeMeanings.clear();
    pools.interceptMeanings.clear();
    if (m_bExplainSlope && m_bExplainYIntercept) {
        // Pairs keyed by their slope text: the correct slope meaning is never shown with a wrong
        // intercept meaning.
        pools.slopeMeanings << key.slope.toQString();
        pools.interceptMeanings << key.intercept.toQString();
        for (int draws = 0; draws < kPoolDraws && pools.slopeMeanings.size() < m; ++draws) {
            const int i = randomInt(0, int(texts.size()) - 1);
            const int j = randomInt(0, int(texts.size()) - 1);
            // Equal indices would give slope and intercept the same meaning, and a repeated slope
            // text would break the pairing. The intercept half of a wrong pair may still be the
            // right one.
            if (i == j || pools.slopeMeanings.contains(texts.at(i)))
                continue;
            pools.slopeMeanings << texts.at(i);
            pools.interceptMeanings << texts.at(j);
        }
    } else {
        // Both lists get the same texts, so one index fits either; answerList() prints only the
        // part asked. When neither is asked the lists are still filled but not shown.
        QStringList chosen {(m_bExplainSlope ? key.slope : key.intercept).toQString()};
        for (int draws = 0; draws < kPoolDraws && chosen.size() < m; ++draws) {
            const QString& t = texts.at(randomInt(0, int(texts.size()) - 1));
            if (!chosen.contains(t))
                chosen << t;
        }
        pools.slopeMeanings = chosen;
        pools.interceptMeanings = chosen;
    }
    return pools.slopeMeanings.size() == m;
}

QList<int> MApplyingStatModelsQMRGenerator::unusedContexts() const
{
    QSet<int> used;
    for (int i = 0; i < questionCount(); ++i) {
        const std::array<qint32, 7>& key = questionAt(i)->duplicateKey();
        // Place 4 holds the story number that generateQuestion() writes into the key; the two must
        // agree.
        if (key[0] == kKindNumber)
            used.insert(key[4]);
    }
    QList<int> unused;
    for (int id = kFirstContext; id <= kLastContext; ++id)
        if (!used.contains(id))
            unused << id;
    return unused;
}

// What was learnt about heights holds only for the settings and page in the key, so a different
// key starts afresh. It must run before note() and drawable() are used for a question.
void MStoryFits::forgetUnless(const QVector<qint32>& key)
{
    if (key == m_key)
        return;
    m_key = key;
    m_misses.clear();
    m_fitted.clear();
}

void MStoryFits::note(int story, int choicesOnPage)
{
    // One full set of five choices clears a story until the key changes: its earlier misses are
    // removed and later shortfalls are not counted.
    if (choicesOnPage >= 5) {
        m_fitted.insert(story);
        m_misses.remove(story);
    } else if (!m_fitted.contains(story)) {
        // Draws of one story differ in height by about a choice: two choices short is taken as never.
        m_misses[story] += choicesOnPage == 4 ? 1 : kMissesBeforePassedOver;
    }
}

QList<int> MStoryFits::drawable(const QList<int>& wanted) const
{
    QList<int> out;
    // A story without a record counts as having no misses and stays in the list.
    for (int story : wanted)
        if (m_misses.value(story) < kMissesBeforePassedOver)
            out << story;
    return out;
}

QVector<qint32> MApplyingStatModelsQMRGenerator::fitKey() const
{
    const MPageContext& page = currentPageContext();
    const MIntPoint size = page.printableSize();
    // Holds the settings that decide how tall a question and its choices are. A new setting that
    // changes the height belongs here as well, or old results would be applied to it.
    return {m_bProvideData, m_bProvideScatterPlot, m_bExplainSlope, m_bExplainYIntercept, m_bInterpolate,
        m_bExtrapolate, m_bApproximateXGivenY, size.x, size.y, page.numColumns(),
        MPreferences::instance().numChoices()};
}

MQuestion* MApplyingStatModelsQMRGenerator::generateQuestion()
{
    updateTexts();
    m_fits.forgetUnless(fitKey());
    // A story the set already tells is not told again with other figures while another is left;
    // where the stories left make no question in these settings (five choices too tall for the
    // page), the later attempts take any.  Stories found too tall are passed over in those
    // attempts too, for one that can fit, while one is left.
    const QList<int> untold = unusedContexts();
    QList<int> every;
    for (int id = kFirstContext; id <= kLastContext; ++id)
        every << id;
    for (int attempt = 0; attempt < kQuestionAttempts; ++attempt) {
        MRealWorldScatterPlotData data;
        if (!data.generateSet(6, 0, 0))
            continue;
        if (attempt < kFreshStoryAttempts) {
            QList<int> from = m_fits.drawable(untold);
            if (from.isEmpty())
                from = m_fits.drawable(every);
            // The first draw leaves the story open. It is repeated with a given story only when
            // the list is shorter than the full range and lacks the story drawn; with all nine
            // allowed, any story will do.
            if (!from.isEmpty() && from.size() < every.size() && !from.contains(data.setId)
                && !data.generateSet(6, 0, from.at(randomInt(0, int(from.size()) - 1))))
                continue;
        }
        Answer key;
        key.slope = data.slopeMeaning;
        key.intercept = data.interceptMeaning;
        key.interpolated = data.interpolationY;
        key.extrapolated = data.extrapolationY;
        key.xValues = data.inverseAnswers;

        MMathList problem;
        std::unique_ptr<MShape> figure;
        if (!buildQuestionFigure(data, key, problem, figure))
            continue;
        Pools pools;
        if (!buildWrongAnswerPools(data, key, pools))
            continue;
        MMathList correct;
        answerList(data, key, correct);

        std::unique_ptr<MExpQuestion> q = newQuestion();
        auto answers = std::make_unique<MShape>();
        // The answers must leave before the figure's text is taken and before it becomes the work
        // figure, which is shown with the question at all times.
        moveNamedShapes(*figure, "Answer", true, answers.get());
        const QString workText = printedFigure(*figure);
        q->setProblem(problem);
        q->setWorkShape(figure.release());
        q->setAnswerShape(answers.release());
        q->setAlwaysShowWorkShape(1);
        q->setInstruction("");
        q->setChoice(0, correct, true);

        // Values a near miss keeps apart can still print alike once rounded with their unit.
        QSet<QString> printed {printedText(correct)};
        bool filled = true;
        for (int index = 1; index <= 4 && filled; ++index) {
            filled = false;
            for (int tries = 0; tries < kWrongAttempts && !filled; ++tries) {
                // One index serves both meanings, which keeps the pairs made in
                // buildWrongAnswerPools() together. The other parts are drawn independently, and a
                // combination that happens to be entirely right is rejected below because it
                // prints like the key.
                const int i = randomInt(0, int(pools.slopeMeanings.size()) - 1);
                Answer wrong;
                wrong.slope = pools.slopeMeanings.at(i);
                wrong.intercept = pools.interceptMeanings.at(i);
                wrong.interpolated = pools.interpolated.at(randomInt(0, int(pools.interpolated.size()) - 1));
                wrong.extrapolated = pools.extrapolated.at(randomInt(0, int(pools.extrapolated.size()) - 1));
                wrong.xValues = pools.xLists.at(randomInt(0, int(pools.xLists.size()) - 1));
                MMathList candidate;
                answerList(data, wrong, candidate);
                const QString shown = printedText(candidate);
                if (printed.contains(shown))
                    continue;
                // The text is recorded only once the choice is accepted; after a refusal another
                // combination is tried.
                filled = q->setChoice(index, candidate, false);
                if (filled)
                    printed.insert(shown);
            }
        }
        // Five choices that would run off the page are cut to fewer: another context is drawn.
        if (filled)
            m_fits.note(data.setId, q->choicesAvailable());
        if (!filled || q->choicesAvailable() < 5)
            continue;
        // Two questions are the same when they print the same: the statement with its table and plot,
        // the questions under it and the answers.
        // The story's number as well: the set tells each story once while it has others.
        q->setDuplicateKey(kKindNumber, printedHash(printedText(problem)), printedHash(workText),
            printedHash(printedText(correct)), data.setId, 0, 0);
        q->setSpace(360);
        q->scrambleChoices(true);
        return q.release();
    }
    // Reached when no attempt gave a question with five choices that fit.
    return topickit::refuse(std::make_unique<MExpQuestion>());
}
