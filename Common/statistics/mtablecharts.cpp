/*
 * Turns a list of values into an MTable, moves the shapes the table makes into the chart, then
 * adds the title and calls finish. The stem plot works in whole leaf units: leafUnits rounds a
 * value to them, stemKey and leafDigit split the result and stemText prints the stem, so that
 * counting, filling and the key line agree. The leaf unit must therefore be settled before stems
 * are counted or drawn. The data list builds its candidate tables without touching the chart, and
 * only the layout that is kept is moved in.
 */
#include "Common/statistics/mtablecharts.h"

#include "expression/mexpression.h"
#include "figures/melementstyle.h"
#include "figures/msimplelinesegment.h"
#include "foundation/numbers/mnumeric.h"
#include "foundation/text/mnumberdisplay.h"
#include "notation/mlabel.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"
#include "notation/mtable.h"
#include "values/mnumber.h"
#include "values/mpoint.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A table comes as a shape for each cell around its label.  The plot keeps the labels themselves,
// and none for an empty cell, which draws nothing and lies inside the borders of its row: the same
// picture and bounds in a smaller record, which every choice of a question holds once more.
void keepCellsFlat(MShape& table)
{
    // Going backwards keeps the indices still to be visited valid, although one cell may be
    // replaced by no child or by several.
    for (int i = table.childCount() - 1; i >= 0; --i) {
        const auto* cell = table.childAtAs<MShape>(i);
        // The exact class is asked for, so a child of a class derived from MShape stays as it is.
        if (!cell || cell->runtimeClass() != MShape().runtimeClass())
            continue;
        std::unique_ptr<MGeometryElement> taken = table.takeChildAt(i);
        auto& shape = static_cast<MShape&>(*taken);
        // Last to first, each inserted at the same index, keeps the order: with children A and B,
        // B goes in at i and A then pushes it to i + 1. The emptied cell shape is deleted with
        // taken.
        for (int k = shape.childCount() - 1; k >= 0; --k) {
            std::unique_ptr<MGeometryElement> child = shape.takeChildAt(k);
            const auto* label = dynamic_cast<const MLabel*>(child.get());
            if (label && label->content().isEmpty())
                continue;
            table.insertChildAt(i, child.release());
        }
    }
}

// The border between the columns comes as one piece for each row: the pieces that meet end to end
// in one line of one style are one line.
void joinColumnBorders(MShape& table)
{
    for (int i = 0; i < table.childCount(); ++i) {
        auto* line = table.childAtAs<MSimpleLineSegment>(i);
        // Only a vertical line goes on, one whose two ends share the same x.
        if (!line || line->startPoint().x != line->endPoint().x)
            continue;
        // There is no step forward after a join, because the following child has moved down to j.
        // Pieces from y 0 to 10, 10 to 20 and 20 to 30 become one line from 0 to 30, each being
        // compared with the end reached so far.
        for (int j = i + 1; j < table.childCount();) {
            const auto* next = table.childAtAs<MSimpleLineSegment>(j);
            if (next && next->startPoint().x == line->startPoint().x
                && next->endPoint().x == line->startPoint().x && next->startPoint().y == line->endPoint().y
                && next->style.equals(line->style)) {
                line->setEndPoint(next->endPoint());
                table.takeChildAt(j);
                continue;
            }
            ++j;
        }
    }
}

// A value in leaf units.
long long leafUnits(double v, double unit)
{
    // The final llround clears the small error a division by a unit such as 0.1 can leave. The
    // quotient has to fit a long long, hence the 9e15 tests made by chooseLeafUnit and build.
    return std::llround(roundToMultiple(v, unit) / unit);
}

// Ordered stem of a value in leaf units: 0, 1, ... for non-negative values; -1 for the stem "-0"
// (values above -10 units), -2 for "-1", and so on.
long long stemKey(long long units)
{
    // The division is done on the magnitude, so it drops the leaf the same way on both sides of
    // zero: 35 gives 3 and -35 gives -4, the stem printed as -3. The extra -1 keeps -5 out of stem
    // 0. Keys never fall as values rise, so a difference of keys plus one counts the stems.
    return units >= 0 ? units / 10 : -((-units) / 10) - 1;
}

