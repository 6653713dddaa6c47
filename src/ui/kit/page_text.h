// The end of a card row that a page lays out by hand.
#pragma once

struct Card;
// Ends a card row that began at `top`: the cursor goes to `bottom`, rounded to
// a whole pixel so that the separator lines between rows stay crisp.
void endRow(const Card& card, float top, float bottom);
