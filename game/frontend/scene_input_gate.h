#pragma once

// The option overlay reads pad 0 while it is not closed; the front-end scenes beneath it read no
// pads then, so a volume change does not also move a menu cursor.
bool SceneReadsInput();
