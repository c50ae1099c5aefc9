// Where controls go on a form's client area, in pixels of this screen.
#include <cmath>

#include "platform/gtk/gtk_forms.hpp"

namespace gtk_backend {

int to_pixels(int twips) {
  double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
  if (dpi <= 0) dpi = 96;  // no resolution set: X's own default
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void place(forms::Container& container, const forms::Design& design, GtkWidget* widget) {
  const forms::Container::Impl& origin = container.container_impl();
  gtk_widget_set_size_request(widget, to_pixels(design.width), to_pixels(design.height));
  gtk_layout_put(origin.layout, widget, to_pixels(origin.left + design.left),
                 to_pixels(origin.top + design.top));
  gtk_widget_show(widget);
  container.form().impl().tab_order.push_back(widget);
}

}  // namespace gtk_backend
