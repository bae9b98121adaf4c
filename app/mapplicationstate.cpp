#include "mapplicationstate.h"

#include "foundation/numbers/mrandom.h"

MApplicationState& MApplicationState::instance()
{
    static MApplicationState state;
    return state;
}

void MApplicationState::startServices()
{
    seedRandom();
    startProgramLog();
}
