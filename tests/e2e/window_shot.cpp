// Writes what an X window shows into a PNG file, for the real-window test,
// or prints the box around the pixels of one colour ("none" when there are
// none), which is quicker to read than a tall picture.
//   window_shot WINDOW_ID OUT.png
//   window_shot WINDOW_ID --find RRGGBB [FIRST_ROW LAST_ROW]
//   window_shot WINDOW_ID --close   (asks it to close, as a window manager's close button does)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const bool find = (argc == 4 || argc == 6) && std::strcmp(argv[2], "--find") == 0;
  if (argc != 3 && !find) {
    std::fputs("usage: window_shot WINDOW_ID OUT.png | window_shot WINDOW_ID --find RRGGBB\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Window window = std::strtoul(argv[1], nullptr, 0);
  if (argc == 3 && std::strcmp(argv[2], "--close") == 0) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XCloseDisplay(display);
    return 0;
  }
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return 1;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
  if (!image) return 1;
  if (find) {
    const unsigned long wanted = std::strtoul(argv[3], nullptr, 16);
    const int first = argc == 6 ? std::atoi(argv[4]) : 0;
    const int last = argc == 6 ? std::atoi(argv[5]) : a.height - 1;
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = first < 0 ? 0 : first; y <= last && y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if ((XGetPixel(image, x, y) & 0xFFFFFFul) != wanted) continue;
        x0 = x < x0 ? x : x0;
        y0 = y < y0 ? y : y0;
        x1 = x > x1 ? x : x1;
        y1 = y > y1 ? y : y1;
      }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (x1 < 0) std::puts("none");
    else std::printf("%d %d %d %d\n", x0, y0, x1, y1);
    return 0;
  }
  std::vector<unsigned char> rgb(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 3);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      unsigned char* out = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 3];
      out[0] = static_cast<unsigned char>(p >> 16);
      out[1] = static_cast<unsigned char>(p >> 8);
      out[2] = static_cast<unsigned char>(p);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(a.width);
  png.height = static_cast<png_uint_32>(a.height);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, argv[2], 0, rgb.data(), 0, nullptr) ? 0 : 1;
}
