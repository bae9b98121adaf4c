/*
 * Supplies the two fixed listings of question topics, an index of headings with sub-entries and a
 * list of chapters with their topics, each pairing an English title with the class name of a
 * generator. Both listings are function-local static tables, built on first use and then handed
 * out by const reference. The index goes one step further: its rows are translated and turned into
 * heap-allocated entries that own their sub-entries, appended to a list the caller passes in. The
 * chapters are returned as they stand in the table, with no translation here. Sorting is a
 * separate step after the index is built, because the order depends on the translated titles.
 */
#include "mtopiccatalogue.h"

#include <QCoreApplication>

#include <algorithm>

// The title is stored as given, so it must already be translated: buildTopicIndex() does that
// before it constructs the entry. An entry starts without sub-entries; they come one by one
// through addSubEntry().
MTopicEntry::MTopicEntry(const QString& title, const CString& className)
    : m_title(title)
    , m_className(className)
{
}

// An entry owns its sub-entries, which addSubEntry() allocates, so a pointer to one of them must
// not be kept beyond the life of the entry. The same ownership means that two entries must not
// hold the same sub-entry pointers, or the second destructor would delete them again.
MTopicEntry::~MTopicEntry()
{
    // This deletes the objects but leaves their pointers in the list. That is enough here because
    // the list itself goes away right after the destructor body; code that empties the list at
    // another time would also have to clear it.
    qDeleteAll(m_subEntries);
}

// Adds without looking for duplicates, and without keeping the list sorted: a sub-entry added
// after sortSubEntries() stays at the end until the sort runs again. As in the constructor, the
// title is expected in its translated form.
void MTopicEntry::addSubEntry(const QString& title, const CString& className)
{
    // The list holds pointers, so a sub-entry keeps its address when the list grows or is sorted.
    // The entry owns the new object from here on and frees it in its destructor.
    m_subEntries.append(new MTopicSubEntry(title, className));
}

// Orders the sub-entries by their displayed titles, using the same comparison that
// topicTitleLess() offers for other title lists. The table is not always alphabetical:
// "Classifying" lists Triangles before Quadrilaterals, and in English this sort swaps them. Call
// it after the last addSubEntry(). An empty list, as "Mean" has, is left as it is.
void MTopicEntry::sortSubEntries()
{
    // A stable sort keeps sub-entries with equal titles in the order they were added, which is the
    // table's order. Two titles that differ in English can become equal in a translation, and an
    // unstable sort could then place them in either order.
    std::stable_sort(
        m_subEntries.begin(), m_subEntries.end(), [](const MTopicSubEntry* a, const MTopicSubEntry* b) {
            // Only the titles are compared, never the class names. Two sub-entries with the same
            // title therefore count as equal, even when they lead to different generators.
            return topicTitleLess(a->title(), b->title());
        });
}

// The one rule for title order, declared outside the anonymous namespace so that headings and
// sub-entries can be sorted alike. It follows the collation of the user's locale rather than raw
// character codes, so accented letters are placed where that language expects them, and the result
// can differ from one system to another.
bool topicTitleLess(const QString& a, const QString& b)
{
    // The comparison gives a negative number, zero or a positive number. "Area" against "Mean" is
    // negative, so true; "Mean" against "Mean" is zero, so false. Equal titles must give false
    // both ways round: the standard sorts require a strict ordering, and testing with <= would
    // break that.
    return QString::localeAwareCompare(a, b) < 0;
}

