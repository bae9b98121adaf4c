#pragma once
// What the expression topics share: the common controls of an options dialog laid out around the
// topic's own groups, and the refusal that a generator returns once its attempts run out.
#include "foundation/text/cstring.h"

class MExpQuestion;
class QBoxLayout;
class QButtonGroup;
class QDialog;
class QGroupBox;
class QRadioButton;

namespace expressiontopics {

// Draws of one wrong choice before a question gives up; far above what any setting needs.
constexpr int kChoiceAttempts = 400;

// Builds the common controls (quantity, OK, Add && Continue, Cancel, presets, question type, more
// examples, directions, preview) on dialog and returns the column the topic fills with its own
// groups; the preview sits beside it.  initCommonControls() must still run after the topic's groups.
QBoxLayout* buildCommonForm(QDialog* dialog, int previewMinimumWidth);

// A group box holding radio buttons in one QButtonGroup, in the order given.
QGroupBox* radioGroupBox(QDialog* dialog, const char* title, const char* objectName, const char* groupName,
    const char* const* names, const char* const* texts, int count, QRadioButton** first);

// The question is emptied and given an illegal problem, so the set refuses it and the framework's
// "Possibilities Exhausted" path takes over instead of a worker spinning forever.
MExpQuestion* refused(MExpQuestion* q);

// "%i" of n.
CString intText(int n);

} // namespace expressiontopics
