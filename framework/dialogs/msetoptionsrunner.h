#pragma once
// The window side of editing a set: its options dialog, then a progress window while the
// accepted settings make the questions.
#include "framework/msetediting.h"

// A setediting::Answer.
int runSetOptionsDialog(
    MGenerator& set, bool editing, bool showContinue, int quantity, const CString& continueText);
