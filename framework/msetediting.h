#pragma once
// Changing a set's options is a conversation with the teacher (the options dialog, then the wait
// while the questions are made) that the shell holds; the set and the assignment only ask for it
// through an editor and act on its answer.
#include <functional>

class CString;
class MGenerator;

namespace setediting {
// What the teacher answered.  Continue asks for one more set like this one.
enum Answer { Cancelled = 0, Accepted = 1, AcceptedAndContinue = 909 };
inline bool accepted(int answer)
{
    return answer == Accepted || answer == AcceptedAndContinue;
}
} // namespace setediting

// Shows the set's options and, when the teacher accepts, leaves the set with their settings and
// quantity new questions (quantity < 0: as many as it has).  editing: the set is one of the
// assignment's, whose questions keep their settings; showContinue offers continueText.
using SetOptionsEditor = std::function<int(
    MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText)>;
