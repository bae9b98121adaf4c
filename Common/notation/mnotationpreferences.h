#pragma once
// The two notation preferences the writers and painters read each time they meet the node.
// Process-wide; set once from the settings before worker threads run, read from any thread.

// Greatest-integer brackets: 1 brackets, 2 double brackets, 3 floor brackets.
int greatIntStyle();
// Values other than 2 and 3 become 1, as when read from the settings.
void setGreatIntStyle(int style);

// Permutations and combinations: nonzero the function form P(n,r), zero the prescript form.
int combinatoricsStyle();
void setCombinatoricsStyle(int style);
