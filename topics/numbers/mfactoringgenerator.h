#pragma once
// "Factoring": all positive factors of a number, or the prime (or prime-power) factorization of a
// number or a monomial.
#include "expression/mexpression.h"
#include "framework/dialogs/mqueryoptions.h"
#include "framework/mgenerator.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;

class MFactoringOptions : public MQueryOptions
{
public:
    explicit MFactoringOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;

    int m_nQuestionType = 0;
    int m_nFactorKind = 0;
    int m_nComplexity = 0;
    int m_nNumberSize = 4;
    int m_bUseNegatives = 0;
    int m_bIncludePrimes = 0;

private:
    QSlider* m_numRange = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QRadioButton* m_freeResponse = nullptr;
    QRadioButton* m_numbers = nullptr;
    QRadioButton* m_monomial = nullptr;
    QRadioButton* m_allFactors = nullptr;
    QCheckBox* m_useNegatives = nullptr;
    QCheckBox* m_usePrimes = nullptr;
};

class MFactoringGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MFactoringGenerator)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kKind = 159;
    static constexpr int kMaxDraws = 10000;
    // A factor list longer than this is drawn again.
    static constexpr int kLongestList = 55;

    MFactoringGenerator();
    ~MFactoringGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    static int sizeLimit(int index);
    // The factors of |n| with one number c that does not divide it put in its place ("1, 2, 3,
    // 4, 5, 6, 12" for 12 and 5); "0" for |n| <= 1.
    static CString factorListWithIntruder(int n);

    qint32 m_nQuestionType = 0;
    qint32 m_nFactorKind = 0;
    qint32 m_nComplexity = 0;
    qint32 m_nNumberSize = 4;
    qint32 m_bUseNegatives = 0;
    qint32 m_bIncludePrimes = 0;

private:
    bool randomTarget(MExpression& out, int& key, int& degree);
    CString wrongList(int n) const;
    bool wrongFactorization(MExpression& work, int& n, MExpression& out);
    void normalise();

    MExpression m_x;
    MExpression m_y;
    MExpression m_z;
};
