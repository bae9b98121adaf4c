// The verbal-expressions topic: the phrase table, other operations, relations, variables, the
// question rules by complexity, its stored record and the refusals that keep workers from hanging.
#include "expressiontopicstest.h"

#include "archivesupport.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/mexception.h"
#include "framework/mpreferences.h"
#include "notation/mlineartext.h"
#include "notation/mmathobject.h"
#include "topics/expressions/mverbalexpressiongenerator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace test_mverbalexpressiongenerator {

namespace {

using Gen = MVerbalExpressionGenerator;
using expressiontest::text;

// An operand carries its words, its expression and its value; for 5 these are "5", the expression
// 5, and 5.
Gen::Operand number(int n)
{
    return {CString(std::to_string(n).c_str()), MExpression(n), n};
}

// The value 0 marks a variable. The keys read further down use the same mark.
Gen::Operand letter(const char* name)
{
    return {CString(name), MExpression(name), 0};
}

// Used in failure messages only; the comparisons are made on the expressions themselves.
std::string linear(const MExpression& e)
{
    return text(toLinearText(e));
}

// Only the given phrase kinds on.
void onlyKinds(Gen& g, std::initializer_list<int> kinds)
{
    // All the phrases are cleared first, so the ones that are on by default do not stay on. An
    // empty list leaves no phrase at all.
    for (int k = 0; k < Gen::kPhraseKindCount; ++k)
        g.phraseSetting(k) = 0;
    for (int k : kinds)
        g.phraseSetting(k) = 1;
}

} // namespace

TEST(VerbalPhrases, EveryKindWritesItsWordsAndExpression)
{
    struct Row
    {
        int kind;
        const char* words;
        const char* expression; // the same expression written in linear text
    };
    // X is n and Y is 5 throughout. The words of kinds 1 and 9 name Y first, but the expression
    // keeps X in front: "5 less than n" is n-5, not 5-n. Kinds 18 and -1 lie just outside the
    // table and give the error words with X alone.
    const Row rows[] = {
        {0, "n increased by 5", "n+5"},
        {1, "5 more than n", "n+5"},
        {2, "n plus 5", "n+5"},
        {3, "the sum of n and 5", "n+5"},
        {4, "the product of n and 5", "n*5"},
        {5, "n times 5", "n*5"},
        {6, "twice n", "2*n"},
        {7, "n decreased by 5", "n-5"},
        {8, "the difference of n and 5", "n-5"},
        {9, "5 less than n", "n-5"},
        {10, "n minus 5", "n-5"},
        {11, "the quotient of n and 5", "n/5"},
        {12, "n divided by 5", "n/5"},
        {13, "half of n", "n/2"},
        {14, "n squared", "n^2"},
        {15, "n cubed", "n^3"},
        {16, "the 5 power of n", "n^5"},
        {17, "n to the 5", "n^5"},
        {18, "UNDEFINED PHRASE (ERROR 59)", "n"},
        {-1, "UNDEFINED PHRASE (ERROR 59)", "n"},
    };
    for (const Row& r : rows) {
        CString words;
        MExpression e;
        Gen::writePhrase(words, e, r.kind, letter("n"), number(5));
        EXPECT_EQ(text(words), r.words) << r.kind;
        // The expected expression is read from linear text, so the comparison covers its structure
        // and not only how it prints.
        MExpression want(r.expression);
        EXPECT_EQ(MMathObject(e), MMathObject(want)) << r.kind << ": " << linear(e);
    }
}

TEST(VerbalPhrases, TwiceHalfSquaredAndCubedIgnoreY)
{
    // Y is a number in one call and a letter in the other. Any trace of it in the words or the
    // expression would make the two results differ.
    for (int kind : {6, 13, 14, 15}) {
        CString a, b;
        MExpression ea, eb;
        Gen::writePhrase(a, ea, kind, number(7), number(9));
        Gen::writePhrase(b, eb, kind, number(7), letter("q"));
        EXPECT_EQ(text(a), text(b)) << kind;
        EXPECT_EQ(MMathObject(ea), MMathObject(eb)) << kind;
    }
}

