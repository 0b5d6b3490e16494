/*
 * Defines the hotfix module's loadable assembly, under the name Vyr.Hotfix.
 */
#include "core/reflection/Assembly.h"

VYR_DEFINE_LOADABLE_ASSEMBLY("Vyr.Hotfix")
