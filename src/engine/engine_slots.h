// What the short runs hand back, the file-dialog mailbox and the toast.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/run_group.h"
#include "kit/build_kit.h"

// A request's or a check's run. `key`, `output`, `exitStatus` and `stopped`
// are used under `lock`; `busy` and `done` without it.
struct RunSlot {
  std::mutex lock;
  std::string key;
  std::string output;
  int32_t exitStatus = 0;
  // The signal that ended the engine, 0 when it exited.
  int32_t exitSignal = 0;
  // The user stopped the run; its output is no answer.
  bool stopped = false;
  RunProcess running;

  std::atomic<uint8_t> busy{0};
  std::atomic<uint8_t> done{0};
};
using RequestSlot = RunSlot;
using CheckSlot = RunSlot;

// The last outcome of a check, for the Settings page, which gives its tone
// the current palette's colour when it draws it.
using CheckResults = std::map<std::string, CheckNote>;

// Carries a file dialog's answer from the thread SDL calls back on to the next frame.
struct DialogMailbox {
  std::mutex lock;
  bool pending = false;
  int32_t slot = 0;
  std::string key;
  std::string path;
};

struct ProcessGate;

// The user data of one open dialog; the callback frees it.
struct DialogRequest {
  int32_t slot = 0;
  std::string key;
  std::shared_ptr<DialogMailbox> mailbox;
  // Wakes the window loop once the answer is in the mailbox.
  std::shared_ptr<ProcessGate> gate;
};

// The one message line; `expiry` is in seconds of the GUI clock.
struct Toast {
  std::string text;
  double expiry = 0.0;
};
