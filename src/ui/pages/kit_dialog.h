// The build kit dialog: shown while a build waits for the kit, it explains
// the kit, offers and follows its download, and says why one failed.
#pragma once

#include <string>
#include <vector>

#include "engine/job_slot.h"

struct LauncherState;

// What the dialog reads each frame.
struct KitDialogInput {
  std::string kitState;
  std::string kitRelease;
  std::string kitUrl;
  bool kitAllowLocal = false;
  // The frame's copy of the job.
  JobRecord job;
  bool jobRunning = false;
  // A Stop has gone unheeded: the download may be ended at once.
  bool endNowOffered = false;
};

struct KitDialogTexts {
  bool downloading = false;
  bool failed = false;
  std::string title;
  std::string explanation;
  std::string download;  // the fact rows' values
  std::string from;
  std::string checked;
  std::string progressLine;
  std::string cancelLabel;
  bool cancelDisabled = false;
  // "End it now" beside the Cancel, with its sentence; empty when not offered.
  std::string endNowSentence;
  std::string failure;      // error text of a failed download
  std::string stoppedNote;  // shown when the last download was stopped
  std::string mainLabel;
  bool mainDisabled = false;
};

// The host of an address: after the first "://" up to the next "/"; the
// whole address when it has no "://".
std::string kitHost(const std::string& url);
// The word shown for the download's current phase.
std::string kitPhase(const std::string& progressName);
KitDialogTexts kitDialogTexts(const KitDialogInput& input);

KitDialogInput kitDialogInput(LauncherState& state);

// Drawn by the window frame after the add-game drawer, while a build waits.
void drawKitDialog(LauncherState& state);
