#pragma once
// The parts of the number topics' option forms that every form repeats: the quantity, presets and
// question-type row on top, the directions, samples, preview and buttons below, a size slider with
// its range label, and runs of radio buttons that make one exchanged index.
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QDialog;
class QLabel;
class QRadioButton;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace numberform {

// The top row on a new vertical layout of the dialog; freeResponse is the first button of the
// question-type group.
QVBoxLayout* beginForm(QDialog* dialog, const char* title, QRadioButton*& freeResponse);
// Directions, the samples link, the preview and the OK / Add && Continue / Cancel row.
void endForm(QDialog* dialog, QVBoxLayout* outer);

struct SizeRow
{
    QSlider* slider = nullptr;
    QLabel* rangeLabel = nullptr;
};
// groupBox_Options with "Size of numbers:" (labelName), rangeLabel (initial text) and numRange.
SizeRow addSizeRow(
    QWidget* parent, QBoxLayout* layout, const char* labelName, const char* rangeText, int maximum);

// Radio buttons of one group (a QButtonGroup, index = order given) added to layout; the first is
// checked. Returns the first.
QRadioButton* addRadioRun(QWidget* parent, QBoxLayout* layout,
    std::initializer_list<std::pair<const char*, const char*>> namesAndTexts);

} // namespace numberform
