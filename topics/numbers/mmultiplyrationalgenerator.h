#pragma once
// "Multiplying Rational Numbers": the product of two to four integers, decimals, fractions or mixed
// numbers, written with a times sign, parentheses or a centred dot.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class MExpression;

class MMultiplyRationalOptions : public MQueryOptions
{
public:
    explicit MMultiplyRationalOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
    // Either box clears the other: only positives and avoiding all positives exclude each other.
    void onAvoidAllPositivesClicked();
    void onAllPositiveClicked();

    int m_nQuestionType = 0;
    int m_nNumberSize = 3;
    int m_nNumberFormat = 0;
    int m_nMultiplicationStyle = 0;
    int m_bAvoidAllPositive = 1;
    int m_bAllowZero = 0;
    int m_nComplexity = 0;
    int m_bOnlyPositive = 0;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_freeResponse = nullptr;
    QRadioButton* m_integers = nullptr;
    QRadioButton* m_multX = nullptr;
    QRadioButton* m_twoNumbers = nullptr;
    QCheckBox* m_canUseZero = nullptr;
    QCheckBox* m_avoidMultPos = nullptr;
    QCheckBox* m_allPositive = nullptr;
};

class MMultiplyRationalGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MMultiplyRationalGenerator)
public:
    static constexpr qint32 kVersion = 2;
    static constexpr int kKind = 105;
    static constexpr int kMaxDraws = 10000;

    MMultiplyRationalGenerator();
    ~MMultiplyRationalGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // The largest factor for a slider position; the fraction and mixed formats stop at 20.
    static int sizeLimit(int index, int format, int complexity);

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nMultiplicationStyle = 0;
    qint32 m_bAvoidAllPositive = 1;
    qint32 m_bAllowZero = 0;
    qint32 m_nComplexity = 0;
    qint32 m_bOnlyPositive = 0;

private:
    void normalise();
    void randomFactor(MExpression& out) const;
    bool buildProduct(MExpression& product, int keys[4], MExpression& sum);
};
