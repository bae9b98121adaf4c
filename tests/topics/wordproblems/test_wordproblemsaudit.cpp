// Whole seeded sets of every word-problem topic at each preset, multiple choice, judged as a
// student reads them: no story printed twice, five different choices, no wrapped line that starts
// with a blank, a heading for the set, English that reads ("one piece", "1 pound", "an 8"), and no
// fraction of a thing that is counted among the choices of a count.
#include "setaudit.h"
#include "topiccontract.h"
#include "wordproblemstest.h"

#include "topics/wordproblems/meqsystemwordproblemsgenerator.h"
#include "topics/wordproblems/monestepwordproblemsgenerator.h"
#include "topics/wordproblems/mproportionwordproblemsgenerator.h"
#include "topics/wordproblems/msimilarfigurewordproblemsgenerator.h"
#include "topics/wordproblems/mtwostepwordproblemsgenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace test_wordproblemsaudit {

namespace {

struct Topic
{
    const char* name;
    std::function<std::unique_ptr<MGenerator>()> make;
    // Stories (by the second number of the duplicate key) whose answer counts things.
    std::function<bool(const MExpQuestion&)> counts;
};

bool keyIn(const MExpQuestion& q, std::initializer_list<int> stories)
{
    for (int s : stories)
        if (q.duplicateKey()[1] == s)
            return true;
    return false;
}

const std::vector<Topic>& topics()
{
    static const std::vector<Topic> list = {
        {"one-step", [] { return std::make_unique<MOneStepWordProblemsGenerator>(); },
            [](const MExpQuestion& q) {
                return keyIn(q, {52, 55, 56});
            }},
        {"two-step", [] { return std::make_unique<MTwoStepWordProblemsGenerator>(); },
            [](const MExpQuestion& q) {
                return keyIn(q, {3, 4, 5, 21, 41, 42, 61, 62, 81, 82});
            }},
        {"systems", [] { return std::make_unique<MEqSystemWordProblemsGenerator>(); },
            [](const MExpQuestion&) { return false; }},
        {"proportion", [] { return std::make_unique<MProportionWordProblemsGenerator>(); },
            [](const MExpQuestion& q) { return keyIn(q, {11}); }},
        {"similar figure", [] { return std::make_unique<MSimilarFigureWordProblemsGenerator>(); },
            [](const MExpQuestion&) { return false; }},
    };
    return list;
}

// Audits every topic at every preset over two seeds and returns the counts of each topic.
std::map<std::string, setaudit::Counts> audit(int questions)
{
    setaudit::FiveChoices five;
    std::map<std::string, setaudit::Counts> out;
    for (const Topic& topic : topics()) {
        setaudit::Counts& counts = out[topic.name];
        for (int preset = topiccontract::AsMade; preset <= topiccontract::Hard; ++preset) {
            for (unsigned seed : {11u, 12u}) {
                std::unique_ptr<MGenerator> set = topic.make();
                topiccontract::applyPreset(*set, preset);
                set->setAnswerFormat(MQuestion::MultipleChoice);
                seedRandom(seed + 100u * unsigned(preset));
                setaudit::fill(*set, questions, 6 * questions);
                setaudit::auditSet(*set, counts);
                if (set->questionCount() > 0 && set->effectiveDirections().isEmpty())
                    counts.add("no directions", setaudit::text(set->description()));
                for (int i = 0; i < set->questionCount(); ++i) {
                    const auto* q = dynamic_cast<const MExpQuestion*>(set->questionAt(i));
                    const std::string story = wordtest::oneLine(setaudit::flat(q->problemRef()));
                    if (std::regex_search(story, setaudit::englishFault()))
                        counts.add("English that does not read", story);
                    if (!topic.counts(*q))
                        continue;
                    static const std::regex decimal(R"(\d\.\d)");
                    for (int c = 0; c < q->choicesShown(); ++c)
                        if (std::regex_search(setaudit::printedChoice(*q, c), decimal))
                            counts.add("a fraction of a counted thing",
                                story + " / " + setaudit::printedChoice(*q, c));
                }
            }
        }
    }
    return out;
}

} // namespace

TEST(WordProblemsAudit, WholeSetsReadAsAStudentExpects)
{
    const std::map<std::string, setaudit::Counts> counts = audit(250);
    for (const auto& [topic, c] : counts) {
        SCOPED_TRACE(topic);
        EXPECT_TRUE(c.count.empty()) << c.report();
    }
}

} // namespace test_wordproblemsaudit
