/*
 * Each query opens its own connection to the default display and closes it on return, so only the
 * installed error handler outlasts a call. FindWindowOf walks the window tree and returns an
 * identifier as a plain long; ExtentOf and ReadWindow take that number and ask the server about it
 * afresh. A window can vanish between two calls, so failures come back as 0 or as empty results.
 */
#include "WindowReader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace clientprocess {
namespace {

// A window that goes away between two requests is an answer here ("not found"), not a
// reason for Xlib's default handler to end the test process.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayCloser>;

Connection Open() {
  // Xlib keeps one error handler for the whole process, so this stays in force after the
  // connection closes and covers other connections too.
  XSetErrorHandler(IgnoreErrors);
  return Connection(XOpenDisplay(nullptr));
}

long PidOf(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  // A missing property still returns Success, with format 0 and no items, hence the further
  // checks. Xlib hands 32-bit items back as an array of longs, which is why the value is read as
  // unsigned long.
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return pid;
}

bool TitleHolds(Display* display, Window window, const char* title) {
  char* name = nullptr;
  const bool holds = XFetchName(display, window, &name) != 0 && name != nullptr && std::strstr(name, title) != nullptr;
  if (name != nullptr) XFree(name);
  return holds;
}

// Depth first: each child is tested before its own subtree, and the first match ends the search.
// `parent` itself is not tested. A window that went away during the walk counts as having no
// children.
Window Search(Display* display, Window parent, Atom pidAtom, pid_t pid, const char* title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (PidOf(display, children[i], pidAtom) == pid && TitleHolds(display, children[i], title))
      found = children[i];
    else
      found = Search(display, children[i], pidAtom, pid, title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// One colour channel of a pixel, scaled to 8 bits from wherever its mask puts it.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  // Worked example: mask 0xF800 gives shift 11 and top 31, so a field of 31 becomes 255 and one of
  // 16 becomes 131.
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

long FindWindowOf(pid_t pid, const char* title) {
  const Connection display = Open();
  if (!display) return 0;
  // No window has said which process it belongs to while the server knows no such property.
  const Atom pidAtom = XInternAtom(display.get(), "_NET_WM_PID", True);
  if (pidAtom == None) return 0;
  return static_cast<long>(Search(display.get(), DefaultRootWindow(display.get()), pidAtom, pid, title));
}

WindowExtent ExtentOf(long window) {
  const Connection display = Open();
  XWindowAttributes attributes{};
  if (!display || window <= 0 || XGetWindowAttributes(display.get(), static_cast<Window>(window), &attributes) == 0)
    return {};
  return {attributes.width, attributes.height};
}

Picture ReadWindow(long window, int x, int y, int width, int height) {
  Picture picture;
  const Connection display = Open();
  XWindowAttributes attributes{};
  // XGetImage fails on a window that is not viewable, so the map state is checked first.
  if (!display || window <= 0 || XGetWindowAttributes(display.get(), static_cast<Window>(window), &attributes) == 0 ||
      attributes.map_state != IsViewable)
    return picture;
  // With x = -10 and width = 50 the columns kept are 0 to 39, not 50 columns from 0.
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(attributes.width, x + width), bottom = std::min(attributes.height, y + height);
  if (right <= left || bottom <= top) return picture;
  XImage* image = XGetImage(display.get(), static_cast<Window>(window), left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.width = right - left, picture.height = bottom - top;
  picture.rgb.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
  uint8_t* out = picture.rgb.data();
  for (int py = 0; py < picture.height; ++py)
    for (int px = 0; px < picture.width; ++px) {
      const unsigned long pixel = XGetPixel(image, px, py);
      *out++ = Channel(pixel, image->red_mask);
      *out++ = Channel(pixel, image->green_mask);
      *out++ = Channel(pixel, image->blue_mask);
    }
  XDestroyImage(image);
  return picture;
}

// Larger than a real window, so the clipping cuts it to the full size, while x + width stays
// within an int.
Picture ReadWindow(long window) { return ReadWindow(window, 0, 0, INT_MAX / 2, INT_MAX / 2); }

}  // namespace clientprocess
