// Stand-ins for the field parts that arrive with later changes, each under the name the field
// calls.
#include "game/field/pending_field_parts.h"

#include "game/field/object_tables.h"
