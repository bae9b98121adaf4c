#pragma once
// The parts every topic's options form repeats: the quantity, presets and question type above the
// topic's own groups; the directions and buttons below them; the "More samples" link and the
// preview beside.  And the pieces topics build their groups of: a size slider with its range label,
// and runs of radio buttons that make one exchanged index.
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QDialog;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

namespace topickit {
class FieldTable;
}

namespace topicform {

struct Form
{
    // Where the topic adds its own groups, in order.
    QBoxLayout* column = nullptr;
    // The first button of the question-type run (free response, then multiple choice).
    QRadioButton* freeResponse = nullptr;
};

// The common controls on dialog, titled title, with the preview at least previewWidth wide.
// initCommonControls() must still run after the topic's groups are added.
Form buildForm(QDialog* dialog, const char* title, int previewWidth = 360);

using NamesAndTexts = std::initializer_list<std::pair<const char*, const char*>>;

// Radio buttons of one QButtonGroup (index = order given) added to layout; the first is checked.
// Returns the first.
QRadioButton* addRadioRun(
    QWidget* parent, QBoxLayout* layout, NamesAndTexts namesAndTexts, const char* groupName = nullptr);
// A group box titled title holding such a run; *first receives the run's first button.
QGroupBox* radioGroupBox(QWidget* parent, const char* title, const char* objectName,
    NamesAndTexts namesAndTexts, QRadioButton** first, const char* groupName = nullptr);

struct SizeRow
{
    QGroupBox* box = nullptr;
    QSlider* slider = nullptr;
    QLabel* rangeLabel = nullptr;
};
// groupBox_Options with "Size of numbers:" (labelName), rangeLabel (initial text) and numRange 0 ..
// maximum, added to layout.
SizeRow addSizeRow(
    QWidget* parent, QBoxLayout* layout, const char* labelName, const char* rangeText, int maximum);

// Moves every field of table that names its control between that control of dialog and the
// settings struct at settings (to the controls when fromControls is false).
void exchangeBoundFields(
    QWidget* dialog, const topickit::FieldTable& table, char* settings, bool fromControls);

} // namespace topicform