namespace {

// One row of the index in its raw form: English text and class names, before translation. The
// table fills rows by position, so the order of the fields matters. Title and class name have the
// same type, and swapping them would still compile but would put the class name on display.
struct IndexRow
{
    // The English title is also the key for the translation lookup. Changing its wording here
    // means the existing translations no longer match, and the title then appears in English until
    // they are updated.
    const char* title;
    // The name is not unique and cannot serve as a key to a row: MDivisibilityGenerator stands at
    // "Divisibility" and again under "Dividing" and "Integers". It is plain text to the compiler,
    // so a misspelt name still builds. A row may have both a class name and sub-entries, as "Area"
    // does.
    const char* className; // empty: a heading
    // Uses the same title and class name pair as the chapter list. It may be empty, as for "Mode",
    // and then the row becomes an entry without sub-entries.
    QList<MChapterTopic> subEntries;
};

// Catalogue order; the panel sorts by title, so this order only breaks ties.
const QList<IndexRow>& indexTable()
{
    // Built on the first call and kept until the program ends. Many generators appear under
    // several headings on purpose, so that a topic can be found from either side:
    // MAddDecimalsGenerator is "Decimals" under "Adding and subtracting", and "Adding and
    // subtracting" under "Decimals". When a generator is renamed, each of its rows has to change,
    // and so does the chapter list.
    static const QList<IndexRow> table {
        {"Adding and subtracting", "",
            {{"Decimals", "MAddDecimalsGenerator"}, {"Fractions", "MAddFractionsGenerator"},
                {"Improper fractions", "MAddImproperFractionsGenerator"},
                {"Integers", "MAddRationalGenerator"}, {"Mixed numbers", "MAddMixedNumGenerator"},
                {"Polynomials", "MAddPolynomialGenerator"}, {"Rational numbers", "MAddRationalGenerator"}}},
        {"Angles", "",
            {{"Drawing", "MAngleMeasureGenerator"}, {"Measuring", "MMeasuringAnglesGenerator"},
                {"Relationships", "MAngleRelationshipsGenerator"}}},
        {"Area", "MSimpleAreasGenerator",
            {{"Circles", "MCirclesGenerator"}, {"Parallelograms", "MAreaParallelogramsGenerator"},
                {"Quadrilaterals", "MQuadrilateralAreaGenerator"}, {"Rectangles", "MAreaRectanglesGenerator"},
                {"Squares", "MAreaSquaresGenerator"}, {"Trapezoids", "MAreaTrapezoidsGenerator"},
                {"Triangles", "MAreaTrianglesGenerator"}}},
        {"Bar graphs", "", {{"Reading", "MReadingBarGraphGeneratorQMR"}}},
        {"Box-and-whisker plots", "", {{"Drawing", "MBoxWhiskersPlotGeneratorQMR"}}},
        {"Circles", "MCirclesGenerator", {}},
        {"Classifying", "",
            {{"Triangles", "MTriangleClassificationsGenerator"},
                {"Quadrilaterals", "MQuadrilateralsGenerator"}}},
        {"Combining like terms", "MSimplifyVariableExpressionsGenerator", {}},
        {"Cones", "", {{"Surface area", "MSurfaceAreaConesGenerator"}, {"Volume", "MVolumeConesGenerator"}}},
        {"Correlation", "MCorrelationQMRGenerator", {}},
        {"Custom question", "MCustomQuestionGenerator", {}},
        {"Cylinders", "",
            {{"Surface area", "MSurfaceAreaCylindersGenerator"}, {"Volume", "MVolumeCylindersGenerator"}}},
        {"Decimal places", "MNamingPlacesGenerator", {}},
        {"Decimals", "",
            {{"Adding and subtracting", "MAddDecimalsGenerator"},
                {"And fractions", "MDecimalToFractionGenerator"},
                {"And percents", "MDecimalToPercentGenerator"}, {"Dividing", "MDivideDecimalsGenerator"},
                {"Multiplying", "MMultiplyDecimalsGenerator"}, {"Rounding", "MRoundingGenerator"},
                {"With the order of operations", "MOrderOfOpDecimalsGenerator"},
                {"Writing using words", "MWritingDecimalsGenerator"},
                {"Writing, given words", "MReadingDecimalsGenerator"}}},
        {"Distance Formula", "MDistanceGenerator", {}},
        {"Distributive Property", "MDistributivePropGenerator", {}},
        {"Dividing", "",
            {{"Decimals", "MDivideDecimalsGenerator"}, {"Divisibility", "MDivisibilityGenerator"},
                {"Exponents", "MDividingExponentsGenerator"}, {"Fractions", "MDivideFractionsGenerator"},
                {"Improper fractions", "MDivideImproperFractionsGenerator"},
                {"Integers", "MDivideRationalGenerator"}, {"Mixed numbers", "MDivideMixedNumbersGenerator"},
                {"Monomials", "MDividingExponentsGenerator"}}},
        {"Divisibility", "MDivisibilityGenerator", {}},
        {"Dot plots", "",
            {{"Drawing", "MRepresentingDataGeneratorQMR"}, {"Reading", "MReadingDotPlotGeneratorQMR"}}},
        {"Equations", "",
            {{"Multi-step", "MMultiStepEquationsGenerator"}, {"One-step", "MOneStepEquationsGenerator"},
                {"One-step word problems", "MOneStepWordProblemsGenerator"},
                {"Proportions", "MProportionsGenerator"}, {"Two-step", "MTwoStepEquationsGenerator"},
                {"Two-step word problems", "MTwoStepWordProblemsGenerator"}}},
        {"Evaluating expressions", "MEvaluatingExpressionsGenerator", {}},
        {"Exponents", "",
            {{"Applying the properties of", "MExponentGenerator"},
                {"Dividing / The Quotient Property", "MDividingExponentsGenerator"},
                {"Multiplying / The Product Property", "MExponentGenerator"},
                {"Negative", "MNegativeExponentsGenerator"}, {"Power Property", "MPowerPropertyGenerator"}}},
        {"Factoring", "",
            {{"Integers", "MFactoringGenerator"}, {"Monomials", "MFactoringMonomialsGenerator"}}},
        {"Fractions", "",
            {{"Adding and subtracting", "MAddFractionsGenerator"},
                {"And decimals", "MFractionToDecimalGenerator"},
                {"And percents", "MFractionsDecimalsPercentsGenerator"},
                {"Dividing", "MDivideFractionsGenerator"}, {"Multiplying", "MMultiplyFractionsGenerator"},
                {"Simplifying algebraic fractions", "MDividingExponentsGenerator"},
                {"Simplifying numeric fractions", "MSimplifyingNumericFractionsGenerator"},
                {"With the order of operations", "MOrderOfOpFractionsGenerator"}}},
        {"Frequency table", "", {{"Reading", "MReadingFrequencyTableGeneratorQMR"}}},
        {"Graphing", "",
            {{"Inequalities", "MGraphInequalitiesGenerator"}, {"Linear equations", "MGraphLineGenerator"},
                {"Linear inequalities", "MGraphLinearInequalityGenerator"}}},
        {"Greatest common factor", "",
            {{"Integers", "MGCFGenerator"}, {"Monomials", "MGCFMonomialsGenerator"}}},
        {"Improper fractions", "",
            {{"Adding and subtracting", "MAddImproperFractionsGenerator"},
                {"Dividing", "MDivideImproperFractionsGenerator"},
                {"Multiplying", "MMultiplyImproperFractionsGenerator"},
                {"Simplifying", "MSimplifyImproperFractionsGenerator"},
                {"With the order of operations", "MOrderOfOpImproperFractionsGenerator"}}},
        {"Inequalities", "",
            {{"Graphing", "MGraphInequalitiesGenerator"}, {"Multi-step", "MMultiStepInequalitiesGenerator"},
                {"One-step", "MOneStepInequalitiesGenerator"}, {"Two-step", "MTwoStepInequalitiesGenerator"},
                {"Writing, given a graph", "MInequalityForGraphGenerator"}}},
        {"Integers", "",
            {{"Adding and subtracting", "MAddRationalGenerator"}, {"Dividing", "MDivideRationalGenerator"},
                {"Divisibility", "MDivisibilityGenerator"}, {"Factoring", "MFactoringGenerator"},
                {"Greatest common factor", "MGCFGenerator"}, {"Least common multiple", "MLCMGenerator"},
                {"Multiplying", "MMultiplyRationalGenerator"}, {"Rounding", "MRoundingIntegersGenerator"},
                {"With the order of operations", "MOrderOfOpGenerator"},
                {"Writing using words", "MWritingWholeNumbersGenerator"},
                {"Writing, given words", "MReadingWholeNumbersGenerator"}}},
        {"Interest", "", {{"Compound", "MCompoundInterestGenerator"}, {"Simple", "MInterestGenerator"}}},
        {"Interquartile range", "MInterquartileRangeGeneratorQMR", {}},
        {"Least common multiple", "",
            {{"Integers", "MLCMGenerator"}, {"Monomials", "MLCMMonomialsGenerator"}}},
        {"Line graphs", "", {{"Reading", "MReadingLineGraphGeneratorQMR"}}},
        {"Linear equations", "",
            {{"Graphing", "MGraphLineGenerator"}, {"Slope", "MSlopeGenerator"},
                {"Writing", "MLinearEquationsGenerator"}}},
        {"Linear inequalities", "", {{"Graphing", "MGraphLinearInequalityGenerator"}}},
        {"Mean", "MMeanGeneratorQMR", {}},
        {"Mean absolute deviation", "MMeanAbsoluteDeviationGeneratorQMR", {}},
        {"Median", "MMedianGeneratorQMR", {}},
        {"Midpoint Formula", "MMidpointGenerator", {}},
        {"Mixed numbers", "",
            {{"Adding and subtracting", "MAddMixedNumGenerator"},
                {"Dividing", "MDivideMixedNumbersGenerator"},
                {"Multiplying", "MMultiplyMixedNumbersGenerator"},
                {"Simplifying", "MSimplifyMixedNumbersGenerator"},
                {"With the order of operations", "MOrderOfOpMixedNumbersGenerator"}}},
        {"Mode", "MModeGeneratorQMR", {}},
        {"Monomials", "",
            {{"Dividing", "MDividingExponentsGenerator"}, {"Factoring", "MFactoringMonomialsGenerator"},
                {"Greatest common factor", "MGCFMonomialsGenerator"},
                {"Least common multiple", "MLCMMonomialsGenerator"}, {"Multiplying", "MExponentGenerator"},
                {"Powers of", "MPowerPropertyGenerator"}}},
        {"Multiplying", "",
            {{"Decimals", "MMultiplyDecimalsGenerator"}, {"Exponents", "MExponentGenerator"},
                {"Fractions", "MMultiplyFractionsGenerator"}, {"Integers", "MMultiplyRationalGenerator"},
                {"Mixed numbers", "MMultiplyMixedNumbersGenerator"}, {"Monomials", "MExponentGenerator"},
                {"Polynomials", "MMultiplyPolyGenerator"},
                {"Scientific notation", "MSciNotOperationsGenerator"}}},
        {"Naming decimal places", "MNamingPlacesGenerator", {}},
        {"Order of operations", "MOrderOfOpGenerator", {}},
        {"Percents", "",
            {{"And decimals", "MPercentToDecimalGenerator"}, {"And fractions", "MPercentToFractionGenerator"},
                {"Markup, discount, and tax", "MMarkupDiscountTaxGenerator"},
                {"Of change", "MPercentChangeGenerator"},
                {"Simple and compound interest", "MInterestGenerator"},
                {"Questions involving percent", "MPercentGenerator"}}},
        {"Plotting points", "MPlottingPointsGenerator", {}},
        {"Polynomials", "",
            {{"Adding and subtracting", "MAddPolynomialGenerator"},
                {"Multiplying", "MMultiplyPolyGenerator"}}},
        {"Prisms", "",
            {{"Surface area", "MSurfaceAreaPrismsGenerator"}, {"Volume", "MVolumePrismsGenerator"}}},
        {"Proportions", "",
            {{"Similar figures", "MSimilarFiguresGenerator"},
                {"Similar figure word problems", "MSimilarFigureWordProblemsGenerator"},
                {"Solving", "MProportionsGenerator"}, {"Testing", "MCheckProportionGenerator"},
                {"Word problems", "MProportionWordProblemsGenerator"}}},
        {"Pyramids", "",
            {{"Surface area", "MSurfaceAreaPyramidsGenerator"}, {"Volume", "MVolumePyramidsGenerator"}}},
        {"Pythagorean Theorem", "MPythagoreanGenerator", {}},
        {"Quadrilaterals", "MQuadrilateralsGenerator",
            {{"Angle sum", "MQuadrilateralAngleSumGenerator"}, {"Area", "MQuadrilateralAreaGenerator"},
                {"Classifying", "MQuadrilateralsGenerator"}}},
        {"Quartiles", "MQuartilesGeneratorQMR", {}},
        {"Range", "MRangeGeneratorQMR", {}},
        {"Rational numbers", "",
            {{"Adding and subtracting", "MAddRationalGenerator"}, {"Dividing", "MDivideRationalGenerator"},
                {"Multiplying", "MMultiplyRationalGenerator"},
                {"With the order of operations", "MOrderOfOpGenerator"}}},
        {"Reflections", "MTransformationReflectionGenerator", {}},
        {"Regressions", "MApplyingStatModelsQMRGenerator", {}},
        {"Rotations", "MTransformationRotationGenerator", {}},
        {"Rounding", "", {{"Decimals", "MRoundingGenerator"}, {"Integers", "MRoundingIntegersGenerator"}}},
        {"Scatter plots", "",
            {{"Drawing and describing", "MScatterPlotsQMRGenerator"},
                {"With statistical models", "MApplyingStatModelsQMRGenerator"}}},
        {"Scientific notation", "",
            {{"Multiplying", "MSciNotOperationsGenerator"}, {"Writing", "MScientificNotationGenerator"}}},
        {"Similar figures", "MSimilarFiguresGenerator",
            {{"Given a drawing", "MSimilarFiguresGenerator"},
                {"Word problems", "MSimilarFigureWordProblemsGenerator"}}},
        {"Simplifying variable expressions", "MSimplifyVariableExpressionsGenerator", {}},
        {"Slope", "", {{"Finding", "MSlopeGenerator"}}},
        {"Slope-intercept form", "",
            {{"Graphing", "MGraphLineGenerator"}, {"Writing", "MLinearEquationsGenerator"}}},
        {"Solids", "",
            {{"Classifying", "MSolidsGenerator"}, {"Surface area", "MSurfaceAreaSolidsGenerator"},
                {"Volume", "MVolumeSolidsGenerator"}}},
        {"Spheres", "",
            {{"Surface area", "MSurfaceAreaSphereGenerator"}, {"Volume", "MVolumeSphereGenerator"}}},
        {"Squares and square roots", "MSquareRootGenerator", {}},
        {"Statistics", "",
            {{"Center and spread", "MCenterAndSpreadGeneratorQMR"},
                {"Scatter plots", "MScatterPlotsQMRGenerator"},
                {"Using statistical models", "MApplyingStatModelsQMRGenerator"},
                {"Visualizing data", "MRepresentingDataGeneratorQMR"}}},
        {"Stem-and-leaf plots", "",
            {{"Drawing", "MStemLeafPlotGeneratorQMR"}, {"Reading", "MReadingStemAndLeafPlotGeneratorQMR"}}},
        {"Surface area", "MSurfaceAreaSolidsGenerator", {}},
        {"Systems of equations", "",
            {{"Graphing", "MEqSystemGraphingGenerator"}, {"Substitution", "MEqSystemSubstitutionGenerator"},
                {"Word problems", "MEqSystemWordProblemsGenerator"}}},
        {"Transformations", "MTransformationsGenerator",
            {{"All", "MTransformationsGenerator"}, {"Reflections", "MTransformationReflectionGenerator"},
                {"Rotations", "MTransformationRotationGenerator"},
                {"Translations", "MTransformationTranslationGenerator"}}},
        {"Trend lines", "",
            {{"Calculating", "MFindLinearRegressionQMRGenerator"},
                {"Using", "MApplyingStatModelsQMRGenerator"}}},
        {"Triangles", "",
            {{"Angle sum", "MTriangleAngleSumGenerator"}, {"Area", "MAreaTrianglesGenerator"},
                {"Classifying", "MTriangleClassificationsGenerator"}}},
        {"Variable expressions", "",
            {{"Evaluating", "MEvaluatingExpressionsGenerator"},
                {"Simplifying", "MSimplifyVariableExpressionsGenerator"}}},
        {"Verbal expressions", "MVerbalExpressionGenerator", {}},
        {"Volume", "MVolumeSolidsGenerator", {}},
        {"Word problems", "",
            {{"One-step equations", "MOneStepWordProblemsGenerator"},
                {"Proportions", "MProportionWordProblemsGenerator"},
                {"Similar figures", "MSimilarFigureWordProblemsGenerator"},
                {"Systems of equations", "MEqSystemWordProblemsGenerator"},
                {"Two-step equations", "MTwoStepWordProblemsGenerator"}}},
    };
    // The reference is to the static table, so it stays valid after the return and no rows are
    // copied.
    return table;
}

// Looks a title up at run time in the "MainWindow" context, so the translations must be filed
// under that name. If no installed translator knows the text, the English source comes back. No
// disambiguation is passed, so equal texts share one translation: "Decimals" reads the same as a
// heading and as a sub-entry.
QString translated(const char* text)
{
    // The text arrives through a variable, so the lookup happens on each call and uses the
    // translators installed at that moment. This is why the static tables can hold plain English
    // and need no rebuilding when the language changes.
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

// Appends to the list and does not clear it, so a second call with the same list adds every
// heading again. The entries are allocated here and ownership passes to the caller; deleting an
// entry also frees its sub-entries. Titles are fixed in the language active during the call, so
// after a language change the old entries must be deleted and the index built anew. Install the
// translators first.
void buildTopicIndex(QList<MTopicEntry*>& entries)
{
    // Rows are taken in table order and nothing is sorted here. The caller sorts the headings, and
    // calls sortSubEntries() on each entry for the level below.
    for (const IndexRow& row : indexTable()) {
        // Only the title is translated. The class name is an identifier and has to stay exactly as
        // written in the table, whatever the language.
        auto* entry = new MTopicEntry(translated(row.title), CString(row.className));
        // For the row "Rounding" this loop runs twice and gives the entry "Decimals" with
        // MRoundingGenerator and "Integers" with MRoundingIntegersGenerator. For a row such as
        // "Range" it does not run at all.
        for (const MChapterTopic& sub : row.subEntries)
            entry->addSubEntry(translated(sub.title), CString(sub.className));
        // The entry joins the list only once its sub-entries are complete, and from this point the
        // list's owner is responsible for deleting it.
        entries.append(entry);
    }
}

// Gives the topics by chapter, in teaching order rather than by title. Unlike buildTopicIndex(),
// it creates nothing for the caller to free and translates nothing: the titles are the English
// source texts, so a caller that displays them has to do the translation itself.
const QList<MChapter>& chapterTable()
{
    // The order of chapters and of topics within them is what callers receive, so moving a row
    // changes the listing. A topic title is only clear within its chapter: "Adding and
    // subtracting" means MAddRationalGenerator in the first chapter and MAddPolynomialGenerator in
    // "Beginning Polynomials". The list is not a full copy of the index either:
    // MCompoundInterestGenerator, for one, is found only there.
    static const QList<MChapter> table {
        {"Integers, Decimals, and Fractions",
            {{"Naming decimal places and rounding", "MNamingPlacesGenerator"},
                {"Writing numbers with words", "MWritingWholeNumbersGenerator"},
                {"Adding and subtracting", "MAddRationalGenerator"},
                {"Multiplying", "MMultiplyRationalGenerator"}, {"Dividing", "MDivideRationalGenerator"},
                {"Factoring", "MFactoringGenerator"}, {"Greatest common factor", "MGCFGenerator"},
                {"Least common multiple", "MLCMGenerator"},
                {"Simplifying fractions", "MSimplifyingNumericFractionsGenerator"},
                {"Converting fractions and decimals", "MFractionToDecimalGenerator"}}},
        {"Beginning Algebra",
            {{"Verbal expressions", "MVerbalExpressionGenerator"},
                {"Order of operations", "MOrderOfOpGenerator"},
                {"The Distributive Property", "MDistributivePropGenerator"}}},
        {"Equations",
            {{"One-step equations", "MOneStepEquationsGenerator"},
                {"One-step equations, word problems", "MOneStepWordProblemsGenerator"},
                {"Two-step equations", "MTwoStepEquationsGenerator"},
                {"Two-step equations word problems", "MTwoStepWordProblemsGenerator"},
                {"Multi-step equations", "MMultiStepEquationsGenerator"}}},
        {"Inequalities",
            {{"Graphing single-variable inequalities", "MGraphInequalitiesGenerator"},
                {"One-step inequalities", "MOneStepInequalitiesGenerator"},
                {"Two-step inequalities", "MTwoStepInequalitiesGenerator"},
                {"Multi-step inequalities", "MMultiStepInequalitiesGenerator"}}},
        {"Factors and Exponents",
            {{"Divisibility", "MDivisibilityGenerator"}, {"Properties of exponents", "MExponentGenerator"},
                {"Writing scientific notation", "MScientificNotationGenerator"},
                {"Operations and scientific notation", "MSciNotOperationsGenerator"}}},
        {"Proportions and Similarity",
            {{"Checking for a proportion", "MCheckProportionGenerator"},
                {"Solving proportions", "MProportionsGenerator"},
                {"Proportions word problems", "MProportionWordProblemsGenerator"},
                {"Similar figures", "MSimilarFiguresGenerator"},
                {"Similar figures word problems", "MSimilarFigureWordProblemsGenerator"}}},
        {"Percents",
            {{"Fractions, decimals, and percents", "MFractionsDecimalsPercentsGenerator"},
                {"Percents", "MPercentGenerator"}, {"Percent of change", "MPercentChangeGenerator"},
                {"Markup, discount, and tax", "MMarkupDiscountTaxGenerator"},
                {"Simple and compound interest", "MInterestGenerator"}}},
        {"Linear Equations and Inequalities",
            {{"Plotting points", "MPlottingPointsGenerator"}, {"The Midpoint Formula", "MMidpointGenerator"},
                {"Slope", "MSlopeGenerator"}, {"Graphing linear equations", "MGraphLineGenerator"},
                {"Writing linear equations", "MLinearEquationsGenerator"},
                {"Graphing linear inequalities", "MGraphLinearInequalityGenerator"},
                {"Graphing systems of equations", "MEqSystemGraphingGenerator"},
                {"Solving systems of equations by substitution", "MEqSystemSubstitutionGenerator"},
                {"Systems of equations word problems", "MEqSystemWordProblemsGenerator"}}},
        {"Plane Figures",
            {{"Drawing and measuring angles", "MAngleMeasureGenerator"},
                {"Angle relationships", "MAngleRelationshipsGenerator"},
                {"Triangles", "MTriangleClassificationsGenerator"},
                {"Quadrilaterals", "MQuadrilateralsGenerator"},
                {"Area of triangles and quadrilaterals", "MSimpleAreasGenerator"},
                {"Circles", "MCirclesGenerator"}, {"Transformations", "MTransformationsGenerator"}}},
        {"Solid Figures", {{"Classifying, volume, and surface area", "MSolidsGenerator"}}},
        {"Right Triangles",
            {{"Squares and square roots", "MSquareRootGenerator"},
                {"The Pythagorean Theorem", "MPythagoreanGenerator"},
                {"The Distance Formula", "MDistanceGenerator"}}},
        {"Beginning Polynomials",
            {{"Adding and subtracting", "MAddPolynomialGenerator"},
                {"Multiplying", "MMultiplyPolyGenerator"}}},
        {"Statistics",
            {{"Visualizing data", "MRepresentingDataGeneratorQMR"},
                {"Center and spread", "MCenterAndSpreadGeneratorQMR"},
                {"Scatter plots", "MScatterPlotsQMRGenerator"},
                {"Using statistical models", "MApplyingStatModelsQMRGenerator"}}},
    };
    // As with the index table, callers get a reference to the one shared list, which is const and
    // lasts until the program ends.
    return table;
}
