// Lets a worker ask the window loop for a frame once it has published something.
#pragma once

struct ProcessGate;

// Safe from any thread, also once the window has shut SDL down: the gate is
// closed then and the call does nothing. A wake the loop has not taken yet is
// not pushed again.
void wakeMainLoop(ProcessGate& gate);

// The loop, before it folds what the workers published: the next publish
// pushes a wake again.
void takeMainLoopWake(ProcessGate& gate);

// The user event code that asks the window to come forward (a second start
// on the same library); wakes carry code 0.
inline constexpr int kComeForwardEvent = 1;
// Safe from any thread; does nothing before the window's SDL is up or after it is gone.
void askWindowForward(ProcessGate& gate);
