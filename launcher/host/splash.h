#pragma once
// The launcher's first picture: the page's backdrop and logo drawn by GTK itself, laid over
// the web view from the window's first frame until the page has painted. Starting the web
// view's processes and loading the page takes seconds on a busy machine, and until then the
// window would be an empty dark rectangle.
#include <gtk/gtk.h>

namespace launcher::host {

// A widget of the window's size that paints the backdrop (the page's battle picture, blurred
// and darkened under its vignette) and the logo where the page has them.
GtkWidget* make_splash(int width, int height);

}  // namespace launcher::host
