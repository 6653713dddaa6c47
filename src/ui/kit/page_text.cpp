/*
 * Reserves a hand-laid row's full card width down to its rounded bottom.
 */
#include "ui/kit/page_text.h"

#include <imgui.h>

#include <cmath>

#include "ui/kit/kit.h"

void endRow(const Card& card, float top, float bottom) {
  reserveBlock(ImVec2(card.topLeft.x, top), card.width, std::round(bottom));
}
