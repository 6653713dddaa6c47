// Where the user is: the page, the sidebar, the selected game and the Library's
// filter and type-to-find.
#pragma once

#include "ui/library_order.h"

enum Page { PageLibrary = 0, PageDetails = 1, PageSettings = 2, PageFiles = 3, PageAbout = 4 };

struct Navigation {
  int page = PageLibrary;
  // The page the body showed in the last frame; a new one starts at its top.
  int bodyPage = PageLibrary;
  bool sidebarPage = false;
  bool sidebarCollapsed = false;
  int selectedIndex = 0;
  bool firstFrame = true;
  // Library filter: 0 All, 1 Files ready, 2 Needs setup.
  int libraryFilter = 0;
  TypeToFind libraryFind;
};
