#pragma once
// Options that can make only so many different questions: the dialog's quantity box takes no more,
// and says so in words when more is typed.
class MQueryOptions;

namespace topicquantity {

// More than any set holds: options with no limit of their own.
constexpr int kMany = 1 << 20;

// The quantity box takes 1 to the smaller of capacity and the most a set holds.  Called again as the
// options change; OK follows the box.
void capQuantity(MQueryOptions& dialog, int capacity);

} // namespace topicquantity
