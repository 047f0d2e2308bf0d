// The window system's entries registered with the display back end.
#pragma once

// Registers root start and stop, full repaint, the box painter, cover windows
// and the resize notice, and installs the drawing layer's window hooks. Called
// once before the first display opens.
void wmgr_Install();