// The sign belongs to the stem alone: 35 and -35 both have leaf 5.
int leafDigit(long long units)
{
    return int(std::llabs(units) % 10);
}

// The size of the stem's number without its sign.
long long stemMagnitude(long long key)
{
    // Undoes the shift stemKey makes for negative values: -4 gives 3, and -1 gives 0.
    return key >= 0 ? key : -key - 1;
}

MMathObject number(double v)
{
    return MMathObject(MExpression(MNumber(v, false)));
}

// The cast to int is enough for the leaf digits and frequency counts passed here.
MMathObject integer(long long v)
{
    return MMathObject(MExpression(int(v)));
}

MMathObject text(const CString& t)
{
    return MMathObject(t);
}

void setText(MTable& table, int row, int column, const CString& t, int points)
{
    MMathList list;
    list.append(text(t));
    // Font sizes are set in twentieths of a point, so 10 points become 200.
    list.setFontSize(points * 20);
    table.setEntry(row, column, list);
}

// The stem as printed: its number over the divisor, with a minus sign for the negative stems.
MMathList stemText(long long key, double divisor)
{
    MMathList list;
    // The minus sign is put in as text because a number has no way to show it on the stem "-0",
    // where the magnitude is 0.
    const double magnitude = stemMagnitude(key) / divisor;
    if (key < 0)
        list.append(text(CString("-") + formatDecimal(magnitude, false)));
    else
        list.append(number(magnitude));
    return list;
}

} // namespace

MStemAndLeafPlot::MStemAndLeafPlot(const MDataSet* valueList)
    : MChart(valueList, "Stem and Leaf Plot")
{
}

MStemAndLeafPlot::MStemAndLeafPlot(const MRealWorldData* data)
    : MChart(data, "Stem and Leaf Plot")
{
    if (data)
        title = data->valueListTitle();
}

double MStemAndLeafPlot::chooseLeafUnit() const
{
    if (!values || values->isEmpty() || !isChartable(*values))
        return 0.0;
    const double lowest = values->minimum();
    const double highest = values->maximum();
    double best = 0.0;
    // The stem counts let through below are at most 6 away from 7, so the first unit that passes
    // is taken whatever its count.
    long long nearness = 7;
    for (int i = 0; i < 13; ++i) {
        const double u = std::pow(10.0, i - 7);
        // Beyond this many leaf units the value has no usable digits at this unit.
        if (std::fabs(highest / u) > 9e15 || std::fabs(lowest / u) > 9e15)
            continue;
        const long long stems = stemKey(leafUnits(highest, u)) - stemKey(leafUnits(lowest, u)) + 1;
        if (stems < 1 || stems > 13)
            continue;
        // Units are tried from small to large, and the strict comparison leaves a tie with the
        // smaller one. For values from 12 to 87, unit 0.1 needs 76 stems and is passed over, unit
        // 1 gives stems 1 to 8, and unit 10 gives a single stem, so 1 is chosen.
        if (std::llabs(stems - 7) < nearness) {
            nearness = std::llabs(stems - 7);
            best = u;
        }
    }
    return best;
}

// Works out how many stems the values span, gaps included, and how many leaves are 0. The caller
// must have made sure that values is set and not empty. The two results are written only on
// success.
bool MStemAndLeafPlot::countStems(double unit, int& stems, int& zeros) const
{
    // Written as a negation so that NaN is refused along with the 0 chooseLeafUnit returns when no
    // unit suits.
    if (!(unit > 0.0) || !isChartable(*values))
        return false;
    const MDataSet s = values->sorted();
    const long long count = stemKey(leafUnits(s.last(), unit)) - stemKey(leafUnits(s.first(), unit)) + 1;
    // The upper limit keeps a unit far too small for the data from asking for a huge table, and
    // makes the cast to int below fit.
    if (count < 1 || count > 4000)
        return false;
    stems = int(count);
    zeros = 0;
    for (double v : s)
        zeros += leafDigit(leafUnits(v, unit)) == 0 ? 1 : 0;
    return true;
}

