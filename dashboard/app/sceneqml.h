#pragma once

// Makes the scene's QML usable by any engine of the process: registers the resources
// compiled into this static library and the "UiStyle" singleton. The notification
// windows, each with an engine of its own, load their components from them. Safe to
// call any number of times, on the GUI thread.
void registerSceneQml();
