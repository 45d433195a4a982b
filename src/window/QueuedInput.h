// Input that reached the window while the program was too busy to take it.
#pragma once

// Drops every key press, mouse click, wheel turn and shortcut that is waiting
// to be delivered, and delivers everything else that is waiting (painting,
// timers). A run holds the event loop while it works, so what the user pressed
// meanwhile would otherwise act afterwards, on whatever the window shows then.
void DiscardQueuedInput();