bool MStemAndLeafPlot::isUnsuitable() const
{
    if (!values || values->size() < 2)
        return true;
    int stems = 0, zeros = 0;
    if (!countStems(leafUnit > 0 ? leafUnit : chooseLeafUnit(), stems, zeros))
        return true;
    const int n = values->size();
    // With 20 values this asks for 4 to 9 stems and at most 3 leaves of 0. Since n / 5 is a
    // whole-number division, 23 values have the same limit of 3 zeros.
    return !(n > 2 * stems && stems >= 4 && zeros < n / 5);
}

bool MStemAndLeafPlot::build()
{
    if (!values || values->size() < 2)
        return false;
    const double unit = leafUnit > 0 ? leafUnit : chooseLeafUnit();
    int stems = 0, zeros = 0;
    if (!countStems(unit, stems, zeros))
        return false;
    // The unit is stored, so isUnsuitable and a later build use the same one. Set leafUnit back to
    // 0 or below to have it chosen afresh.
    leafUnit = unit;
    const MDataSet s = values->sorted();
    const int n = s.size();
    long long stemLow = stemKey(leafUnits(s.first(), unit));
    long long stemHigh = stemKey(leafUnits(s.last(), unit));
    // Both limits have to be finite and in order, so the NaN defaults skip this step. Below 9e15 a
    // double still holds each whole number exactly, which leafUnits relies on.
    if (std::isfinite(scaleLow) && std::isfinite(scaleHigh) && scaleLow <= scaleHigh
        && std::fabs(scaleLow / unit) < 9e15 && std::fabs(scaleHigh / unit) < 9e15) {
        // The shared scale can only widen the range of stems. Narrowing it would send some values
        // outside the leaves list when they are filled in below.
        stemLow = std::min(stemLow, stemKey(leafUnits(scaleLow, unit)));
        stemHigh = std::max(stemHigh, stemKey(leafUnits(scaleHigh, unit)));
        if (stemHigh - stemLow + 1 > 4000)
            return false;
        stems = int(stemHigh - stemLow + 1);
    }
    double divisor = 1.0;
    // With fine units a whole-number stem could misstate the size of the value, so it is printed
    // as a decimal once a stem reaches 0.1. For unit 0.01, the value 1.23 has stem 12, and the
    // divisor 10 prints it as 1.2. For unit 0.001, stems up to 9 stay whole, while stem 34 is
    // printed as 0.34. Testing the two end stems is enough, as the largest magnitude lies at one
    // of them.
    if (unit <= 0.01) {
        const long long w = std::llround(1.0 / (100.0 * unit));
        if (stemMagnitude(stemLow) >= w || stemMagnitude(stemHigh) >= w)
            divisor = 1.0 / (10.0 * unit);
    }

    MTable table;
    table.resize(stems + 1, 2);
    setText(table, 0, 0, "Stem", 10);
    setText(table, 0, 1, "Leaf", 10);
    // One list for each stem in the range; a stem without values keeps an empty list, and its row
    // still shows the gap.
    std::vector<MMathList> leaves(static_cast<size_t>(stems));
    for (int k = 0; k < stems; ++k)
        table.setEntry(k + 1, 0, stemText(stemLow + k, divisor));
    // The values come in rising order, so leaves rise on the stems from 0 up and fall on the
    // negative ones: -35 and then -31 give 5 1. Equal values each add a leaf.
    for (double v : s) {
        const long long units = leafUnits(v, unit);
        MMathList& cell = leaves[size_t(stemKey(units) - stemLow)];
        if (!cell.isEmpty())
            cell.append(text(" "));
        cell.append(integer(leafDigit(units)));
    }
    for (int k = 0; k < stems; ++k)
        table.setEntry(k + 1, 1, leaves[size_t(k)]);
    table.columnAt(1).remeasure();
    table.setRowBorder(0, 1, 2, MElementStyle(0, 24, 0));
    table.setColumnBorder(1, 0, stems + 1, MElementStyle(0, 14, 0));
    MTableColumn stemColumn = table.columnAt(0);
    stemColumn.setHorizontalAlignment(MTableEntry::AlignRight);
    // Lengths are in 1/1440 inch, as in layoutToWidth, so 144 is a tenth of an inch.
    stemColumn.setRightMargin(144);
    MTableColumn leafColumn = table.columnAt(1);
    leafColumn.setHorizontalAlignment(MTableEntry::AlignLeft);
    leafColumn.setLeftMargin(144);
    if (std::unique_ptr<MShape> shape = table.toShape()) {
        // Both steps work on the table's own shape, so they have to come before takeChildren moves
        // its children into the chart.
        keepCellsFlat(*shape);
        joinColumnBorders(*shape);
        takeChildren(*shape);
    }

    // The key reads out a value whose stem and leaf are both non-zero and differ.
    const MIntRect b = ownBounds();
    // This stays the choice when no value passes the test below.
    int example = n / 3;
    for (int i = 0; i < n; ++i) {
        // The search starts a third of the way through the sorted values and wraps round: with 12
        // values it looks at 4 to 11 and then at 0 to 3.
        const int at = (n / 3 + i) % n;
        const long long units = leafUnits(s.at(at), unit);
        const long long stem = stemMagnitude(stemKey(units));
        const int leaf = leafDigit(units);
        if (leaf != 0 && stem != 0 && leaf != stem) {
            example = at;
            break;
        }
    }
    long long units = leafUnits(s.at(example), unit);
    if (std::isfinite(keyValue) && std::fabs(keyValue / unit) < 9e15) {
        const long long shared = leafUnits(keyValue, unit);
        // A shared value is taken even when its leaf equals its stem, such as 33 units. One with a
        // zero leaf or stem is ignored, and the plot's own example stands.
        if (leafDigit(shared) != 0 && stemMagnitude(stemKey(shared)) != 0)
            units = shared;
    }
    MMathList key;
    key.append(text("Key: "));
    key.appendCopies(stemText(stemKey(units), divisor));
    key.append(text("|"));
    key.append(integer(leafDigit(units)));
    key.append(text(" = "));
    // The value is rebuilt from its units, so the key matches the rounded leaf: 3.47 at unit 0.1
    // reads 3|5 = 3.5.
    key.append(text(formatDecimal(units * unit, false)));
    key.setFontSize(200);
    // The bounds in b were measured before this label was added, so they are those of the table
    // alone and give the key its place at the bottom left.
    addChild(new MLabel(key, MPoint(b.left, b.bottom - 200), 9, "Key"));
    addTitleLabel(nullptr);
    // The same test as in isUnsuitable, but on the stem count after widening: a shared scale can
    // make a plot crowded that isUnsuitable accepts.
    crowded = n <= 2 * stems || stems < 4 || zeros >= n / 5;
    finish();
    return true;
}

