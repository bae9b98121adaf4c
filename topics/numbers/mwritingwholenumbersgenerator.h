#pragma once
// "Reading & Writing Numbers": a whole or decimal number given as a numeral, to be written in words,
// or in words, to be written as a numeral.
#include "foundation/text/cstring.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSlider;

class MWritingWholeNumbersOptions : public MQueryOptions
{
public:
    explicit MWritingWholeNumbersOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
    // The two places stay a number with at least one digit: "Tenths" on top needs hundredths or
    // lower below it, "Ones" at the bottom needs hundreds or higher on top.
    void onHighestPlaceChanged();
    void onLowestPlaceChanged();

    int m_nQuestionType = 0;
    int m_nNumberComplexity = 5;
    int m_nHighestPlace = 2;
    int m_nLowestPlace = 0;
    int m_nComplexity = 0;
    int m_bUseCommas = 1;
    int m_bUseSpaces = 0;

private:
    QRadioButton* m_freeResponse = nullptr;
    QSlider* m_numRange = nullptr;
    QComboBox* m_high = nullptr;
    QComboBox* m_low = nullptr;
    QCheckBox* m_commas = nullptr;
    QCheckBox* m_spaces = nullptr;
    QRadioButton* m_write = nullptr;
};

class MWritingWholeNumbersGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MWritingWholeNumbersGenerator)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kKind = 165;
    static constexpr int kMaxDraws = 10000;
    // Width of the word-wrapped words, in twips.
    static constexpr int kWordsWidth = 4320;

    MWritingWholeNumbersGenerator();
    ~MWritingWholeNumbersGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // The chance in percent that a digit after the first is 0.
    static int zeroPercent(int numberComplexity);
    // Six key values from the digits without the point.
    static std::array<int, 6> duplicateKeyOf(const CString& digits);

    qint32 m_nQuestionType = 0;
    qint32 m_nNumberComplexity = 5;
    qint32 m_nHighestPlace = 2;
    qint32 m_nLowestPlace = 0;
    qint32 m_bUseCommas = 1;
    qint32 m_bUseSpaces = 0;
    qint32 m_nComplexity = 0;

private:
    void normalise();
    void buildNumber();
    CString makeWrongAnswer() const;
    CString numeral(const CString& digits) const;

    CString m_strDigits;
    int m_nWholeDigits = 0;
    int m_nDecimalDigits = 0;
};
