#pragma once
// "Systems of Equations Word Problems": stories whose answer is a pair of whole quantities that meet
// two linear equations at once (animals and legs, two kinds of items, vehicles, printing presses, forks
// and spoons).
#include "expression/mexpression.h"
#include "framework/topic/mtopicgenerator.h"
#include "topics/wordproblems/meqsystemwordproblemsoptions.h"

class MMathList;

class MEqSystemWordProblemsGenerator
    : public MTopicGenerator<MEqSystemWordProblemsSettings, MEqSystemWordProblemsOptions>
{
    KELBOR_DECLARE_SERIAL(MEqSystemWordProblemsGenerator)
public:
    static constexpr int kKind = 181;

    MEqSystemWordProblemsGenerator();
    MQuestion* generateQuestion() override;

    // The story drawn (0 when none could be built); keys[0] is the story, keys[1] ... keys[5] its numbers.
    int makeStory(MMathList& problem, MMathList& answer, int keys[6]);
    // Story s built directly, with the reset and person draw of makeStory.
    bool makeStory(int s, MMathList& problem, MMathList& answer, int keys[6]);
    // The width the stories wrap to.
    int storyWidth() const;
    double answerTotal() const { return m_answerTotal; }

private:
    void reset();
    bool buildStory(int s, MMathList& problem, MMathList& answer, int* k);
    // Choices 1 to 4: pairs walked away from the answer, most of them kept on the story's count.
    bool fillWrongPairs(MExpQuestion& q);
    void setStory(MMathList& problem, const CString& story) const;
    CString companyName() const;

    void makeAnimalsStory(MMathList& problem, MMathList& answer, int* k);
    void makePurchaseStory(MMathList& problem, MMathList& answer, int* k);
    void makeSalesStory(MMathList& problem, MMathList& answer, int* k);
    void makeFieldTripStory(MMathList& problem, MMathList& answer, int* k);
    void makePrintingPressStory(MMathList& problem, MMathList& answer, int* k);
    void makeKitchenSuppliesStory(MMathList& problem, MMathList& answer, int* k);

    CString m_personName;
    CString m_pronoun;
    CString m_possessive;
    CString m_answerSuffix1;
    CString m_answerSuffix2;
    double m_answerValue1 = 0;
    double m_answerValue2 = 0;
    double m_answerTotal = 0; // 0: the story states no count
    int m_answerNumberKind = 0;
    int m_roundingScale = 1;
};
