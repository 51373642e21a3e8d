#pragma once

// The camera follows the party and the back layers are drawn; the foreground goes over the
// objects.
void DrawFieldBack();
void DrawFieldFront();
