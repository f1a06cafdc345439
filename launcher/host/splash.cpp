#include "splash.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "assets.h"

namespace launcher::host {

namespace {

// Where the page's stylesheet puts the logo, and how far its backdrop reaches past the
// window's edges (the blur's margin).
constexpr double kLogoLeft = 16, kLogoTop = 8, kLogoWidth = 180;
constexpr double kBackdropMargin = 30;
// The backdrop is blurred by drawing it from a picture this many times smaller.
constexpr int kBlurFactor = 6;

GdkPixbuf* load_picture(std::string_view path) {
  for (const auto& file : embedded_files()) {
    if (file.path != path) continue;
    auto* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* picture = nullptr;
    if (gdk_pixbuf_loader_write(loader, file.bytes.data(), file.bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
      picture = static_cast<GdkPixbuf*>(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
    g_object_unref(loader);
    return picture;
  }
  return nullptr;
}

void set_ink(cairo_pattern_t* pattern, double offset, double alpha) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, 10 / 255.0, 7 / 255.0, 12 / 255.0, alpha);
}

// The battle picture covering the window and its margin, blurred and at half brightness.
void paint_backdrop(cairo_t* cr, int width, int height) {
  GdkPixbuf* picture = load_picture("assets/bg_battle.jpg");
  if (!picture) return;
  const double box_w = width + 2 * kBackdropMargin, box_h = height + 2 * kBackdropMargin;
  const double scale = std::max(box_w / gdk_pixbuf_get_width(picture), box_h / gdk_pixbuf_get_height(picture));
  const double drawn_w = gdk_pixbuf_get_width(picture) * scale, drawn_h = gdk_pixbuf_get_height(picture) * scale;
  GdkPixbuf* small = gdk_pixbuf_scale_simple(picture, std::max(1, static_cast<int>(drawn_w / kBlurFactor)),
                                             std::max(1, static_cast<int>(drawn_h / kBlurFactor)), GDK_INTERP_BILINEAR);
  g_object_unref(picture);
  if (!small) return;
  cairo_save(cr);
  cairo_translate(cr, (width - drawn_w) / 2, (height - drawn_h) / 2);
  cairo_scale(cr, kBlurFactor, kBlurFactor);
  gdk_cairo_set_source_pixbuf(cr, small, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  g_object_unref(small);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_paint(cr);
}

// The page's shading: an ellipse clear in the middle darkening to the corners (centred at
// half the width and 40% of the height, reaching the farthest corner), and bands darker at
// the top and the bottom.
void paint_vignette(cairo_t* cr, int width, int height) {
  const double cx = width * 0.5, cy = height * 0.4;
  const double ratio = std::min(cx, width - cx) / std::min(cy, height - cy);
  const double far_x = std::max(cx, width - cx), far_y = std::max(cy, height - cy);
  const double radius = std::hypot(far_x, ratio * far_y);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, 1 / ratio);
  cairo_pattern_t* ellipse = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
  set_ink(ellipse, 0.3, 0);
  set_ink(ellipse, 1, 0xdd / 255.0);
  cairo_set_source(cr, ellipse);
  cairo_paint(cr);
  cairo_pattern_destroy(ellipse);
  cairo_restore(cr);

  cairo_pattern_t* bands = cairo_pattern_create_linear(0, 0, 0, height);
  set_ink(bands, 0, 0x55 / 255.0);
  set_ink(bands, 0.3, 0);
  set_ink(bands, 0.7, 0);
  set_ink(bands, 1, 0xb0 / 255.0);
  cairo_set_source(cr, bands);
  cairo_paint(cr);
  cairo_pattern_destroy(bands);
}

// The window's frame: a light steel line, a dark steel band and a black line inside it.
void paint_frame(cairo_t* cr, int width, int height) {
  struct Ring {
    double inset, thickness, r, g, b;
  };
  constexpr Ring kRings[] = {{0, 1, 0x8d, 0x85, 0x92}, {1, 2, 0x4a, 0x43, 0x4e}, {3, 1, 0, 0, 0}};
  for (const auto& ring : kRings) {
    cairo_set_source_rgb(cr, ring.r / 255, ring.g / 255, ring.b / 255);
    cairo_set_line_width(cr, ring.thickness);
    const double edge = ring.inset + ring.thickness / 2;
    cairo_rectangle(cr, edge, edge, width - 2 * edge, height - 2 * edge);
    cairo_stroke(cr);
  }
}

void paint_logo(cairo_t* cr) {
  GdkPixbuf* logo = load_picture("assets/zef_mark.png");
  if (!logo) return;
  const int height = static_cast<int>(std::lround(kLogoWidth * gdk_pixbuf_get_height(logo) / gdk_pixbuf_get_width(logo)));
  GdkPixbuf* sized = gdk_pixbuf_scale_simple(logo, static_cast<int>(kLogoWidth), height, GDK_INTERP_HYPER);
  g_object_unref(logo);
  if (!sized) return;
  gdk_cairo_set_source_pixbuf(cr, sized, kLogoLeft, kLogoTop);
  cairo_paint(cr);
  g_object_unref(sized);
}

cairo_surface_t* render(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 18 / 255.0, 14 / 255.0, 20 / 255.0);
  cairo_paint(cr);
  paint_backdrop(cr, width, height);
  paint_vignette(cr, width, height);
  paint_frame(cr, width, height);
  paint_logo(cr);
  cairo_destroy(cr);
  return surface;
}

gboolean paint(GtkWidget*, cairo_t* cr, gpointer picture) {
  cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(picture), 0, 0);
  cairo_paint(cr);
  return TRUE;
}

void free_picture(gpointer picture, GClosure*) { cairo_surface_destroy(static_cast<cairo_surface_t*>(picture)); }

}  // namespace

GtkWidget* make_splash(int width, int height) {
  auto* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, width, height);
  g_signal_connect_data(area, "draw", G_CALLBACK(paint), render(width, height), free_picture, GConnectFlags{});
  return area;
}

}  // namespace launcher::host
