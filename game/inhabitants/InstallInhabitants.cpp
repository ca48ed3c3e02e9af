// InstallInhabitants: the links the inhabitants give the garden world.
#include "game/inhabitants/InstallInhabitants.h"

#include "game/inhabitants/animals/CAnimals.h"
#include "game/inhabitants/gardener/CGardener.h"
#include "game/inhabitants/gardener/CGardenerStatesLink.h"
#include "game/inhabitants/visitors/CVisitorsAttractionLink.h"
#include "game/inhabitants/visitors/CVisitorsLink.h"
#include "game/inhabitants/visitors/CVisitorsRecordLink.h"

// The gardener, state and animal links are handed whatever instances their Get calls return. The
// three visitor links are function-local statics instead: they are built on the first call, and
// their addresses stay valid after this function returns, which the Set calls below rely on.
void InstallInhabitants() {
    CGardenerLink::Set(&CGardener::Get());
    CGardenerStateLink::Set(&CGardenerStatesLink::Get());
    CAnimalLink::Set(&CAnimals::Get());
    // The visitor links, for the program's life.
    static CVisitorsLink visitors;
    static CVisitorsRecordLink visitorRecords;
    static CVisitorsAttractionLink attraction;
    CVisitorLink::Set(&visitors);
    CVisitorRecordLink::Set(&visitorRecords);
    CAttractionLink::Set(&attraction);
}
