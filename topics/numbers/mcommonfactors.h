#pragma once
// What the greatest-common-factor and least-common-multiple topics share: their size table, the
// numbers of one question built on a common base factor, the wrong answers modelled on mistakes,
// and the options form (the two dialogs differ only in their texts).
#include "expression/mexpression.h"
#include "framework/dialogs/mqueryoptions.h"
#include "notation/mmathlist.h"

class QLabel;
class QRadioButton;
class QSlider;

namespace commonfactors {

// Draws a question may spend on one redraw loop before it gives up: stored settings that admit
// no question then end in an invalid question instead of a hung worker.
constexpr int kMaxDraws = 10000;

// The largest number for a position of the size slider; 13 outside 0 to 9.
int sizeLimit(int index);

// The numbers of one question and what their key records.
struct Numbers
{
    int count = 2;
    MExpression number[3];
    MExpression base;
    // Value keys (the integer or the coefficient) and cofactor degrees, largest value first.
    int value[3] = {0, 0, 0};
    int degree[3] = {0, 0, 0};
    MExpression x;
    MExpression y;
};

// One factor from 2 to limit / divisor: an integer, or a monomial in x and y with at most two
// variable factors. key is its value or coefficient times 1000.
MExpression makeFactor(int divisor, int limit, bool monomials, const MExpression& x, const MExpression& y,
    int& key, int& degree);

// The variable pair, then (for the multiple topic) allowDraw's chance, then the base factor and the
// cofactors; redrawn while accept refuses them (the base stays). False when no draw within the cap
// satisfied the cofactor rules or accept.
struct BuildRequest
{
    int limit = 50;
    bool three = false;
    bool monomials = false;
};
bool drawBaseFactor(const BuildRequest& request, Numbers& out, int& d);
bool drawCofactors(const BuildRequest& request, int d, Numbers& out);

// The greatest common factor and the least common multiple of the numbers, in the order the
// numbers were drawn.
MExpression gcfOf(const Numbers& n);
MExpression lcmOf(const Numbers& n);

// The numbers with ", " between them.
MMathList problemList(const Numbers& n);

// A wrong answer near the correct one, m its integer coefficient: a proper divisor, a smaller
// number, a multiple, and for monomials an extra or a missing variable.
MExpression makeWrongAnswer(
    const MExpression& answer, int m, bool monomials, const MExpression& x, const MExpression& y);

} // namespace commonfactors

// The options form of both topics. The members are what the set copies in and out.
class MCommonFactorOptions : public MQueryOptions
{
public:
    // word is "GCF" or "LCM"; sizeLabelName the object name of the "Size of numbers:" label.
    MCommonFactorOptions(QWidget* parent, const char* title, const char* word, const char* sizeLabelName);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;

    int m_nNumberSize = 0;
    int m_bThree = 0;
    int m_bMonomials = 0;
    int m_nQuestionType = 0;

protected:
    void showRange();

    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_numbers = nullptr;
    QRadioButton* m_two = nullptr;
    QRadioButton* m_freeResponse = nullptr;
};
