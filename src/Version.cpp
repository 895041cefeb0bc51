// The version of the library as built; hosts compare it with the
// KQDQL_VERSION_* macros they were compiled with.
#include "kqdql/version.h"

const char* kqdqlVersion() { return KQDQL_VERSION_STRING; }
