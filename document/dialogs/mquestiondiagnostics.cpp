/*
 * Draws one question four ways, free response and multiple choice with answers hidden and
 * revealed, in a grid of labels. makeQuestionDiagnostics lays out the grid and calls picture for
 * each of the four cells; for an MExpQuestion it also lists what questionSpecialOptions returns
 * below them. showQuestionDiagnostics runs the finished dialog. Nothing is kept between calls.
 */
#include "document/dialogs/mquestiondiagnostics.h"

#include "foundation/objects/mobjectcopy.h"
#include "framework/mexpquestion.h"
#include "framework/mquestion.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace docops {

namespace {

QFrame* line(QWidget* parent, QFrame::Shape shape)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(shape);
    return frame;
}

QLabel* picture(const MQuestion& question, int format, bool revealed, QWidget* parent)
{
    // The question is const, so the format and the revealed flag are set on a clone. The clone is
    // freed on return, when the label already holds its own pixmap.
    std::unique_ptr<CObject> object(cloneObject(&question));
    auto* copy = dynamic_cast<MQuestion*>(object.get());
    auto* label = new QLabel(parent);
    // A null clone, or one that is not an MQuestion, gives an empty label, so the grid still gets
    // a widget for that cell.
    if (!copy)
        return label;
    copy->setAnswerFormat(format);
    copy->setAnswersRevealed(revealed);
    QImage image;
    copy->toImage(image, 100, 20, 20, 20, 20, 18, 10);
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}

} // namespace

QStringList questionSpecialOptions(const MQuestion& question)
{
    QStringList out;
    // For other kinds of question the list stays empty, without even the "No special options used"
    // line, which is added only for an MExpQuestion with nothing set.
    const auto* exp = dynamic_cast<const MExpQuestion*>(&question);
    if (!exp)
        return out;
    if (exp->workShape())
        out.append(QStringLiteral("Work shape"));
    if (exp->answerShape())
        out.append(QStringLiteral("Answer shape"));
    if (exp->alwaysShowWorkShape())
        out.append(QStringLiteral("Always show work shape"));
    if (exp->stillShowAnswerWithWorkShape())
        out.append(QStringLiteral("Still show answer with work shape"));
    if (exp->multipleChoiceShape())
        out.append(QStringLiteral("Multiple choice shape"));
    if (!exp->specialAnswer().isEmpty())
        out.append(QStringLiteral("Special free response answer"));
    if (out.isEmpty())
        out.append(QStringLiteral("No special options used"));
    return out;
}

std::unique_ptr<QDialog> makeQuestionDiagnostics(const MQuestion& question)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(dialog.get());
    QWidget* d = dialog.get();
    grid->addWidget(new QLabel(QStringLiteral("Ans Hidden"), d), 0, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Ans Revealed"), d), 0, 4, Qt::AlignHCenter);
    grid->addWidget(line(d, QFrame::HLine), 1, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Free Response"), d), 2, 0);
    grid->addWidget(picture(question, MQuestion::FreeResponse, false, d), 2, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(picture(question, MQuestion::FreeResponse, true, d), 2, 4, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(line(d, QFrame::HLine), 3, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Multiple Choice"), d), 4, 0);
    grid->addWidget(
        picture(question, MQuestion::MultipleChoice, false, d), 4, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(
        picture(question, MQuestion::MultipleChoice, true, d), 4, 4, Qt::AlignLeft | Qt::AlignTop);
    // Height of the vertical rules in grid rows: 5 covers rows 0 to 4. An expression question adds
    // a horizontal rule in row 5, so rows becomes 6 and the options start below the vertical
    // rules, in row 6.
    int rows = 5;
    if (dynamic_cast<const MExpQuestion*>(&question)) {
        grid->addWidget(line(d, QFrame::HLine), 5, 0, 1, 5);
        rows = 6;
        int row = 6;
        for (const QString& option : questionSpecialOptions(question)) {
            auto* label = new QLabel(option, d);
            // The name carries the grid row, so the first option is "option6" and the second
            // "option7".
            label->setObjectName(QStringLiteral("option%1").arg(row));
            grid->addWidget(label, row++, 0, 1, 5);
        }
    }
    // Added last because their span depends on rows; columns 1 and 3 are kept for them.
    grid->addWidget(line(d, QFrame::VLine), 0, 1, rows, 1);
    grid->addWidget(line(d, QFrame::VLine), 0, 3, rows, 1);
    return dialog;
}

void showQuestionDiagnostics(const MQuestion& question)
{
    // The temporary pointer lives to the end of this statement, so the dialog is destroyed once
    // exec returns.
    makeQuestionDiagnostics(question)->exec();
}

} // namespace docops
