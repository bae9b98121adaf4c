/*
 * Sets the defaults of the simplifiers' options record, compares two records field by field, and
 * counts the descent budget down and up again.
 */
#include "values/mtransformoptions.h"

MTransformOptions::MTransformOptions()
    : exponentsToRoots(1)
    , distributeOverProducts(0)
    , distributeOverTerms(0)
    , expandPowersOfSums(1)
    , exponentOperation(0)
    , budget(-1)
    , separateQuotientParts(0)
    , quotientStep(1)
    , absForEvenRoots(1)
    , factoringOption(1)
{
}

bool MTransformOptions::operator==(const MTransformOptions& other) const
{
    return exponentsToRoots == other.exponentsToRoots
        && distributeOverProducts == other.distributeOverProducts
        && distributeOverTerms == other.distributeOverTerms && expandPowersOfSums == other.expandPowersOfSums
        && exponentOperation == other.exponentOperation && budget == other.budget
        && separateQuotientParts == other.separateQuotientParts && quotientStep == other.quotientStep
        && absForEvenRoots == other.absForEvenRoots && factoringOption == other.factoringOption;
}

bool MTransformOptions::enterLevel()
{
    if (budget < 0)
        return true;
    // A refused call leaves the budget at 0, so it must not be paired with leaveLevel(), which
    // would raise it to 1 and grant an extra level.
    if (budget == 0)
        return false;
    --budget;
    return true;
}

void MTransformOptions::leaveLevel()
{
    if (budget >= 0)
        ++budget;
}
