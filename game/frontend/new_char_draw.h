#pragma once

// The new-character scene's frame: the background and the page of its current state.
void DrawNewChar();
