#pragma once
// "Simplifying Numeric Fractions": a fraction or mixed number with a common factor, to be written
// in lowest terms (as a mixed number when possible, or left improper).
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"

class QLabel;
class QRadioButton;
class QSlider;
class MExpQuestion;

class MSimplifyingNumericFractionsOptions : public MQueryOptions
{
public:
    explicit MSimplifyingNumericFractionsOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;

    int m_nQuestionType = 0;
    int m_nNumberSize = 3;
    int m_nFormat = 0;
    int m_nComplexity = 1;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_freeResponse = nullptr;
    QRadioButton* m_proper = nullptr;
    QRadioButton* m_few = nullptr;
};

class MSimplifyingNumericFractionsGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MSimplifyingNumericFractionsGenerator)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kKind = 184;
    // Draws one loop of a question may take before the question is given up as invalid.
    static constexpr int kMaxDraws = 10000;

    MSimplifyingNumericFractionsGenerator();
    ~MSimplifyingNumericFractionsGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    static int sizeLimit(int index);
    // The quotient num/den, as a mixed number when improper unless improper is kept.
    static MMathList fractionList(int num, int den, bool keepImproper);

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 2;
    qint32 m_nFormat = 0;
    qint32 m_nComplexity = 1;

private:
    bool buildFraction();
    void wrongCandidate(int& num, int& den);
    bool addWrongChoice(int index, MExpQuestion& q, int num, int den);
    void setTexts();

    int m_nLimit = 8;
    int m_nFormatUsed = 0;
    int m_nNum = 1;
    int m_nDen = 2;
    int m_nBigNum = 2;
    int m_nBigDen = 4;
    int m_usedNum[5] = {};
    int m_usedDen[5] = {};
    int m_nUsedCount = 0;
    MMathList m_problem;
    MMathList m_answer;
};
