#pragma once
// Divisibility: "is m divisible by d?" with the answers Yes and No, or which of the rule divisors
// (2, 3, 5, optionally 6 and 9, and 10) divide a number.
#include "framework/mgenerator.h"

#include <vector>

class MMathList;

class MDivisibilityGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MDivisibilityGenerator)
public:
    static constexpr qint32 kVersion = 1;
    enum Complexity : qint32 { SingleDivisor = 0, SpecialRules = 1 };

    MDivisibilityGenerator();
    ~MDivisibilityGenerator() override;

    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // The largest number of a question for a slider position (13 outside 0 ... 9).
    static int sizeLimitFor(int position);
    int sizeLimit() const { return sizeLimitFor(m_nNumberSize); }
    std::vector<int> ruleDivisors() const;
    // "2, 3, 5, 9, 10" for the rule divisors in use.
    CString divisorListText() const;
    // One wrong answer of the rules form, mentioning no divisor that is switched off.
    CString randomDivisorListText() const;

    // Settings, the dialog's members mirror them.
    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 3;
    qint32 m_nComplexity = SingleDivisor;
    qint32 m_bUseRuleFor6 = 0;
    qint32 m_bUseRuleFor9 = 1;

private:
    // Out of range values from a file become the nearest setting that can be asked.
    void normalizeSettings();
    bool buildSingleNumberQuestion(MMathList& problem, CString& answer, int& number, int& divisor);
    void buildRulesQuestion(MMathList& problem, CString& answer, int& number);
};
