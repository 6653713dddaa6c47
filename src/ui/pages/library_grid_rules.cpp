/*
 * Keeps the Library grid's costly facts between frames and picks the rows to submit. The two
 * refresh functions compare a stamp of the library and their other inputs with those kept in
 * LibraryGridFacts, and return at once when nothing differs. rowsToSubmit keeps no state and works
 * from the frame's GridView alone.
 */
#include "ui/pages/library_grid_rules.h"

#include <algorithm>
#include <cmath>

#include "library/game_status.h"

void refreshGridOrder(LibraryGridFacts& facts, const Library& library, uint64_t revision, LibraryFilter filter,
                      LibrarySort sort) {
  const LibraryStamp stamp = libraryStamp(library, revision);
  if (facts.orderStamp == stamp && facts.filter == filter && facts.sort == sort) return;
  facts.orderStamp = stamp;
  facts.filter = filter;
  facts.sort = sort;
  facts.shown = libraryOrder(library.games, sort);
  std::erase_if(facts.shown, [&](size_t j) { return !passesFilter(library.games[j], filter); });
  // The inverse of `shown`: with three games and `shown` {2, 0}, `place` becomes {1, -1, 0}.
  facts.place.assign(library.games.size(), -1);
  for (size_t k = 0; k < facts.shown.size(); ++k) facts.place[facts.shown[k]] = static_cast<int>(k);
}

void refreshTitleLines(LibraryGridFacts& facts, const Library& library, uint64_t revision, float width, float size,
                       const std::function<int(const std::string&)>& lines) {
  const LibraryStamp stamp = libraryStamp(library, revision);
  if (facts.titleStamp == stamp && facts.titleWidth == width && facts.titleSize == size) return;
  facts.titleStamp = stamp;
  facts.titleWidth = width;
  facts.titleSize = size;
  facts.titleLines = 0;
  for (const GameEntry& g : library.games) {
    facts.titleLines = std::max(facts.titleLines, lines(g.title));
    // No title can take more, so the rest need no measuring.
    if (facts.titleLines >= kTileTitleLines) break;
  }
}

// With 100 rows of step 100 from 0 and a view from 250 to 650, rows 1 to 7 are given. While
// paging, the margin is the page of 400, which gives rows 0 to 10, and the last page adds rows 95
// to 99.
std::vector<int> rowsToSubmit(const GridView& v) {
  std::vector<int> rows;
  if (v.rows <= 0) return rows;
  const float page = std::max(v.viewBottom - v.viewTop, v.rowStep);
  auto rowAt = [&](float y) { return static_cast<int>(std::floor((y - v.rowTop) / v.rowStep)); };
  auto add = [&](int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, v.rows - 1);
    for (int r = first; r <= last; ++r) rows.push_back(r);
  };
  const float margin = v.paging ? page : v.rowStep;
  add(rowAt(v.viewTop - margin), rowAt(v.viewBottom + margin));
  if (v.paging) add(rowAt(v.rowTop + static_cast<float>(v.rows) * v.rowStep - page) - 1, v.rows - 1);
  if (v.selectedRow >= 0) add(v.selectedRow, v.selectedRow);
  if (v.extraBottom > v.extraTop) add(rowAt(v.extraTop), rowAt(v.extraBottom));
  // The ranges may overlap; a row given twice would submit its tiles twice under the same ids.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}