MFrequencyTable::MFrequencyTable(const MRealWorldData* data)
    : MChart(data, "Frequency Table")
{
    titleGap = 140;
    if (data) {
        title = data->summaryChartTitle();
        horizontalAxisLabel = data->valueHeader;
    }
}

MFrequencyTable::MFrequencyTable(const MDataSet* valueList)
    : MChart(valueList, "Frequency Table")
{
    titleGap = 140;
}

// Looks texts up under the fixed context "MFrequencyTable"; Qt returns the text itself when it has
// no translation.
QString MFrequencyTable::tr(const char* text)
{
    return QCoreApplication::translate("MFrequencyTable", text);
}

bool MFrequencyTable::build()
{
    if (!values || values->isEmpty() || !isChartable(*values))
        return false;
    const int low = roundToInt(values->minimum());
    const int high = roundToInt(values->maximum());
    // Widened before subtracting, since the distance between two ints can exceed an int.
    const long long r = (long long)high - low + 1;
    MTable table;
    int rows = 0;
    const CString frequency(tr("Frequency"));
    // Labels are used only when there is exactly one for each whole number from the lowest value
    // to the highest, label i standing for low + i. Values from 1 to 5 need five labels; if 1
    // never occurs the range shrinks to four and the other branch runs. The limit on r leaves room
    // for the heading row.
    if (r > 0 && r < MTable::kMaxRows && categoryLabels.size() == r && values->allIntegers()) {
        rows = int(r) + 1;
        table.resize(rows, 2);
        if (!horizontalAxisLabel.isEmpty())
            setText(table, 0, 0, horizontalAxisLabel, 10);
        setText(table, 0, 1, verticalAxisLabel.isEmpty() ? frequency : verticalAxisLabel, 10);
        for (int i = 0; i < int(r); ++i)
            setText(table, i + 1, 0, CString(categoryLabels.at(i)), 10);
        std::vector<int> counts(static_cast<size_t>(r), 0);
        // As low is the minimum and the values are whole, each index lies from 0 to r - 1. Numbers
        // that do not occur keep the count 0 and still get a row.
        for (double v : *values)
            ++counts[size_t(roundToInt(v) - low)];
        for (int i = 0; i < int(r); ++i) {
            MMathList cell;
            cell.append(integer(counts[size_t(i)]));
            table.setEntry(i + 1, 1, cell);
        }
    } else {
        // Here the rows come from the values themselves, and the count heading is "Frequency"
        // whatever verticalAxisLabel holds.
        const QList<MValueFrequency> runs = values->frequencies();
        rows = runs.size() + 1;
        table.resize(rows, 2);
        setText(table, 0, 1, frequency, 10);
        if (!horizontalAxisLabel.isEmpty())
            setText(table, 0, 0, horizontalAxisLabel, 10);
        for (int i = 0; i < runs.size(); ++i) {
            MMathList value, count;
            value.append(number(runs.at(i).value));
            count.append(integer(runs.at(i).count));
            table.setEntry(i + 1, 0, value);
            table.setEntry(i + 1, 1, count);
        }
    }
    table.columnAt(0).setRightMargin(144);
    MTableColumn counts = table.columnAt(1);
    counts.setLeftMargin(144);
    counts.setHorizontalAlignment(MTableEntry::AlignCentre);
    table.setRowBorder(0, 1, 2, MElementStyle(0, 15, 0));
    table.setColumnBorder(1, 0, rows, MElementStyle(0, 15, 0));
    for (int i = 2; i <= rows; ++i)
        table.setRowBorder(0, i, 2, MElementStyle(0x969696, 7, 0));
    if (std::unique_ptr<MShape> shape = table.toShape())
        takeChildren(*shape);
    addTitleLabel(nullptr);
    finish();
    crowded = isUnsuitable();
    return true;
}

