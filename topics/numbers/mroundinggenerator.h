#pragma once
// "Decimal Places and Rounding": a number with one place marked, whose place is to be named or to
// which the number is to be rounded.
#include "foundation/text/cstring.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"
#include "notation/mmathlist.h"

#include <array>

class QCheckBox;
class QRadioButton;

class MRoundingOptions : public MQueryOptions
{
public:
    explicit MRoundingOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;

    int m_nQuestionType = 0;
    std::array<int, 16> m_nUsePlace {};
    int m_nIndicateBy = 1;
    int m_nComplexity = 1;
    int m_bUseCommas = 1;
    int m_bUseSpaces = 0;

private:
    QRadioButton* m_freeResponse = nullptr;
    std::array<QCheckBox*, 16> m_places {};
    QRadioButton* m_byName = nullptr;
    QRadioButton* m_byUnderline = nullptr;
    QCheckBox* m_commas = nullptr;
    QCheckBox* m_spaces = nullptr;
    QRadioButton* m_name = nullptr;
};

class MRoundingGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MRoundingGenerator)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kKind = 164;
    static constexpr int kMaxDraws = 10000;
    // The places in flag order: billions (exponent 9) down to millionths (-6).
    static int exponentOfPlace(int flag) { return 9 - flag; }
    static int digitIndexOf(int exponent) { return exponent >= 0 ? 9 - exponent : 10 - exponent; }

    MRoundingGenerator();
    ~MRoundingGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    // Rounds half up at index i (skipping ".", " " and ","), zeros after it; with truncate a point
    // after i cuts the text before the point, else the text ends at i.
    static CString roundDigitString(const CString& text, int i, bool truncate);
    // The text without leading "0" and ",", trailing zeros and spaces of a decimal, and a final point.
    static CString comparableNumberText(const CString& text);
    // The text with the digit at index underlined.
    static MMathList underlinedDigitList(const CString& text, int index);

    qint32 m_nQuestionType = 0;
    std::array<qint32, 16> m_nUsePlace {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0};
    qint32 m_nIndicateBy = 1;
    qint32 m_nComplexity = 1;
    qint32 m_bUseCommas = 1;
    qint32 m_bUseSpaces = 0;

private:
    void normalise();
    void choosePlace();
    void trimDigitString();
    std::array<int, 6> duplicateKey() const;

    CString m_strDigits;
    int m_nPlaceExponent = 0;
    int m_nDigitIndex = 9;
    CString m_strAnswer;
};

// The decimal-places entries of the catalogue: every place, naming.
class MNamingPlacesGenerator : public MRoundingGenerator
{
    KELBOR_DECLARE_SERIAL(MNamingPlacesGenerator)
public:
    MNamingPlacesGenerator();
};
