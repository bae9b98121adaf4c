#pragma once
// "Adding and Subtracting Rational Numbers": the value of a sum or difference of two to four
// integers, decimals, fractions or mixed numbers.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"

class MExpression;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

class MAddRationalOptions : public MQueryOptions
{
public:
    explicit MAddRationalOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
    // Either box clears the other: all positive numbers and avoiding all positives exclude each other.
    void onAvoidAllPositivesClicked();
    void onAllPositiveClicked();

    int m_nQuestionType = 0;
    int m_nNumberSize = 1;
    int m_nNumberFormat = 0;
    int m_nOperations = 2;
    int m_nComplexity = 0;
    int m_bParenthesizeNegatives = 1;
    int m_bAvoidAllPositive = 1;
    int m_bAllowZero = 0;
    int m_bOnlyPositive = 0;
    int m_bLikeDenominators = 0;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_freeResponse = nullptr;
    QRadioButton* m_integers = nullptr;
    QRadioButton* m_addOnly = nullptr;
    QRadioButton* m_twoNumbers = nullptr;
    QCheckBox* m_likeDenominators = nullptr;
    QCheckBox* m_negativesInParentheses = nullptr;
    QCheckBox* m_avoidAddPos = nullptr;
    QCheckBox* m_allPositive = nullptr;
    QCheckBox* m_canUseZero = nullptr;
};

class MAddRationalGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MAddRationalGenerator)
public:
    static constexpr qint32 kVersion = 2;
    static constexpr int kKind = 104;
    static constexpr int kMaxDraws = 10000;

    MAddRationalGenerator();
    ~MAddRationalGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // The largest number for a slider position; the fraction and mixed formats stop at 200.
    static int sizeLimit(int index, int format);

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 1;
    qint32 m_nNumberFormat = 0;
    qint32 m_nOperations = 2;
    qint32 m_bParenthesizeNegatives = 1;
    qint32 m_nComplexity = 0;
    qint32 m_bAvoidAllPositive = 1;
    qint32 m_bAllowZero = 0;
    qint32 m_bOnlyPositive = 0;
    qint32 m_bLikeDenominators = 0;

private:
    void normalise();
    void randomOperand(MExpression& out, int denominator) const;
    bool buildExpression(MExpression& e, int keys[7]);
};
