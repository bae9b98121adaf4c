/*
 * Builds the widgets that topic dialogs have in common and moves values between controls and a
 * settings structure. buildForm makes the frame and returns an empty column, which a topic can
 * fill with the radio and size helpers. exchangeBoundFields later finds each control by its object
 * name, so a name given here or by a topic must match the one in its field table.
 */
#include "mtopicform.h"

#include "framework/dialogs/mmfcdialog.h"
#include "framework/topic/mtopicsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace topicform {

namespace {

QString translated(const char* text)
{
    // The texts are looked up in QDialog's translation context, whichever topic passes them; one
    // without a translation comes back unchanged.
    return QDialog::tr(text);
}

QPushButton* addButton(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* b = new QPushButton(translated(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit
    // could then press a preset such as Easy.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

Form buildForm(QDialog* dialog, const char* title, int previewWidth)
{
    dialog->setWindowTitle(translated(title));
    auto* outer = new QHBoxLayout(dialog);
    auto* column = new QVBoxLayout;
    outer->addLayout(column);

    auto* top = new QHBoxLayout;
    auto* quantityLabel = new QLabel(translated("Number of questions:"), dialog);
    auto* quantity = new QLineEdit(dialog);
    quantity->setObjectName(QStringLiteral("quantity"));
    quantityLabel->setBuddy(quantity);
    top->addWidget(quantityLabel);
    top->addWidget(quantity);
    top->addStretch(1);
    column->addLayout(top);

    auto* presetsAndType = new QHBoxLayout;
    auto* presets = new QGroupBox(translated("Preset Choices"), dialog);
    presets->setObjectName(QStringLiteral("presetsGroup"));
    auto* presetRow = new QHBoxLayout(presets);
    addButton(presets, presetRow, "easy", "&Easy");
    addButton(presets, presetRow, "medium", "&Medium");
    addButton(presets, presetRow, "hard", "&Hard");
    presetsAndType->addWidget(presets);
    Form form;
    // The free response button comes first, so it starts out checked and is the one handed back in
    // form.freeResponse.
    presetsAndType->addWidget(radioGroupBox(dialog, "Question Type", "typeGroup",
        {{"freeResponse", "&Free response"}, {"multipleChoice", "Multiple &choice"}}, &form.freeResponse,
        "questionTypeGroup"));
    column->addLayout(presetsAndType);

    // Placed in the layout while still empty, so that rows a topic adds later appear between the
    // question type and the directions.
    form.column = new QVBoxLayout;
    column->addLayout(form.column);

    auto* directionsRow = new QHBoxLayout;
    directionsRow->addWidget(new QLabel(translated("Directions:"), dialog));
    auto* directions = new QLineEdit(dialog);
    directions->setObjectName(QStringLiteral("directions"));
    directionsRow->addWidget(directions);
    column->addLayout(directionsRow);
    column->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(dialog, buttons, "ok", "OK");
    addButton(dialog, buttons, "addContinue", "Add && Continue");
    addButton(dialog, buttons, "cancel", "Cancel");
    column->addLayout(buttons);

    auto* previewColumn = new QVBoxLayout;
    // The text is an anchor, so a click makes the label emit linkActivated with "more" rather than
    // act as a button.
    auto* more
        = new QLabel(QStringLiteral("<a href=\"more\">%1</a>").arg(translated("More samples")), dialog);
    more->setObjectName(QStringLiteral("moreExamples"));
    previewColumn->addWidget(more);
    auto* preview = new QScrollArea(dialog);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setMinimumSize(previewWidth, 260);
    previewColumn->addWidget(preview, 1);
    // Only this column has a stretch factor, so extra width goes to the samples and the controls
    // keep their size.
    outer->addLayout(previewColumn, 1);
    return form;
}

// Makes one exclusive run of radio buttons and returns its first, or null for an empty list. The
// button group keeps the run separate from other runs under the same parent, where Qt would
// otherwise treat all the radio buttons as one set. A null groupName leaves the group unnamed.
QRadioButton* addRadioRun(
    QWidget* parent, QBoxLayout* layout, NamesAndTexts namesAndTexts, const char* groupName)
{
    auto* group = new QButtonGroup(parent);
    if (groupName)
        group->setObjectName(QString::fromLatin1(groupName));
    QRadioButton* first = nullptr;
    for (const auto& [name, text] : namesAndTexts) {
        auto* button = new QRadioButton(translated(text), parent);
        button->setObjectName(QString::fromLatin1(name));
        group->addButton(button);
        layout->addWidget(button);
        if (!first) {
            first = button;
            button->setChecked(true);
        }
    }
    return first;
}

QGroupBox* radioGroupBox(QWidget* parent, const char* title, const char* objectName,
    NamesAndTexts namesAndTexts, QRadioButton** first, const char* groupName)
{
    auto* box = new QGroupBox(translated(title), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(box);
    // The box is the parent of both the buttons and their group, so they are deleted with it.
    QRadioButton* run = addRadioRun(box, layout, namesAndTexts, groupName);
    if (first)
        *first = run;
    return box;
}

// The range text is shown as given, in UTF-8 and untranslated, unlike the other labels. The slider
// includes both ends, so a maximum of 3 gives four positions. The object names are fixed, so a
// second row in the same dialog could not be told apart by name.
SizeRow addSizeRow(
    QWidget* parent, QBoxLayout* layout, const char* labelName, const char* rangeText, int maximum)
{
    SizeRow out;
    out.box = new QGroupBox(translated("Options"), parent);
    out.box->setObjectName(QStringLiteral("groupBox_Options"));
    auto* row = new QHBoxLayout(out.box);
    auto* sizeLabel = new QLabel(translated("Size of numbers:"), out.box);
    sizeLabel->setObjectName(QString::fromLatin1(labelName));
    out.rangeLabel = new QLabel(QString::fromUtf8(rangeText), out.box);
    out.rangeLabel->setObjectName(QStringLiteral("rangeLabel"));
    out.slider = new QSlider(Qt::Horizontal, out.box);
    out.slider->setObjectName(QStringLiteral("numRange"));
    out.slider->setRange(0, maximum);
    row->addWidget(sizeLabel);
    row->addWidget(out.rangeLabel);
    row->addWidget(out.slider, 1);
    layout->addWidget(out.box);
    return out;
}

// Copies each bound integer field to its control, or back when fromControls is true. The settings
// pointer must be the start of the structure that the table's offsets were taken from.
void exchangeBoundFields(
    QWidget* dialog, const topickit::FieldTable& table, char* settings, bool fromControls)
{
    for (const topickit::Field& f : table.fields()) {
        // A field without a control name is left alone in both directions.
        if (!f.control)
            continue;
        QObject* control = dialog->findChild<QObject*>(QLatin1String(f.control));
        // A misnamed control would leave its setting unedited without a word.
        Q_ASSERT_X(control, "exchangeBoundFields", f.control);
        Q_ASSERT_X(f.isInteger() && f.member.count == 1, "exchangeBoundFields", f.member.name);
        // Q_ASSERT_X does nothing in a release build, so there a missing control or a field that
        // is not an integer is passed over and its setting stays as it was.
        if (!control || !f.isInteger())
            continue;
        // A reference into the structure itself, so reading a control below writes straight to the
        // setting.
        int& value = topickit::at(*settings, f.member.offset);
        if (auto* slider = qobject_cast<QSlider*>(control)) {
            exchangeSliderInt(fromControls, slider, value);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            exchangeComboIndex(fromControls, combo, value);
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            if (fromControls)
                value = spin->value();
            else
                setSpinValueSilently(spin, value);
        } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            // Radio buttons are tested before QAbstractButton because they derive from it, and
            // would otherwise be exchanged as check boxes.
            exchangeRadioGroupIndex(fromControls, radio, value);
        } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
            exchangeCheckBoxInt(fromControls, box, value);
        } else {
            Q_ASSERT_X(false, "exchangeBoundFields", f.control);
        }
    }
}

} // namespace topicform
