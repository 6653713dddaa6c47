// Where the user is: the page, the sidebar, the selected game and the Library's
// filter and type-to-find.
#pragma once

#include "ui/pages/library_rules.h"
#include "ui/pages/library_order.h"

// With a fixed int underneath any number is a Page; one that names no page shows none.
enum Page : int { PageLibrary = 0, PageDetails = 1, PageSettings = 2, PageFiles = 3, PageAbout = 4 };

struct Navigation {
  Page page = PageLibrary;
  // The page the body showed in the last frame; a new one starts at its top.
  Page bodyPage = PageLibrary;
  bool sidebarPage = false;
  bool sidebarCollapsed = false;
  int selectedIndex = 0;
  bool firstFrame = true;
  LibraryFilter libraryFilter = FilterAll;
  TypeToFind libraryFind;
};
