// What the Library grid works out from the whole library, kept between frames
// so that a frame's own work is only for the rows it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/library_file.h"
#include "ui/pages/library_order.h"
#include "ui/pages/library_rules.h"

// Lines a tile's title keeps; a longer one ends in "...".
inline constexpr int kTileTitleLines = 3;

struct LibraryGridFacts {
  LibraryStamp orderStamp;
  LibraryFilter filter = FilterAll;
  LibrarySort sort = LibrarySort::Series;
  // The games that pass the filter, in the order shown (indexes into the games).
  std::vector<size_t> shown;
  // Each game's place in `shown`, or -1 when the filter hides it.
  std::vector<int> place;

  LibraryStamp titleStamp;
  float titleWidth = -1.0f;
  float titleSize = 0.0f;
  // The most lines any title takes, up to kTileTitleLines.
  int titleLines = 0;
};

// The order and the filter anew only when the library, the filter or the sort changed.
void refreshGridOrder(LibraryGridFacts& facts, const Library& library, uint64_t revision, LibraryFilter filter,
                      LibrarySort sort);
// `lines` gives a title's lines at `width` and `size`, counted no further
// than kTileTitleLines; measured anew only when the library, the width or
// the size changed.
void refreshTitleLines(LibraryGridFacts& facts, const Library& library, uint64_t revision, float width, float size,
                       const std::function<int(const std::string&)>& lines);

// The rows of the grid whose tiles are submitted this frame, ascending: those
// in view and one more on each side (so that an arrow finds the next tile),
// while a page key is pressed those within a page of the view and those of
// the last page (where Page Up, Page Down and End move the focus), and the
// selected game's row (for a focus request or a find). `rowTop` is the first
// row's top and `rowStep` the distance between rows, in the view's
// coordinates; `extraTop` and `extraBottom` a region the GUI's navigation
// asks to have submitted, or an empty one.
struct GridView {
  int rows = 0;
  float rowTop = 0.0f;
  float rowStep = 1.0f;
  float viewTop = 0.0f;
  float viewBottom = 0.0f;
  int selectedRow = -1;
  bool paging = false;
  float extraTop = 0.0f;
  float extraBottom = 0.0f;
};
std::vector<int> rowsToSubmit(const GridView& view);
