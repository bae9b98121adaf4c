#pragma once
// The settings and options dialog of the verbal-expressions topic.
#include "framework/dialogs/mtopicoptions.h"

#include <vector>

class QCheckBox;

struct MVerbalExpressionSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    // Files keep the combinations the rules below exclude; each question applies them.
    static constexpr bool kRulesOnlyInDialog = true;
    static const topickit::FieldTable& fields();
    static constexpr int kPhraseKindCount = 18;
    enum Complexity : qint32 { VerbalToAlgebra = 0, AlgebraToVerbal = 1, EvaluateNumbers = 2 };
    enum VariableStyle : qint32 { Letter = 0, Words = 1, Both = 2, NoVariables = 3 };

    qint32 m_nQuestionType = 0;
    qint32 m_bUseSum = 1;
    qint32 m_bUseMoreThan = 1;
    qint32 m_bUseIncreasedBy = 1;
    qint32 m_bUsePlus = 0;
    qint32 m_bUseQuotient = 1;
    qint32 m_bUseDividedBy = 0;
    qint32 m_bUseHalf = 0;
    qint32 m_bUseDifference = 1;
    qint32 m_bUseLessThan = 1;
    qint32 m_bUseDecreasedBy = 1;
    qint32 m_bUseMinus = 0;
    qint32 m_bUseProduct = 1;
    qint32 m_bUseTimes = 0;
    qint32 m_bUseTwice = 0;
    qint32 m_bUseSquared = 1;
    qint32 m_bUseCubed = 1;
    qint32 m_bUseNthPowerOf = 0;
    qint32 m_bUseToTheNth = 0;
    qint32 m_nComplexity = VerbalToAlgebra;
    qint32 m_bCanBeEquation = 0;
    qint32 m_bCanBeInequality = 0;
    qint32 m_bCanBeExpression = 1;
    qint32 m_nVariableStyle = Letter;

    // The setting of a phrase kind, by the writer's kind number.
    qint32& phraseSetting(int kind);
    qint32 phraseSetting(int kind) const;
    std::vector<int> enabledPhraseKinds() const;
    // The rules of the dialog: numbers alone make no statements, and something is always asked.
    void normaliseRules();
};

class MVerbalExpressionOptions : public MTopicOptions<MVerbalExpressionSettings>
{
public:
    explicit MVerbalExpressionOptions(QWidget* parent = nullptr);

    void optionsChanged() override;

    // The box of a phrase kind, by the writer's kind number.
    QCheckBox* phraseBox(int kind) const { return m_phraseBoxes[kind]; }

private:
    QCheckBox* m_phraseBoxes[kPhraseKindCount] = {};
    QCheckBox* m_equation = nullptr;
    QCheckBox* m_inequality = nullptr;
    QCheckBox* m_expression = nullptr;
    // The phrase box the user cleared last: put back when it was the only one on.
    QCheckBox* m_lastCleared = nullptr;
};
