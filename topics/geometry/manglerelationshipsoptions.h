#pragma once
// The settings and options dialog of the angle relationships topic.
#include "framework/dialogs/mtopicoptions.h"

class QCheckBox;
class QLabel;

struct MAngleRelationshipsSettings : MTopicSettings
{
    static constexpr qint32 kVersion = 1;
    static constexpr int kRelationships = 7;
    static const topickit::FieldTable& fields();

    qint32 m_nQuestionType = 0;
    qint32 m_nNumRange = 2;
    qint32 m_nComplexity = 0;
    // No extra lines in the diagrams.
    qint32 m_bSimple = 0;
    // Complementary, supplementary, vertical, adjacent, alternate interior, corresponding, alternate
    // exterior: the relationships 1 to 7, in this order.
    qint32 m_bUse[kRelationships] = {1, 1, 1, 1, 1, 1, 1};

    enum Complexity : qint32 { Name = 0, Measure = 1, SolveForX = 2 };
    enum Relationship : int {
        Complementary = 1,
        Supplementary,
        Vertical,
        Adjacent,
        AlternateInterior,
        Corresponding,
        AlternateExterior,
    };

    // The largest number of the equations for a size position (13 for any other).
    static int maxNumberFor(int position);
    int maxNumberForSize() const { return maxNumberFor(m_nNumRange); }

    // Some relationship is always on: with none, complementary.
    void normaliseRules();
};

class MAngleRelationshipsOptions : public MTopicOptions<MAngleRelationshipsSettings>
{
public:
    explicit MAngleRelationshipsOptions(QWidget* parent = nullptr);

    void exchangeData(const bool& fromControls) override;
    void optionsChanged() override;
    // The range label, and complementary checked again when every relationship is cleared.
    void updateRangeLabel();

private:
    QLabel* m_rangeLabel = nullptr;
    QCheckBox* m_use[kRelationships] = {};
};
