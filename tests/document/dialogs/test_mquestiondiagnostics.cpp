// The developer view of one question: its four pictures are drawn from copies, and the special
// content options it lists follow the question's own.
#include "document/dialogs/mquestiondiagnostics.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace test_mquestiondiagnostics {

TEST(QuestionDiagnosticsTest, FourFormsFromCopiesAndTheOptionsInUse)
{
    MExpQuestion question;
    MMathList problem;
    problem.setBracketText(CString("Solve x + 1 = 3."), 4000, nullptr);
    question.setProblem(problem);
    question.setAnswerFormat(MQuestion::FreeResponse);
    question.setAnswersRevealed(false);
    // With no option in use the list holds this placeholder and is not empty.
    EXPECT_EQ(docops::questionSpecialOptions(question), QStringList({"No special options used"}));
    {
        // The inner block destroys the dialog before the question is checked and changed further.
        const std::unique_ptr<QDialog> dialog = docops::makeQuestionDiagnostics(question);
        int pictures = 0;
        // Labels that show text return a null pixmap, so just the pictures are counted.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                ++pictures;
        EXPECT_EQ(pictures, 4);
        ASSERT_NE(dialog->findChild<QLabel*>(QStringLiteral("option6")), nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("option6"))->text(),
            QStringLiteral("No special options used"));
    }
    // Both values were set before the dialog was built, so a picture that altered the question
    // itself instead of a copy would show here.
    EXPECT_EQ(question.answerFormat(), int(MQuestion::FreeResponse));
    EXPECT_FALSE(question.answersRevealed());

    MMathList answer;
    answer.setBracketText(CString("x = 2"), 4000, nullptr);
    question.setSpecialAnswer(answer);
    EXPECT_EQ(docops::questionSpecialOptions(question), QStringList({"Special free response answer"}));
    question.setAlwaysShowWorkShape(1);
    question.setStillShowAnswerWithWorkShape(1);
    // The list has its own fixed order: the special answer was set first but comes last. The
    // placeholder is gone as soon as one option applies.
    EXPECT_EQ(docops::questionSpecialOptions(question),
        QStringList(
            {"Always show work shape", "Still show answer with work shape", "Special free response answer"}));
}

} // namespace test_mquestiondiagnostics