bool MFrequencyTable::isUnsuitable() const
{
    if (!values || values->isEmpty())
        return true;
    MDataSet counts;
    int ones = 0;
    for (const MValueFrequency& f : values->frequencies()) {
        counts.append(f.count);
        ones += f.count == 1 ? 1 : 0;
    }
    // Nearly equal counts make a table with nothing to see: 2, 2, 3, 3 is refused here.
    if (counts.standardDeviation() < 0.8)
        return true;
    if (counts.distinctFraction() < 0.25)
        return true;
    // Three ones among five counts are too many; two among four still pass.
    return 2 * ones > counts.size();
}

MDataList::MDataList(const MDataSet* valueList)
    : MChart(valueList, "Data List")
{
    // Copied once, here: a later change of entryFontSize resizes the entries but not the headings
    // of the paired table.
    tickLabelFontSize = entryFontSize;
    titleGap = 140;
}

MDataList::MDataList(const MRealWorldData* data)
    : MChart(data, "Data List")
{
    tickLabelFontSize = entryFontSize;
    titleGap = 140;
    if (!data)
        return;
    categoryLabels = data->labels;
    // The titles and headings of a labelled list apply only with one label for each value. The
    // same comparison in buildTable later picks the paired layout.
    if (data->labels.size() == data->values.size()) {
        title = data->title;
        horizontalAxisLabel = data->categoryHeader;
        verticalAxisLabel = data->valueHeader;
    } else {
        title = data->valueListTitle();
    }
}

