#pragma once
// The process-wide Unicode-symbol switch: while it is on, maths symbols come out as standard Unicode
// characters in "Times New Roman" instead of "Symbol"-font codes, so exported text and pictures carry
// characters that any reader understands.  Only the assessment-service export turns it on.

bool isUnicodeSymbolMode();
void setUnicodeSymbolMode(bool on);

// Turns the switch on for its lifetime and puts back what was there before.
class MUnicodeSymbolScope
{
public:
    MUnicodeSymbolScope();
    ~MUnicodeSymbolScope();
    MUnicodeSymbolScope(const MUnicodeSymbolScope&) = delete;
    MUnicodeSymbolScope& operator=(const MUnicodeSymbolScope&) = delete;

private:
    bool m_previous;
};
