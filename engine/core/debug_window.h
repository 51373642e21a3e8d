#pragma once

// Clean-up of the debug window and the debug console. The engine never opens either, so both
// find nothing to close; they stay so that the engine stop keeps its full sequence.
void DebugWindowClose();
void DebugConsoleClose();