MShape* MDataList::buildTable(int columns) const
{
    if (!values)
        return nullptr;
    // With a label for each value, columns is read as the number of pair groups.
    if (categoryLabels.size() == values->size())
        return buildPairedTable(columns);
    if (columns <= 0 || values->isEmpty() || columns > MTable::kMaxColumns)
        return nullptr;
    const int n = values->size();
    // Rounds up, so 10 values in 4 columns take 3 rows, the last holding 2. Values fill along the
    // rows: index 5 goes to row 1, column 1.
    const int rows = (n + columns - 1) / columns;
    MTable table;
    table.resize(rows, columns);
    for (int i = 0; i < n; ++i) {
        MMathList cell;
        cell.append(decimalText ? text(formatDecimal(values->at(i), false)) : number(values->at(i)));
        cell.setFontSize(entryFontSize * 20);
        table.setEntry(i / columns, i % columns, cell);
    }
    table.setHorizontalAlignment(valueAlignment);
    for (int c = 0; c + 1 < columns; ++c)
        table.columnAt(c).setRightMargin(360);
    for (int r = 0; r + 1 < rows; ++r) {
        MTableRow row = table.rowAt(r);
        row.setBottomMargin(72);
    }
    return table.toShape().release();
}

MShape* MDataList::buildPairedTable(int groups) const
{
    // No more groups than values means that q below is at least 1, so the divisions by it are
    // sound.
    if (groups < 1 || !values || values->isEmpty() || groups > values->size()
        || categoryLabels.size() != values->size() || 3 * groups > MTable::kMaxColumns)
        return nullptr;
    const int n = values->size();
    const bool header = !verticalAxisLabel.isEmpty() || !horizontalAxisLabel.isEmpty();
    // The first r groups take one pair more than the rest: 11 pairs in 3 groups give q = 3 and r =
    // 2, so groups of 4, 4 and 3.
    const int q = n / groups;
    const int r = n % groups;
    const int lines = q + (r > 0 ? 1 : 0) + (header ? 1 : 0);
    const bool down = orientation == 1;
    MTable table;
    // Cells addressed as (line, lane): down a column pair, or along a row pair (the transpose).
    auto cell = [&](int line, int lane, const MMathList& content) {
        if (down)
            table.setEntry(line, lane, content);
        else
            table.setEntry(lane, line, content);
    };
    auto entry
        = [&](int line, int lane) { return down ? table.entryAt(line, lane) : table.entryAt(lane, line); };
    if (down)
        table.resize(lines, 3 * groups - 1);
    else
        table.resize(3 * groups - 1, lines);
    const MElementStyle grey(0xC8C8C8, 16, 0);
    const MElementStyle black(0, 24, 0);
    auto ruleAfter = [&](int lane, int line, const MElementStyle& style) {
        if (down)
            table.setRowBorder(lane, line, 2, style);
        else
            table.setColumnBorder(line, lane, 2, style);
    };
    for (int g = 0; g < groups; ++g) {
        if (header) {
            MMathList left, right;
            left.append(text(horizontalAxisLabel));
            right.append(text(verticalAxisLabel));
            left.setFontSize(tickLabelFontSize * 20);
            right.setFontSize(tickLabelFontSize * 20);
            cell(0, 3 * g, left);
            cell(0, 3 * g + 1, right);
            entry(0, 3 * g)->setBackground(0xFAE6E6);
            entry(0, 3 * g + 1)->setBackground(0xFAE6E6);
        }
    }
    for (int i = 0; i < n; ++i) {
        int g, p;
        // With 11 pairs in 3 groups the longer groups cover indices 0 to 7. Index 7 is place 3 of
        // group 1, and index 9 is place 1 of group 2.
        if (i < r * (q + 1)) {
            g = i / (q + 1);
            p = i % (q + 1);
        } else {
            g = r + (i - r * (q + 1)) / q;
            p = (i - r * (q + 1)) % q;
        }
        const int line = p + (header ? 1 : 0);
        MMathList label, value;
        label.append(text(CString(categoryLabels.at(i))));
        value.append(decimalText ? text(formatDecimal(values->at(i), false)) : number(values->at(i)));
        label.setFontSize(entryFontSize * 20);
        value.setFontSize(entryFontSize * 20);
        cell(line, 3 * g, label);
        cell(line, 3 * g + 1, value);
        ruleAfter(3 * g, line + 1, grey);
    }
    for (int g = 0; g < groups; ++g) {
        const int pairs = g < r ? q + 1 : q;
        if (g + 1 < groups) {
            if (down)
                table.columnAt(3 * g + 2).setLeftMargin(300);
            else
                table.rowAt(3 * g + 2).setTopMargin(300);
        }
        // With a heading this is the black rule below it; without one it is the grey rule that
        // closes the top. The rules after the pairs start one line further on, so none is
        // replaced.
        ruleAfter(3 * g, header ? 1 : 0, header ? black : grey);
        const MElementStyle between(0, 16, 0);
        // Runs only as far as the group's own pairs, so a shorter group gets no line beside its
        // empty last place.
        if (down)
            table.setColumnBorder(3 * g + 1, 0, pairs + (header ? 1 : 0), between);
        else
            table.setRowBorder(0, 3 * g + 1, pairs + (header ? 1 : 0), between);
        if (down) {
            table.columnAt(3 * g).setHorizontalAlignment(labelAlignment);
            table.columnAt(3 * g + 1).setHorizontalAlignment(valueAlignment);
        } else {
            MTableRow labels = table.rowAt(3 * g);
            labels.setHorizontalAlignment(labelAlignment);
            MTableRow valuesRow = table.rowAt(3 * g + 1);
            valuesRow.setHorizontalAlignment(valueAlignment);
        }
    }
    if (entryMargins.differs(MIntRect(36, 36, 36, 36))) {
        for (int row = 0; row < table.rowCount(); ++row) {
            MTableRow each = table.rowAt(row);
            each.setMargins(entryMargins.left, entryMargins.top, entryMargins.right, entryMargins.bottom);
        }
    }
    return table.toShape().release();
}

