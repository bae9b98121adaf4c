#pragma once
// The Unicode-symbol switch: while it is on, maths symbols come out as standard Unicode characters
// in "Times New Roman" instead of "Symbol"-font codes, so exported text and pictures carry
// characters that any reader understands.  Only the assessment-service export turns it on.
//
// The switch is a process-wide value that a scope overrides for its own thread: exports run on
// worker threads beside generation, and one thread's scope must neither leak into another's
// pictures nor be undone by it.

bool isUnicodeSymbolMode();
// Outside any scope on this thread: the process-wide value.  Inside one: this thread's value until
// the scope ends, as the scope would have put the process-wide value back.
void setUnicodeSymbolMode(bool on);

// Turns the switch on for this thread for its lifetime and puts back what the thread saw before.
// A scope ends on the thread that made it.
class MUnicodeSymbolScope
{
public:
    MUnicodeSymbolScope();
    ~MUnicodeSymbolScope();
    MUnicodeSymbolScope(const MUnicodeSymbolScope&) = delete;
    MUnicodeSymbolScope& operator=(const MUnicodeSymbolScope&) = delete;

private:
    bool m_hadOverride;
    bool m_previous;
};
