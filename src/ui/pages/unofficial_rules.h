// What a card of another project's game shows and offers: its status line,
// its buttons, and what each press does.
#pragma once

#include <string>
#include <vector>

#include "library/game_status.h"
#include "library/library_file.h"
#include "ui/kit/kit.h"

enum class UnofficialAction { Stop, EndNow, Play, ChooseExe, Forget, ProjectPage };

struct UnofficialButton {
  std::string label;
  ButtonVariant variant = ButtonSecondary;
  bool disabled = false;
  UnofficialAction action = UnofficialAction::ProjectPage;
};

struct UnofficialCardView {
  std::string status;
  PaletteEntry statusEntry = PalBackground;
  bool showExe = false;
  std::vector<UnofficialButton> rows[2];
};

// The request key of the project's own requests: "u|" + id.
std::string unofficialRequestKey(const UnofficialProject& project);

// `endNow`: a Stop of the running game has gone unheeded, and it may be ended at once.
UnofficialCardView unofficialCardView(const UnofficialProject& project, const BuildJobView& job,
                                      const RequestStatus& requests, bool endNow = false);
