/*
 * Builds the common parts of an options dialog from plain Qt widgets. beginForm() creates the
 * outer layout and its top row, the caller adds its own groups to that layout, and endForm()
 * closes it with directions, samples, preview and buttons. Most widgets are not returned, so their
 * object names are the way to find them later; renaming one breaks such lookups. Widgets get a Qt
 * parent, which owns and deletes them.
 */
#include "mnumberform.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace numberform {

namespace {

QString translated(const char* text)
{
    // Texts are looked up in the QDialog translation context, whichever topic passes them in.
    return QDialog::tr(text);
}

} // namespace

QVBoxLayout* beginForm(QDialog* dialog, const char* title, QRadioButton*& freeResponse)
{
    dialog->setWindowTitle(translated(title));
    // Installs itself as the dialog's layout, so the dialog must not have one yet.
    auto* outer = new QVBoxLayout(dialog);
    auto* top = new QHBoxLayout;
    auto* quantityLabel = new QLabel(translated("Number of questions:"), dialog);
    auto* quantity = new QLineEdit(dialog);
    quantity->setObjectName("quantity");
    quantityLabel->setBuddy(quantity);
    top->addWidget(quantityLabel);
    top->addWidget(quantity);
    top->addStretch(1);
    auto* presets = new QGroupBox(translated("Preset Choices"), dialog);
    presets->setObjectName("presetsGroup");
    auto* presetRow = new QHBoxLayout(presets);
    const std::pair<const char*, const char*> presetButtons[]
        = {{"easy", "&Easy"}, {"medium", "&Medium"}, {"hard", "&Hard"}};
    for (const auto& [name, text] : presetButtons) {
        auto* button = new QPushButton(translated(text), presets);
        button->setObjectName(name);
        // Push buttons in a dialog are auto-default, so without this Enter in the quantity field
        // could press a preset and replace the user's settings.
        button->setAutoDefault(false);
        presetRow->addWidget(button);
    }
    top->addWidget(presets);
    auto* typeBox = new QGroupBox(translated("Question Type"), dialog);
    typeBox->setObjectName("typeGroup");
    auto* typeColumn = new QVBoxLayout(typeBox);
    freeResponse = addRadioRun(
        typeBox, typeColumn, {{"freeResponse", "&Free response"}, {"multipleChoice", "Multiple &choice"}});
    // addRadioRun() returns only the first button, so the group is reached through it to be given
    // its name.
    if (auto* group = freeResponse->group())
        group->setObjectName("questionTypeGroup");
    top->addWidget(typeBox);
    outer->addLayout(top);
    return outer;
}

void endForm(QDialog* dialog, QVBoxLayout* outer)
{
    auto* directions = new QLineEdit(dialog);
    directions->setObjectName("directions");
    outer->addWidget(directions);
    // The link target is just a word: a click makes the label emit linkActivated with "more", and
    // no page is opened.
    auto* more
        = new QLabel(QStringLiteral("<a href=\"more\">%1</a>").arg(translated("More samples")), dialog);
    more->setObjectName("moreExamples");
    outer->addWidget(more);
    auto* preview = new QScrollArea(dialog);
    preview->setObjectName("preview");
    preview->setMinimumSize(360, 260);
    // The only stretch endForm() gives in the outer layout, so the preview takes up spare height
    // when the dialog grows.
    outer->addWidget(preview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // A doubled ampersand shows as one; a single one would mark a shortcut letter, as it does in
    // the preset names.
    const std::pair<const char*, const char*> endButtons[]
        = {{"ok", "OK"}, {"addContinue", "Add && Continue"}, {"cancel", "Cancel"}};
    for (const auto& [name, text] : endButtons) {
        auto* button = new QPushButton(translated(text), dialog);
        button->setObjectName(name);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
}

SizeRow addSizeRow(
    QWidget* parent, QBoxLayout* layout, const char* labelName, const char* rangeText, int maximum)
{
    auto* options = new QGroupBox(translated("Options"), parent);
    options->setObjectName("groupBox_Options");
    auto* row = new QHBoxLayout(options);
    auto* sizeLabel = new QLabel(translated("Size of numbers:"), options);
    sizeLabel->setObjectName(labelName);
    SizeRow out;
    out.rangeLabel = new QLabel(QString::fromUtf8(rangeText), options);
    out.rangeLabel->setObjectName("rangeLabel");
    out.slider = new QSlider(Qt::Horizontal, options);
    out.slider->setObjectName("numRange");
    // The slider value is a position, not a number size; the caller's maximum must match the range
    // its settings accept.
    out.slider->setRange(0, maximum);
    row->addWidget(sizeLabel);
    row->addWidget(out.rangeLabel);
    row->addWidget(out.slider, 1);
    layout->addWidget(options);
    return out;
}

QRadioButton* addRadioRun(QWidget* parent, QBoxLayout* layout,
    std::initializer_list<std::pair<const char*, const char*>> namesAndTexts)
{
    // The group limits exclusivity to this run. Without it, radio buttons sharing a parent would
    // exclude each other, and two runs in one box could not each keep a choice.
    auto* group = new QButtonGroup(parent);
    QRadioButton* first = nullptr;
    for (const auto& [name, text] : namesAndTexts) {
        auto* button = new QRadioButton(translated(text), parent);
        button->setObjectName(name);
        // No id is given, so Qt assigns negative ones; a button's index is its place in the list,
        // not its id.
        group->addButton(button);
        layout->addWidget(button);
        // Checking the first button means a run starts with a valid choice. An empty list returns
        // null.
        if (!first) {
            first = button;
            button->setChecked(true);
        }
    }
    return first;
}

} // namespace numberform
