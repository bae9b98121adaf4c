#pragma once
// "Least Common Multiple": the LCM of two or three positive integers or monomials.
#include "framework/mgenerator.h"
#include "topics/numbers/mcommonfactors.h"

class MLCMOptions : public MCommonFactorOptions
{
public:
    explicit MLCMOptions(QWidget* parent = nullptr);
    void setEasyOptions() override;
    void setMediumOptions() override;
    void setHardOptions() override;
};

class MLCMGenerator : public MGenerator
{
    KELBOR_DECLARE_SERIAL(MLCMGenerator)
public:
    static constexpr qint32 kVersion = 1;
    static constexpr int kKind = 161;

    MLCMGenerator();
    ~MLCMGenerator() override;
    void Serialize(CArchive& ar) override;
    void setAnswerFormat(int format) override;
    MQuestion* generateQuestion() override;
    void settingsToDialog() override;
    void dialogToSettings() override;
    MQueryOptions* makeOptionsDialog(QWidget* parent) override;

    static int sizeLimit(int index) { return commonfactors::sizeLimit(index); }

    qint32 m_nNumberSize = 2;
    qint32 m_bThree = 0;
    qint32 m_bMonomials = 0;
    qint32 m_nQuestionType = 0;
};
