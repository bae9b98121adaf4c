#pragma once
// "Dividing Rational Numbers": the quotient of two integers, decimals, fractions or mixed numbers,
// written with a fraction line or a division sign.
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

class MDivideRationalOptions : public MQueryOptions
{
public:
    explicit MDivideRationalOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
    // Either box clears the other: all positive numbers and no two positives exclude each other.
    void onAvoidDividingPositivesClicked();
    void onAllPositiveClicked();

    int m_nQuestionType = 0;
    int m_nNumberSize = 3;
    int m_nNumberFormat = 0;
    int m_nDivisionStyle = 1;
    int m_bAvoidAllPositive = 0;
    int m_bAllowZero = 0;
    int m_bOnlyPositive = 0;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_freeResponse = nullptr;
    QRadioButton* m_integers = nullptr;
    QRadioButton* m_divLine = nullptr;
    QCheckBox* m_canUseZero = nullptr;
    QCheckBox* m_avoidDivPos = nullptr;
    QCheckBox* m_allPositive = nullptr;
};

class MDivideRationalGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MDivideRationalGenerator)
public:
    static constexpr qint32 kVersion = 2;
    static constexpr int kKind = 107;
    static constexpr int kMaxDraws = 10000;

    MDivideRationalGenerator();
    ~MDivideRationalGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    static int sizeLimit(int index);

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberSize = 3;
    qint32 m_nNumberFormat = 0;
    qint32 m_nDivisionStyle = 1;
    qint32 m_bAvoidAllPositive = 0;
    qint32 m_bAllowZero = 0;
    qint32 m_bOnlyPositive = 0;

private:
    void normalise();
};
