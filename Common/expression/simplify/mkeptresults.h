#pragma once
// Finished results of the two simplifiers, kept within one outermost call.  Their rules call each
// other on copies (a sum's factored form simplifies an expanded copy, whose fractions are added and
// whose numerator is factored again; the quotient rules cancel copies of their factors), so the
// same subtree comes back with the same options, and its rules give the same tree each time.  An
// input is measured the first time it comes, kept with its result the second time if its rules did
// more work than a copy costs, and later times its result is copied.
//
// A result read again spends the steps its rules took, so the budget runs out where it did; it is
// read only while no work was kept for later calls (keptWorkCount), which could make its rules
// cheaper.  Only results the rules reached in full are kept: under a running budget with steps left,
// without a level budget, the nesting bound not reached; and read again only where its rules,
// entering as deep as they did, would stay nestingroom::kQuotientRules inside the bound, so that
// every shortcut on the way runs as it did.
#include "expression/mexpression.h"
#include "expression/simplify/mworkbudget.h"

#include <QtGlobal>

class MTransformOptions;

class MKeptResult
{
public:
    // Radicand: the factored form as transform gives it, which a root's rules take of its radicand.
    enum Form { Expanded, Factored, Radicand };

    MKeptResult() = default;
    ~MKeptResult()
    {
        if (m_taken)
            release();
    }
    MKeptResult(const MKeptResult&) = delete;
    MKeptResult& operator=(const MKeptResult&) = delete;

    // True when e, not yet in the form, was given the result kept for it in this call.  Otherwise e
    // is unchanged, and keep() is to be told the finished tree.  A call that has spent few steps
    // (most the program makes) has too little work to come back to a part: it looks nothing up.
    bool take(MExpression& e, Form form, const MTransformOptions* options)
    {
        return repeatsPay(e.kind(), form) && MWorkBudget::steps() >= kQuietSteps
            && lookUp(e, form, options, false);
    }
    // The radicand, raw, in its factored form.  A root's rules factor its radicand each time the
    // root is made again (its powers, its products, its rationalised quotients), many times under
    // a few steps: the form is kept the first time it is made, from the first step of the call.
    static void factorRadicand(MExpression& radicand, MTransformOptions* options);
    // e as the rules finished it.
    void keep(const MExpression& e)
    {
        if (m_hash)
            keepFinished(e);
    }

    // Results read again on this thread, for tests.
    static long hits();

    // Nothing is kept or read on this thread while it lives, so that a test sees what the rules
    // make without it.
    class Paused
    {
    public:
        Paused();
        ~Paused();
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        bool m_previous;
    };

private:
    static constexpr long kQuietSteps = 1000;

    // The kinds whose rules simplify copies of their parts again: a sum's factored form (through
    // an expanded copy, its fractions added), quotients (their factors cancelled), powers, roots and
    // logarithms.  A product's or a function's rules, and a sum's expanded form, mostly read parts
    // simplified already: on drawn trees looking them up saved about a step each, less than the
    // looking up cost.
    static bool repeatsPay(int kind, Form form)
    {
        return (kind == MExpression::Sum && form == Factored) || kind == MExpression::Quotient
            || kind == MExpression::Power || kind == MExpression::Root || kind == MExpression::Log;
    }

    bool lookUp(MExpression& e, Form form, const MTransformOptions* options, bool atOnce);
    void keepFinished(const MExpression& e);
    void release();

    // The input and what else keep() needs, made only for a tree seen before in this call.
    struct Taken;
    Taken* m_taken = nullptr;
    // The input's hash, 0 when nothing is measured or kept, and the steps before its rules.
    quint64 m_hash = 0;
    long m_steps;
    long m_spentAgain;
    long m_inputNodes;
    bool m_atOnce = false;
};