TEST(VerbalPhrases, Ordinals)
{
    // The last digit decides between st, nd and rd, except that numbers ending in 11, 12 or 13
    // take th: 21 is 21st, but 11 is 11th and 111 is 111th.
    const std::map<int, std::string> want {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {10, "10th"},
        {11, "11th"}, {12, "12th"}, {13, "13th"}, {15, "15th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
        {111, "111th"}, {112, "112th"}};
    for (const auto& [n, ordinal] : want)
        EXPECT_EQ(text(Gen::ordinalText(n)), ordinal);
}

TEST(VerbalPhrases, AnotherOperationIsNeverOfTheSameGroup)
{
    // The groups follow the phrase table: 0 to 3 add, 4 to 6 multiply, 7 to 10 subtract, 11 to 13
    // divide, and the rest are powers.
    auto group = [](int k) { return k <= 3 ? 0 : k <= 6 ? 1 : k <= 10 ? 2 : k <= 13 ? 3 : 4; };
    seedRandom(3);
    for (int kind = 0; kind < 18; ++kind)
        for (int i = 0; i < 200; ++i) {
            const int other = Gen::otherOperationKind(kind);
            // The range is checked first because group puts every number above 13 with the powers,
            // so a kind of 25 would otherwise pass for one.
            ASSERT_GE(other, 0);
            ASSERT_LE(other, 17);
            EXPECT_NE(group(other), group(kind)) << kind << " gave " << other;
        }
}

TEST(VerbalPhrases, RelationFollowsTheAllowedForms)
{
    struct Row
    {
        int equation, inequality, expression, complexity;
        std::set<int> allowed;
    };
    // Relation 1 is the equation, 2 to 5 are the inequalities and 6 is the bare expression. With
    // no form allowed the result falls back to 6, and complexity 2 gives 6 even when every form is
    // allowed.
    const Row rows[] = {
        {0, 0, 1, 0, {6}},
        {0, 0, 0, 0, {6}},
        {1, 0, 0, 0, {1}},
        {0, 1, 0, 1, {2, 3, 4, 5}},
        {1, 1, 1, 2, {6}},
        {1, 1, 1, 0, {1, 2, 3, 4, 5, 6}},
    };
    seedRandom(4);
    for (const Row& r : rows) {
        Gen g;
        g.m_bCanBeEquation = r.equation;
        g.m_bCanBeInequality = r.inequality;
        g.m_bCanBeExpression = r.expression;
        g.m_nComplexity = r.complexity;
        std::set<int> seen;
        // 300 draws are enough for every allowed relation to turn up, which the comparison of
        // whole sets below needs.
        for (int i = 0; i < 300; ++i) {
            CString word;
            int percent = 0;
            const int relation = g.pickRelation(word, percent);
            seen.insert(relation);
            // A bare expression has no relation word and reports 40; every statement has a word
            // and reports 100.
            EXPECT_EQ(percent, relation == 6 ? 40 : 100);
            EXPECT_EQ(word.isEmpty(), relation == 6);
        }
        EXPECT_EQ(seen, r.allowed) << r.equation << r.inequality << r.expression << r.complexity;
    }
}

TEST(VerbalPhrases, CompletingAStatement)
{
    seedRandom(5);
    CString phrase("the sum of n and 5");
    MMathObject out;
    int value = -1;
    // With relation 3 the value passed in is replaced by a drawn one from 5 to 50, which is also
    // added to the words after the relation.
    Gen::completeStatement(phrase, "is greater than", MExpression("n+5"), out, 3, value);
    EXPECT_GE(value, 5);
    EXPECT_LE(value, 50);
    EXPECT_EQ(text(phrase), "the sum of n and 5 is greater than " + std::to_string(value));

    CString bare("twice x");
    // Starts at 17 to show that relation 6 resets the value to 0. The phrase stays as it was, and
    // the result is the expression alone.
    value = 17;
    Gen::completeStatement(bare, "", MExpression("2*x"), out, 6, value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(text(bare), "twice x");
    EXPECT_EQ(out, MMathObject(MExpression("2*x")));
}

TEST(VerbalPhrases, LettersComeFromTheWeightedPool)
{
    Gen g;
    g.m_nVariableStyle = Gen::Letter;
    seedRandom(6);
    std::map<std::string, int> counts;
    // The weights add up to 29, so 29000 draws should give about 9000 for n and 5000 for x; the
    // tolerances leave room for chance.
    const int draws = 29000;
    for (int i = 0; i < draws; ++i) {
        // A new operand for each draw, because makeVariable overwrites the one it is given: its
        // value must go from 4 to 0.
        Gen::Operand o = number(4);
        g.makeVariable(o, false);
        EXPECT_EQ(o.value, 0);
        ++counts[text(o.text)];
    }
    EXPECT_NEAR(counts["n"], draws * 9 / 29, 400);
    EXPECT_NEAR(counts["x"], draws * 5 / 29, 300);
    EXPECT_EQ(counts.count("a number"), 0u);

    g.m_nVariableStyle = Gen::Words;
    Gen::Operand words = number(4);
    g.makeVariable(words, false);
    EXPECT_EQ(text(words.text), "a number");
    EXPECT_EQ(MMathObject(words.expression), MMathObject(MExpression("n")));
    // With true as the second argument a single letter is used even when the style asks for words.
    Gen::Operand forced = number(4);
    g.makeVariable(forced, true);
    EXPECT_EQ(forced.text.length(), 1);
}

TEST(VerbalQuestions, EvaluatingUsesNumbersOnly)
{
    Gen g;
    g.m_nComplexity = Gen::EvaluateNumbers;
    g.m_bCanBeEquation = 1; // normalised away by the rules of the form
    g.m_bUseNthPowerOf = 1;
    g.m_bUseToTheNth = 1;
    seedRandom(7);
    for (int i = 0; i < 300; ++i) {
        auto q = expressiontest::generated(g);
        ASSERT_FALSE(q->hasInvalidContent());
        // The key's slots as these tests read them: 1 is the phrase kind, 2 the complexity, 3 and
        // 4 the values of X and Y with 0 for a variable, and 5 the relation, where 6 means a bare
        // expression.
        EXPECT_EQ(q->duplicateKey()[5], 6);
        const std::string problem = text(q->problemText());
        // A variable in a phrase would stand alone between spaces; the spaces in the search keep
        // letters inside words from matching.
        for (char c : std::string("xyzkmpqrtuvw"))
            EXPECT_EQ(problem.find(std::string(" ") + c + " "), std::string::npos) << problem;
        double value = 0;
        // The right choice has to come out as a number, which is then checked against the limits
        // of its phrase kind.
        ASSERT_TRUE(q->choiceRef(q->correctIndex()).itemAt(0)->expression().evaluate(value));
        const int kind = q->duplicateKey()[1];
        if (kind >= 7 && kind <= 13)
            EXPECT_GT(value, 0) << problem; // Y < X, and X a multiple of Y
        if (kind == 16 || kind == 17)
            EXPECT_LE(value, 100) << problem;
    }
}

TEST(VerbalQuestions, OnlyEquationsAlwaysHaveTheirVariable)
{
    // Both forms that can make a statement are tried; complexity 2 is left out because it gives
    // bare expressions only.
    for (int complexity : {0, 1}) {
        Gen g;
        g.m_nComplexity = complexity;
        g.m_bCanBeEquation = 1;
        g.m_bCanBeInequality = 0;
        g.m_bCanBeExpression = 0;
        g.m_nVariableStyle = Gen::Both;
        g.m_bUseNthPowerOf = 1;
        g.m_bUseToTheNth = 1;
        seedRandom(8 + unsigned(complexity));
        for (int i = 0; i < 300; ++i) {
            auto q = expressiontest::generated(g);
            const auto& key = q->duplicateKey();
            EXPECT_EQ(key[5], 1);
            if (complexity == 1) {
                // The key names the expression shown; the equation itself must hold a letter.
                const std::string problem = text(q->problemText());
                EXPECT_NE(problem.find_first_of("abcdkmnpqrtuvwxyz"), std::string::npos) << problem;
                // Slots 3 and 4 describe the expression here and not which operand of the equation
                // is the variable, so the checks below do not apply.
                continue;
            }
            const int kind = key[1];
            // Below 16 the variable is always X. Kinds 16 and 17 have a base and an exponent, and
            // either may be the letter.
            if (kind < 16)
                EXPECT_EQ(key[3], 0) << "X is the variable";
            else
                EXPECT_TRUE(key[3] == 0 || key[4] == 0) << "the base or the exponent is the variable";
        }
    }
}

TEST(VerbalQuestions, LessThanUsesALetterAndMoreThanWritesN)
{
    Gen g;
    g.m_nVariableStyle = Gen::Words;
    g.m_bCanBeEquation = 1;
    g.m_bCanBeExpression = 0;
    // These two phrases say Y before X, as in "5 more than n" and "5 less than n".
    onlyKinds(g, {1, 9});
    seedRandom(9);
    for (int i = 0; i < 200; ++i) {
        auto q = expressiontest::generated(g);
        const std::string problem = text(q->problemText());
        // The style asks for words, yet "less than" must not contain "a number". In "more than", a
        // variable Y has to open the sentence as the letter n.
        if (q->duplicateKey()[1] == 9)
            EXPECT_EQ(problem.find("a number"), std::string::npos) << problem;
        else if (q->duplicateKey()[4] == 0)
            EXPECT_EQ(problem.rfind("n more than ", 0), 0u) << problem;
    }
}

TEST(VerbalQuestions, NoVariablesMakesBareNumericExpressions)
{
    Gen g;
    g.m_nVariableStyle = Gen::NoVariables;
    g.m_bCanBeEquation = 1;
    g.m_bCanBeInequality = 1;
    g.m_bCanBeExpression = 0;
    g.m_bUseNthPowerOf = 1;
    // A file keeps the statements; each question follows the rules of the form, which allow no
    // statement without variables.
    Gen loaded;
    testsupport::loadRecord(loaded, testsupport::storeRecord(g));
    EXPECT_EQ(loaded.m_bCanBeEquation, 1);
    EXPECT_EQ(loaded.m_bCanBeInequality, 1);
    EXPECT_EQ(loaded.m_bCanBeExpression, 0);
    seedRandom(10);
    for (int i = 0; i < 200; ++i) {
        // Goes through generateOne, which applies the rules of the form to the question. The
        // relation must then be 6, and X must be a number, so its slot is not 0.
        std::unique_ptr<MQuestion> q(loaded.generateOne());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->duplicateKey()[5], 6);
        EXPECT_NE(q->duplicateKey()[3], 0);
    }
    // Still 1 after 200 questions: the rules act on the question being made and do not write back
    // to the stored settings.
    EXPECT_EQ(loaded.m_bCanBeEquation, 1);
}

TEST(VerbalQuestions, TextsFollowTheComplexity)
{
    struct Row
    {
        int complexity;
        const char* instruction;
        const char* directions;
        const char* description;
    };
    const Row rows[] = {
        {0, "Write as a algebraic expression: ", "Write each as an algebraic expression.",
            "Writing Algebraic Expressions"},
        {1, "Write as a verbal expression: ", "Write each as a verbal expression.",
            "Writing Verbal Expressions"},
        {2, "Evaluate: ", "Evaluate each expression.", "Evaluating Verbal Expressions"},
    };
    for (const Row& r : rows) {
        Gen g;
        g.m_nComplexity = r.complexity;
        auto q = expressiontest::generated(g);
        EXPECT_EQ(text(q->instruction()), r.instruction);
        EXPECT_EQ(text(g.standardDirections()), r.directions);
        EXPECT_EQ(text(g.description()), r.description);
        EXPECT_EQ(q->duplicateKey()[0], 101);
        EXPECT_EQ(q->duplicateKey()[2], r.complexity);
        EXPECT_EQ(q->space(), 750);
    }
}

TEST(VerbalQuestions, NoPhraseKindGivesARefusedQuestion)
{
    Gen g;
    onlyKinds(g, {});
    // Made directly, a question without any phrase is marked invalid and acceptQuestion turns it
    // down. The loaded generator below goes through generateOne instead and gets a valid one.
    auto q = expressiontest::generated(g);
    EXPECT_TRUE(q->hasInvalidContent());
    EXPECT_FALSE(g.acceptQuestion(q.get()));
    // Stored without any phrase, a set comes back as stored and asks with the form's first phrase.
    Gen loaded;
    testsupport::loadRecord(loaded, testsupport::storeRecord(g));
    EXPECT_TRUE(loaded.enabledPhraseKinds().empty());
    seedRandom(11);
    std::unique_ptr<MQuestion> asked(loaded.generateOne());
    ASSERT_NE(asked, nullptr);
    EXPECT_FALSE(asked->hasInvalidContent());
}

TEST(VerbalQuestions, WordsForOneExpressionShareAKey)
{
    // "twice 7" and "the product of 2 and 7" both show 2 * 7 when words are asked for.
    Gen g;
    g.m_nComplexity = Gen::AlgebraToVerbal;
    g.m_nVariableStyle = Gen::NoVariables;
    // The kinds are chosen to overlap: 4 and 6 can both give 2 * 7, while "7 squared" and "the 2
    // power of 7" both stand for 7^2.
    onlyKinds(g, {4, 6, 14, 16});
    std::map<std::string, std::array<qint32, 7>> keyOf;
    seedRandom(13);
    for (int i = 0; i < 3000; ++i) {
        auto q = expressiontest::generated(g);
        const std::string problem = text(q->problemText());
        // emplace keeps the first key stored for a problem. When the same problem comes again,
        // added is false and the new key is compared with that first one.
        auto [it, added] = keyOf.emplace(problem, q->duplicateKey());
        if (!added)
            EXPECT_EQ(it->second, q->duplicateKey()) << problem;
    }
}

TEST(VerbalQuestions, MultipleChoiceHasFiveDistinctChoices)
{
    MPreferences::instance().setNumChoices(5);
    for (int complexity : {0, 1, 2}) {
        Gen g;
        g.m_nQuestionType = 1;
        g.m_nComplexity = complexity;
        seedRandom(11);
        for (int i = 0; i < 100; ++i) {
            auto q = expressiontest::generated(g);
            EXPECT_EQ(q->answerFormat(), MQuestion::MultipleChoice);
            // Each pair is compared once, ten pairs for five choices.
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < a; ++b)
                    EXPECT_FALSE(q->choiceRef(a) == q->choiceRef(b)) << a << " " << b;
        }
    }
}

