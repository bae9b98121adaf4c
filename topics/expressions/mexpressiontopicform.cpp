/*
 * Builds the widget frame shared by the expression topics' dialogs and turns a question into a
 * refused one. buildCommonForm() lays out a left column of controls and a preview on the right,
 * and hands back an empty column for the topic's own groups. Widgets carry object names, so those
 * names act as the link to code that looks controls up. radioGroupBox() serves both the common
 * question type and the groups of a topic.
 */
#include "mexpressiontopicform.h"

#include "expression/mexpression.h"
#include "framework/mexpquestion.h"
#include "notation/mmathlist.h"
#include "notation/mmathobject.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace expressiontopics {

namespace {

QPushButton* button(QDialog* dialog, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text), dialog);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

QBoxLayout* buildCommonForm(QDialog* dialog, int previewMinimumWidth)
{
    // Constructing the layout with the dialog installs it as the dialog's top layout, so the
    // dialog must not already have one.
    auto* outer = new QHBoxLayout(dialog);
    auto* column = new QVBoxLayout;
    outer->addLayout(column);

    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(new QLabel(QStringLiteral("Number of questions:"), dialog));
    auto* quantity = new QLineEdit(dialog);
    quantity->setObjectName(QStringLiteral("quantity"));
    quantityRow->addWidget(quantity);
    quantityRow->addStretch();
    column->addLayout(quantityRow);

    auto* presets = new QGroupBox(QStringLiteral("Preset Choices"), dialog);
    presets->setObjectName(QStringLiteral("presetsGroup"));
    auto* presetRow = new QHBoxLayout(presets);
    presetRow->addWidget(button(dialog, "easy", "&Easy"));
    presetRow->addWidget(button(dialog, "medium", "&Medium"));
    presetRow->addWidget(button(dialog, "hard", "&Hard"));
    column->addWidget(presets);

    static const char* const typeNames[] = {"freeResponse", "multipleChoice"};
    static const char* const typeTexts[] = {"&Free response", "Multiple &choice"};
    QRadioButton* first = nullptr;
    column->addWidget(radioGroupBox(
        dialog, "Question Type", "typeGroup", "questionTypeGroup", typeNames, typeTexts, 2, &first));
    // The pointer is set because the group has two buttons. Free response is therefore the initial
    // choice.
    first->setChecked(true);

    // Added while still empty, which reserves its place: groups the caller adds later appear
    // between the question type and the directions.
    auto* topicColumn = new QVBoxLayout;
    column->addLayout(topicColumn);

    auto* directionsRow = new QHBoxLayout;
    directionsRow->addWidget(new QLabel(QStringLiteral("Directions:"), dialog));
    auto* directions = new QLineEdit(dialog);
    directions->setObjectName(QStringLiteral("directions"));
    directionsRow->addWidget(directions);
    column->addLayout(directionsRow);
    // The stretch takes up spare height, keeping the buttons at the bottom.
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(dialog, "ok", "OK"));
    // Qt shows a doubled ampersand as one; a single one would mark a shortcut key.
    buttons->addWidget(button(dialog, "addContinue", "Add && Continue"));
    buttons->addWidget(button(dialog, "cancel", "Cancel"));
    column->addLayout(buttons);

    auto* previewColumn = new QVBoxLayout;
    auto* more = new QLabel(QStringLiteral("<a href=\"more\">More samples</a>"), dialog);
    more->setObjectName(QStringLiteral("moreExamples"));
    previewColumn->addWidget(more);
    auto* preview = new QScrollArea(dialog);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setMinimumWidth(previewMinimumWidth);
    // The stretch factor gives the preview the height left below the link, and the one on the
    // outer layout gives its column the spare width.
    previewColumn->addWidget(preview, 1);
    outer->addLayout(previewColumn, 1);
    return topicColumn;
}

// Both arrays need at least count entries. A null first is allowed when the caller does not need
// the first button, and with a count of 0 the pointer is left untouched.
QGroupBox* radioGroupBox(QDialog* dialog, const char* title, const char* objectName, const char* groupName,
    const char* const* names, const char* const* texts, int count, QRadioButton** first)
{
    auto* box = new QGroupBox(QString::fromUtf8(title), dialog);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(box);
    // The group belongs to the dialog rather than to the box, and it is exclusive by default, so
    // checking one button clears the others.
    auto* group = new QButtonGroup(dialog);
    group->setObjectName(QString::fromLatin1(groupName));
    for (int i = 0; i < count; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
        radio->setObjectName(QString::fromLatin1(names[i]));
        group->addButton(radio);
        layout->addWidget(radio);
        if (i == 0 && first)
            *first = radio;
    }
    return box;
}

MExpQuestion* refused(MExpQuestion* q)
{
    // Choices go first so that none set by an abandoned attempt remains beside the NaN problem.
    // The same pointer is returned, which lets a generator return the result directly.
    q->resetChoices();
    q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
    return q;
}

CString intText(int n)
{
    CString text;
    text.format("%i", n);
    return text;
}

} // namespace expressiontopics