// Takes ownership of layout, which must not be null: its children move into the chart and the
// empty shape is deleted.
void MDataList::takeLayout(MShape* layout)
{
    takeChildren(*layout);
    delete layout;
    addTitle();
    finish();
}

bool MDataList::layoutToWidth(double maxWidthInches)
{
    const int limit = roundToInt(maxWidthInches * 1440);
    MShape* best = nullptr;
    // More columns than values only add empty ones, which do not widen the table: stop there
    // instead of laying out every column count up to the table's limit.
    const int most = values ? int(values->size()) : 0;
    // Keeps the last layout that is still narrower than the limit; the first that reaches it, or
    // cannot be made, ends the search. At 6 inches the limit is 8640, so if 5 columns measure 8000
    // and 6 measure 9000, the 5 stay.
    for (int c = 2; c <= most; ++c) {
        MShape* layout = buildTable(c);
        if (!layout)
            break;
        if (layout->size().x >= limit) {
            delete layout;
            break;
        }
        // Only one candidate is held at a time, so the one it replaces is deleted here.
        delete best;
        best = layout;
    }
    // One column is the fallback and is used even when it is wider than the limit.
    if (!best)
        best = buildTable(1);
    if (!best)
        return false;
    takeLayout(best);
    return true;
}

bool MDataList::layoutWithColumns(int columns)
{
    MShape* layout = buildTable(columns);
    if (!layout)
        return false;
    takeLayout(layout);
    return true;
}

void MDataList::addTitle()
{
    addTitleLabel(nullptr);
}
