#pragma once
// Normal forms of raw subtrees kept within one outermost call.  The rules call each other on the
// same parts: a sum's factored form expands a copy of itself, and the factored forms of its terms
// expand copies of their inner sums again, so the fractions added over one bar had every inner
// numerator expanded once per level above it.  A raw subtree met a second time takes the form its
// first making gave and spends again the steps that making took, so the work budget runs out where
// it did.  A form is kept only where nothing could tell the two makings apart: unlimited options,
// no rule near the nesting bound (the deepest level a making reached is kept with it), the budget
// not spent, and none of the work that other stores keep across calls without spending its steps.

#include <memory>

class MExpression;
class MTransformOptions;

class MKeptForm
{
public:
    // The expanded form of e, taken from the store when it holds one (recalled()), else about to be
    // made in place: the destructor keeps it.  Construct before the simplifier's own nesting level
    // and budget step, so that those are part of what is kept.
    MKeptForm(MExpression& e, MTransformOptions* options);
    ~MKeptForm();
    MKeptForm(const MKeptForm&) = delete;
    MKeptForm& operator=(const MKeptForm&) = delete;

    bool recalled() const { return m_recalled; }

    // Work whose steps depend on what this thread did before (a store that hands back a form without
    // spending the steps of its making): a form whose making did such work is not kept.
    static void noteUnreplayedWork();

private:
    MExpression& m_tree;
    std::unique_ptr<MExpression> m_input;
    std::unique_ptr<MTransformOptions> m_options;
    unsigned long long m_hash = 0;
    long m_stepsBefore = 0;
    long m_unreplayedBefore = 0;
    int m_depth = 0;
    int m_peakBefore = 0;
    unsigned long m_call = 0;
    unsigned long m_sidesGeneration = 0;
    bool m_recalled = false;
    bool m_watching = false;
};
