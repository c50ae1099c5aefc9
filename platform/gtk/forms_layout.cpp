// Where controls go on a form's client area, in pixels of this screen.
#include <cmath>

#include "platform/common/form_rules.hpp"
#include "platform/gtk/gtk_forms.hpp"
#include "platform/gtk/gtk_platform.hpp"

namespace gtk_backend {

int to_pixels(int twips) {
  double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
  if (dpi <= 0) dpi = 96;  // no resolution set: X's own default
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void place(forms::Container& container, const forms::Design& design, GtkWidget* widget) {
  const forms::rules::Origin origin = forms::rules::children_origin(container);
  gtk_widget_set_size_request(widget, to_pixels(design.width), to_pixels(design.height));
  gtk_layout_put(container.container_impl().layout, widget, to_pixels(origin.left + design.left),
                 to_pixels(origin.top + design.top));
  gtk_widget_show(widget);
  container.form().impl().tab_order.push_back(widget);
}

}  // namespace gtk_backend

// Every control puts its widget on the client area once, as it is made, so
// the form's tab order holds it at the control's tab index.
forms::NativeHandle gtk_platform::control_widget(const forms::Control& control) {
  const std::vector<GtkWidget*>& widgets = control.container().form().impl().tab_order;
  const auto index = static_cast<std::size_t>(control.TabIndex());
  return index < widgets.size() ? widgets[index] : nullptr;
}
