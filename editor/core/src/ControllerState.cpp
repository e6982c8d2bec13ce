// The state is a plain aggregate; this unit keeps the library non-empty and
// checks that the header stands on its own.
#include "glyphwright/editor/core/ControllerState.hpp"