TEST(VerbalRecord, SeedReproducesAndStoreLoadKeepsEveryByte)
{
    // Builds a whole set from one seed. The seed is set after the settings and just before the
    // questions, so two calls draw the same numbers.
    auto make = [](unsigned seed) {
        auto g = std::make_unique<Gen>();
        g->m_nComplexity = 1;
        g->m_bCanBeInequality = 1;
        g->m_nVariableStyle = Gen::Both;
        seedRandom(seed);
        expressiontest::fillSet(*g, 12);
        return g;
    };
    auto a = make(12);
    auto b = make(12);
    ASSERT_EQ(a->questionCount(), 12);
    const QByteArray bytes = testsupport::storeRecord(*a);
    EXPECT_EQ(bytes, testsupport::storeRecord(*b));
    Gen loaded;
    EXPECT_EQ(testsupport::loadRecord(loaded, bytes), 0);
    // Storing the loaded set again must give the same bytes, so anything lost or changed on
    // loading shows up, in the settings or in the questions.
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(text(static_cast<MExpQuestion*>(loaded.questionAt(i))->problemText()),
            text(static_cast<MExpQuestion*>(a->questionAt(i))->problemText()));
}

TEST(VerbalRecord, SettingsInStoredOrderAndFutureVersion)
{
    Gen g;
    int i = 0;
    // Goes through the field table, so every stored setting gets a 0 or a 1 in turn without being
    // named here, and a setting added to the table is covered as well.
    for (const topickit::Field& f : Gen::fields().fields())
        topickit::at(g.settings(), f.member.offset) = (i++ % 2);
    // These two hold more than a yes or no, so they get their own values after the loop has run.
    g.m_nComplexity = 1;
    g.m_nVariableStyle = 2;
    const QByteArray bytes = testsupport::storeRecord(g);
    Gen loaded;
    testsupport::loadRecord(loaded, bytes);
    EXPECT_EQ(testsupport::storeRecord(loaded), bytes);

    // The version follows the base record; the 24 settings close the record.
    ASSERT_EQ(Gen::fields().storedCount(Gen::kVersion), 24);
    QByteArray future = bytes;
    // 24 settings and the version make 25 integers of four bytes, so the version starts 100 bytes
    // before the end.
    const int versionAt = future.size() - 4 * (24 + 1);
    ASSERT_EQ(future[versionAt], 1); // little-endian
    // The lowest byte comes first, so changing this one byte turns version 1 into 2. The check
    // above makes sure that it really is the version.
    future[versionAt] = 2;
    Gen newer;
    EXPECT_THROW(testsupport::loadRecord(newer, future), MLoadingFutureVersionException);
}

TEST(VerbalRecord, AnswerFormatSetsTheQuestionType)
{
    Gen g;
    // Formats 8 and 10 both mean type 1. Format 9 is tried last, when the type is 1, so the 0 must
    // come from the call and not from the default.
    g.setAnswerFormat(8);
    EXPECT_EQ(g.m_nQuestionType, 1);
    g.setAnswerFormat(10);
    EXPECT_EQ(g.m_nQuestionType, 1);
    g.setAnswerFormat(9);
    EXPECT_EQ(g.m_nQuestionType, 0);
}

} // namespace test_mverbalexpressiongenerator
