// InstallInhabitants: the links the inhabitants give the garden world.
#include "game/inhabitants/InstallInhabitants.h"

#include "game/inhabitants/animals/CAnimals.h"
#include "game/inhabitants/gardener/CGardener.h"
#include "game/inhabitants/visitors/CVisitorsLink.h"

void InstallInhabitants() {
    CGardenerLink::Set(&CGardener::Get());
    CAnimalLink::Set(&CAnimals::Get());
    // One visitor link for the program's life.
    static CVisitorsLink visitors;
    CVisitorLink::Set(&visitors);
}
