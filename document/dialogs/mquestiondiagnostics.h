#pragma once
// A developer's view of one question: its four forms (free response and multiple choice, answers
// hidden and revealed) side by side, and the special content options an expression question uses.
// Every form is drawn from a copy; the question itself is not touched.  No menu opens it.
#include <QStringList>

#include <memory>

class MQuestion;
class QDialog;

namespace docops {

// The options listed below the pictures ("No special options used" when none applies).
QStringList questionSpecialOptions(const MQuestion& question);
// The dialog, built but not shown (owned by the caller).
std::unique_ptr<QDialog> makeQuestionDiagnostics(const MQuestion& question);
// Builds the dialog and runs it modally.
void showQuestionDiagnostics(const MQuestion& question);

} // namespace docops
