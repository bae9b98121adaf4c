#pragma once
// Project-wide compiler helpers.

// Marks a printf-style function so the compiler checks its format against its arguments.
#if defined(__GNUC__) || defined(__clang__)
#define KELBOR_PRINTF(formatIndex, firstArgIndex) __attribute__((format(printf, formatIndex, firstArgIndex)))
#else
#define KELBOR_PRINTF(formatIndex, firstArgIndex)
#endif
