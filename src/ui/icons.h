// The kit's line icons, drawn from a centre and a size.
#pragma once

#include <imgui.h>

enum Icon {
  IconNone = 0,
  IconMenu = 1,
  IconBack = 2,
  IconCheck = 3,
  IconFolder = 4,
  IconOpen = 5,
  IconPlus = 6,
  IconClose = 7,
  IconController = 8,
  IconPicture = 9,
  IconAppearance = 10,
  IconInfo = 11,
  IconWarning = 12,
  IconLibrary = 13,
  IconSettings = 14,
};

// Icons 1 to 14; any other number draws nothing.
void drawIcon(ImDrawList* drawList, ImVec2 centre, float size, int icon, ImU32 colour);
