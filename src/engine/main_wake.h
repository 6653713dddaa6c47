// Lets a worker ask the window loop for a frame once it has published something.
#pragma once

// Safe from any thread.
void wakeMainLoop();
