#pragma once
// The named symbols a variable-list entry may hold instead of a letter: codes 1 to 30, every other
// byte being the character itself.  This list is the only one of them: the enum, the stored names,
// the markup and the glyph of each symbol all come from it, so a symbol cannot be missing from one.
//
// X(code, enumerator, name, AsciiMath, LaTeX, glyph code): the name is the text form (read ignoring
// case), the glyph code the symbolGlyph code (0 for the two symbols drawn as text).  In LaTeX an
// underscore inside \text is a subscript outside maths and does not compile, hence the escaped blank.
// clang-format off
#define KELBOR_SYMBOL_CODES(X)                                                      \
    X(1, SymbolPi, "PI", "pi", "\\pi", 48)                                          \
    X(2, SymbolTheta, "THETA", "theta", "\\theta", 50)                              \
    X(3, SymbolInfinity, "INFINITY", "oo", "\\infty", 51)                           \
    X(4, SymbolAlpha, "ALPHA", "alpha", "\\alpha", 52)                              \
    X(5, SymbolBeta, "BETA", "beta", "\\beta", 53)                                  \
    X(6, SymbolGamma, "GAMMA", "gamma", "\\gamma", 54)                              \
    X(7, SymbolDelta, "DELTA", "delta", "\\delta", 55)                              \
    X(8, SymbolEpsilon, "EPSILON", "epsilon", "\\epsilon", 56)                      \
    X(9, SymbolZeta, "ZETA", "zeta", "\\zeta", 57)                                  \
    X(10, SymbolEta, "ETA", "eta", "\\eta", 58)                                     \
    X(11, SymbolIota, "IOTA", "iota", "\\iota", 59)                                 \
    X(12, SymbolKappa, "KAPPA", "kappa", "\\kappa", 60)                             \
    X(13, SymbolLambda, "LAMBDA", "lambda", "\\lambda", 61)                         \
    X(14, SymbolMu, "MU", "mu", "\\mu", 62)                                         \
    X(15, SymbolNu, "NU", "nu", "\\nu", 63)                                         \
    X(16, SymbolXi, "XI", "xi", "\\xi", 64)                                         \
    X(17, SymbolOmicron, "OMICRON", "o", "o", 65)                                   \
    X(18, SymbolRho, "RHO", "rho", "\\rho", 66)                                     \
    X(19, SymbolSigma, "SIGMA", "sigma", "\\sigma", 67)                             \
    X(20, SymbolTau, "TAU", "tau", "\\tau", 68)                                     \
    X(21, SymbolUpsilon, "UPSILON", "upsilon", "\\upsilon", 69)                     \
    X(22, SymbolPhi, "PHI", "phi", "\\phi", 70)                                     \
    X(23, SymbolChi, "CHI", "chi", "\\chi", 71)                                     \
    X(24, SymbolPsi, "PSI", "psi", "\\psi", 72)                                     \
    X(25, SymbolOmega, "OMEGA", "omega", "\\omega", 73)                             \
    X(26, SymbolBlank, "BLANK", "text(__)", "\\_\\_", 0)                            \
    X(27, SymbolDegrees, "DEGREES", "\xC2\xB0", "\xC2\xB0", 0)                      \
    X(28, SymbolEllipsis, "ELLIPSIS", "...", "\\ldots", 75)                         \
    X(29, SymbolRaisedEllipsis, "RAISEDELLIPSIS", "cdots", "\\cdots", 75)           \
    X(30, SymbolCapDelta, "CAPDELTA", "Delta", "\\Delta", 80)
// clang-format on

enum MSymbolCode {
#define KELBOR_SYMBOL_ENUMERATOR(code, enumerator, ...) enumerator = code,
    KELBOR_SYMBOL_CODES(KELBOR_SYMBOL_ENUMERATOR)
#undef KELBOR_SYMBOL_ENUMERATOR
};

constexpr int kFirstSymbolCode = SymbolPi;
constexpr int kLastSymbolCode = SymbolCapDelta;

namespace symbolcode_detail {
// The codes must run 1, 2, ... without a gap: the tables built from the list are indexed by code - 1.
constexpr int kCodes[] = {
#define KELBOR_SYMBOL_CODE_VALUE(code, ...) code,
    KELBOR_SYMBOL_CODES(KELBOR_SYMBOL_CODE_VALUE)
#undef KELBOR_SYMBOL_CODE_VALUE
};
constexpr bool consecutive()
{
    for (int i = 0; i < int(sizeof kCodes / sizeof kCodes[0]); ++i)
        if (kCodes[i] != i + 1)
            return false;
    return true;
}
static_assert(consecutive() && sizeof kCodes / sizeof kCodes[0] == kLastSymbolCode, "symbol codes 1 to 30");
} // namespace symbolcode_detail
