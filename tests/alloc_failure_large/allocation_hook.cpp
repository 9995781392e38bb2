// The one source file of the suite that replaces the global allocation functions.
#define ALLOCHOOK_DEFINE_OPERATORS
#include "alloc_failure/counting_new.h"
