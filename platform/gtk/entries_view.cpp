// The entries view: a GtkWidget with a window of its own, implementing
// GtkScrollable. Its rows are counted by the view itself (`count`), which
// follows the entries only when told, so it never draws a row it was not
// told of. The vertical adjustment spans count x row height; a draw reads
// the entries of the rows in sight alone. It styles itself as a list view
// ("treeview", class "view"), so the theme's colours, selection and focus
// look apply as to any list.
#include "platform/gtk/entries_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/common/form_rules.hpp"
#include "platform/gtk/entries_accessible.hpp"

namespace gtk_backend {
namespace {

// Declares the class struct and the checked cast GTK_BACKEND_ENTRIES_VIEW, through which the GTK
// callbacks below get from a GtkWidget or GObject to the view's own fields.
G_DECLARE_FINAL_TYPE(EntriesView, entries_view, GTK_BACKEND, ENTRIES_VIEW, GtkWidget)

struct _EntriesView {
  // Must stay the first member: GObject's casts rely on the view and its GtkWidget sharing one
  // address.
  GtkWidget parent;
  // Borrowed, never freed here. It is null until new_entries_view sets it, which is harmless while
  // `count` is 0, as row_text checks the count first.
  const std::vector<std::string>* entries;
  // The rows told of so far; it can differ from the vector's size between a change and its notice.
  int count;
  int selected;    // -1 while none is
  int row_height;  // in pixels; 0 until measured in the current font
  // Each adjustment is null until its property is first set and again after dispose, so every use
  // checks. Once set, the view owns a reference.
  GtkAdjustment* hadjustment;
  GtkAdjustment* vadjustment;
  GtkScrollablePolicy hscroll_policy;
  GtkScrollablePolicy vscroll_policy;
};

// Numbering starts at 1 because GObject reserves property id 0.
enum { kPropHadjustment = 1, kPropVadjustment, kPropHscrollPolicy, kPropVscrollPolicy };

// GtkScrollable needs no interface initialiser here: its contract is met by the four properties
// that the class overrides.
G_DEFINE_TYPE_WITH_CODE(EntriesView, entries_view, GTK_TYPE_WIDGET,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_SCROLLABLE, nullptr))

// One text line of the view's font: every row is this high.
int row_height(EntriesView* self) {
  // Measured once and cached, since drawing, scrolling and hit testing all ask for it.
  // style_updated sets it back to 0 when the font may have changed.
  if (self->row_height == 0) {
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(self), "Ag");
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    // At least one pixel, because draw, button_press and key_press divide by this height.
    self->row_height = std::max(height, 1);
  }
  return self->row_height;
}

double scrolled_to(const EntriesView* self) {
  return self->vadjustment != nullptr ? gtk_adjustment_get_value(self->vadjustment) : 0;
}

// GTK clamps the value to the adjustment's range and emits "value-changed" only if it moved; that
// signal queues the redraw.
void scroll_to(EntriesView* self, double value) {
  if (self->vadjustment != nullptr) gtk_adjustment_set_value(self->vadjustment, value);
}

// The adjustments take the rows' height and the visible area's; the
// scrolled place stays where it still can.
void configure_adjustments(EntriesView* self) {
  GtkWidget* widget = GTK_WIDGET(self);
  const double width = gtk_widget_get_allocated_width(widget);
  const double page = gtk_widget_get_allocated_height(widget);
  const double row = row_height(self);
  // The range equals the page, so there is never anything to scroll sideways; long rows are cut
  // instead.
  if (self->hadjustment != nullptr) {
    gtk_adjustment_configure(self->hadjustment, 0, 0, width, width * 0.1, width * 0.9, width);
  }
  if (self->vadjustment != nullptr) {
    // Never less than the page, which keeps the clamp's upper bound at 0 or more. With rows of 20
    // in a page of 100, 3 rows give 100 and no scrolling, while 50 rows give 1000 and a highest
    // value of 900. Removing one row at 900 then pulls the value back to 880.
    const double upper = std::max(page, row * self->count);
    const double value = std::clamp(gtk_adjustment_get_value(self->vadjustment), 0.0, upper - page);
    // A page step leaves one row in common with the last page, 80 for a page of 100 and rows of
    // 20, but is never less than a row in a very short view.
    gtk_adjustment_configure(self->vadjustment, value, 0, upper, row, std::max(row, page - row),
                             page);
  }
}

// For a change in the rows or their height. The redraw is queued explicitly because the scrolled
// value may stay the same, and then no signal asks for one.
void rows_changed(EntriesView* self) {
  configure_adjustments(self);
  gtk_widget_queue_draw(GTK_WIDGET(self));
}

// Selects `row` (-1: none) and scrolls as little as brings it in sight.
void select_row(EntriesView* self, int row) {
  const int previous = self->selected;
  self->selected = row;
  // With rows of 20, a page of 100 and a value of 40, rows 2 to 6 are in full sight. Row 1 starts
  // at 20 and scrolls to 20; row 7 ends at 160, past 140, and scrolls to 60; row 4 scrolls
  // nothing.
  if (row >= 0 && self->vadjustment != nullptr) {
    const double height = row_height(self);
    const double top = row * height;
    const double value = gtk_adjustment_get_value(self->vadjustment);
    const double page = gtk_adjustment_get_page_size(self->vadjustment);
    if (top < value || page <= 0) {  // not yet laid out: from the top
      scroll_to(self, top);
    } else if (top + height > value + page) {
      scroll_to(self, top + height - page);
    }
  }
  gtk_widget_queue_draw(GTK_WIDGET(self));
  // Sent after `selected` holds the new row. Picking the same row again can scroll it back into
  // sight but tells the reader nothing.
  if (row != previous) accessible_selection_moved(GTK_WIDGET(self), previous);
}

// Serves both directions; `slot` is the field to replace. Null asks for a fresh adjustment, so
// after this call the slot is never null.
void set_adjustment(EntriesView* self, GtkAdjustment** slot, GtkAdjustment* adjustment) {
  if (adjustment != nullptr && *slot == adjustment) return;
  // The old adjustment may live on elsewhere, so its handler must go before the reference does, or
  // it could later call into a destroyed view.
  if (*slot != nullptr) {
    g_signal_handlers_disconnect_by_data(*slot, self);
    g_object_unref(*slot);
  }
  // A new adjustment has a floating reference, which the sink below takes over; one that is
  // already owned gains a reference. Either way the slot holds exactly one to release.
  if (adjustment == nullptr) adjustment = gtk_adjustment_new(0, 0, 0, 0, 0, 0);
  *slot = GTK_ADJUSTMENT(g_object_ref_sink(adjustment));
  // Swapped, so that the view arrives as the first argument, the widget that gtk_widget_queue_draw
  // expects.
  g_signal_connect_swapped(adjustment, "value-changed", G_CALLBACK(gtk_widget_queue_draw), self);
  // A replacement knows nothing of the rows yet and gets its range and page here.
  configure_adjustments(self);
}

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(object);
  switch (id) {
    case kPropHadjustment:
      set_adjustment(self, &self->hadjustment, GTK_ADJUSTMENT(g_value_get_object(value)));
      break;
    case kPropVadjustment:
      set_adjustment(self, &self->vadjustment, GTK_ADJUSTMENT(g_value_get_object(value)));
      break;
    case kPropHscrollPolicy:
      self->hscroll_policy = static_cast<GtkScrollablePolicy>(g_value_get_enum(value));
      break;
    case kPropVscrollPolicy:
      self->vscroll_policy = static_cast<GtkScrollablePolicy>(g_value_get_enum(value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(object);
  switch (id) {
    case kPropHadjustment:
      g_value_set_object(value, self->hadjustment);
      break;
    case kPropVadjustment:
      g_value_set_object(value, self->vadjustment);
      break;
    case kPropHscrollPolicy:
      g_value_set_enum(value, self->hscroll_policy);
      break;
    case kPropVscrollPolicy:
      g_value_set_enum(value, self->vscroll_policy);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

// GObject may run dispose more than once. Clearing each slot to null makes a second pass skip it,
// and the null checks elsewhere keep later calls harmless.
void dispose(GObject* object) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(object);
  for (GtkAdjustment** slot : {&self->hadjustment, &self->vadjustment}) {
    if (*slot == nullptr) continue;
    g_signal_handlers_disconnect_by_data(*slot, self);
    g_clear_object(slot);
  }
  G_OBJECT_CLASS(entries_view_parent_class)->dispose(object);
}

// Replaces the parent's handler without chaining up, so it must itself create the window, attach
// it and mark the widget realized.
void realize(GtkWidget* widget) {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_CHILD;
  attributes.x = allocation.x;
  attributes.y = allocation.y;
  attributes.width = allocation.width;
  attributes.height = allocation.height;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.visual = gtk_widget_get_visual(widget);
  // Scrolling is the scrolled window's: the wheel's events pass on to it.
  attributes.event_mask = gtk_widget_get_events(widget) | GDK_EXPOSURE_MASK |
                          GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK;
  // The mask names the optional attributes that GDK is to honour; without it the position and
  // visual set above would be ignored.
  GdkWindow* window = gdk_window_new(gtk_widget_get_parent_window(widget), &attributes,
                                     GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  // The widget takes over the window's reference, so there is no unref here.
  gtk_widget_set_window(widget, window);
  // Registering routes the window's events to this widget, without which no click or exposure
  // would reach it.
  gtk_widget_register_window(widget, window);
  gtk_widget_set_realized(widget, TRUE);
}

void size_allocate(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  // Before realizing there is no window to move; realize then creates it from the allocation
  // stored above.
  if (gtk_widget_get_realized(widget)) {
    gdk_window_move_resize(gtk_widget_get_window(widget), allocation->x, allocation->y,
                           allocation->width, allocation->height);
  }
  // The page size follows the new height, and a view that grows at the end of its rows is scrolled
  // back so that no gap opens below them.
  configure_adjustments(GTK_BACKEND_ENTRIES_VIEW(widget));
}

// The list box keeps its design size: the view asks for no more than a row.
void preferred_width(GtkWidget*, gint* minimum, gint* natural) { *minimum = *natural = 1; }
void preferred_height(GtkWidget* widget, gint* minimum, gint* natural) {
  *minimum = 1;
  *natural = row_height(GTK_BACKEND_ENTRIES_VIEW(widget));
}

void style_updated(GtkWidget* widget) {
  GTK_WIDGET_CLASS(entries_view_parent_class)->style_updated(widget);
  // Zero makes rows_changed measure again. The scrolled place is kept in pixels: at 200, rows
  // growing from 20 to 25 move the top from row 10 to row 8.
  GTK_BACKEND_ENTRIES_VIEW(widget)->row_height = 0;
  rows_changed(GTK_BACKEND_ENTRIES_VIEW(widget));
}

std::string_view row_text(const EntriesView* self, int row) {
  const auto index = static_cast<std::size_t>(row);
  // Both limits matter: when an entry has left the vector but the view is not yet told, `count` is
  // one too high and the last row reads as empty.
  if (row < 0 || row >= self->count || index >= self->entries->size()) return {};
  return forms::rules::shown_text((*self->entries)[index]);
}

// The rows in sight alone, each cut at the view's edge; the selected one in
// the theme's selected colours, with the focus mark while the view has the
// keyboard.
gboolean draw(GtkWidget* widget, cairo_t* cr) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(widget);
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  gtk_render_background(style, cr, 0, 0, width, height);
  const int row_h = row_height(self);
  const double top = scrolled_to(self);
  GtkBorder padding;  // the theme's inset of the text from the view's sides
  gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, nullptr);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  // Held at 0 or more, since Pango takes a width of -1 as no limit and would stop cutting the
  // text.
  pango_layout_set_width(layout, std::max(width - padding.left - padding.right, 0) * PANGO_SCALE);
  // Starts at the row that the top edge crosses: scrolled to 50 with rows of 20, that is row 2,
  // drawn at -10. In a view 100 high, row 7 at 90 is the last drawn, and row 8 at 110 ends the
  // loop.
  for (int row = static_cast<int>(top / row_h); row < self->count; ++row) {
    const double y = row * static_cast<double>(row_h) - top;
    if (y >= height) break;
    const std::string_view text = row_text(self, row);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    // Saved and restored around each row, so that the selected state does not carry over to the
    // rows after it.
    gtk_style_context_save(style);
    if (row == self->selected) {
      // Adds to the current state rather than replacing it, so the theme can still tell, say, a
      // selected row in a focused view from one in an unfocused view.
      gtk_style_context_set_state(
          style,
          static_cast<GtkStateFlags>(gtk_style_context_get_state(style) | GTK_STATE_FLAG_SELECTED));
      gtk_render_background(style, cr, 0, y, width, row_h);
    }
    gtk_render_layout(style, cr, padding.left, y, layout);
    if (row == self->selected && gtk_widget_has_visible_focus(widget)) {
      gtk_render_focus(style, cr, 0, y, width, row_h);
    }
    gtk_style_context_restore(style);
  }
  g_object_unref(layout);
  // With none selected, the mark goes round the view: its keys start there.
  if (self->selected < 0 && gtk_widget_has_visible_focus(widget)) {
    gtk_render_focus(style, cr, 0, 0, width, height);
  }
  return FALSE;
}

// A left click picks the row under it; below the last row it picks none.
gboolean button_press(GtkWidget* widget, GdkEventButton* event) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(widget);
  if (!gtk_widget_has_focus(widget)) gtk_widget_grab_focus(widget);
  // A double click also arrives as ordinary presses, which have already selected the row, so its
  // extra event is swallowed.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return TRUE;
  // From the view's pixels to a row: y 35 scrolled by 50 is 85, and with rows of 20 that is row 4.
  // Floor, unlike a plain cast, turns a position just above the first row into -1 rather than 0.
  const int row = static_cast<int>(std::floor((event->y + scrolled_to(self)) / row_height(self)));
  if (row >= 0 && row < self->count) select_row(self, row);
  return TRUE;
}

// The arrows move the selection a row, Page Up and Down a visible area less
// one row, Home and End to the ends; with none selected, the first row is
// the one to move from.
gboolean key_press(GtkWidget* widget, GdkEventKey* key) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(widget);
  // A view of 110 with rows of 20 holds 5 whole rows and so moves 4. The least is 1, so that the
  // page keys still move in a view of one row.
  const int page_rows = std::max(1, gtk_widget_get_allocated_height(widget) / row_height(self) - 1);
  // With none selected, Up and Down pick row 0 itself, while Page Down counts from row 0 and lands
  // a page further on.
  const int from = std::max(self->selected, 0);
  int to = 0;
  switch (key->keyval) {
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      to = self->selected < 0 ? 0 : from - 1;
      break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      to = self->selected < 0 ? 0 : from + 1;
      break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      to = from - page_rows;
      break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      to = from + page_rows;
      break;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      to = 0;
      break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      to = self->count - 1;
      break;
    default:
      return GTK_WIDGET_CLASS(entries_view_parent_class)->key_press_event(widget, key);
  }
  // Targets past the ends stop there: Page Down by 4 from row 8 of 10 gives 12, held to 9. An
  // empty view is skipped, as the clamp would have no valid range.
  if (self->count > 0) select_row(self, std::clamp(to, 0, self->count - 1));
  // Handled even when the selection cannot move, so an arrow at either end does not go on to move
  // the focus to another widget.
  return TRUE;
}

void entries_view_class_init(EntriesViewClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  object_class->dispose = dispose;
  // The accessors must already be set when properties are installed, and the names must be exactly
  // those of GtkScrollable.
  g_object_class_override_property(object_class, kPropHadjustment, "hadjustment");
  g_object_class_override_property(object_class, kPropVadjustment, "vadjustment");
  g_object_class_override_property(object_class, kPropHscrollPolicy, "hscroll-policy");
  g_object_class_override_property(object_class, kPropVscrollPolicy, "vscroll-policy");
  GtkWidgetClass* widget_class = GTK_WIDGET_CLASS(klass);
  widget_class->realize = realize;
  widget_class->size_allocate = size_allocate;
  widget_class->get_preferred_width = preferred_width;
  widget_class->get_preferred_height = preferred_height;
  widget_class->style_updated = style_updated;
  widget_class->draw = draw;
  widget_class->button_press_event = button_press;
  widget_class->key_press_event = key_press;
  gtk_widget_class_set_css_name(widget_class, "treeview");
  // GTK creates the accessible from this type when one is first asked for; the accessible_ calls
  // in this code keep it informed.
  gtk_widget_class_set_accessible_type(widget_class, entries_accessible_get_type());
  gtk_widget_class_set_accessible_role(widget_class, ATK_ROLE_LIST);
}

void entries_view_init(EntriesView* self) {
  self->entries = nullptr;
  self->count = 0;
  // Not 0, which is the first row.
  self->selected = -1;
  self->row_height = 0;
  self->hadjustment = nullptr;
  self->vadjustment = nullptr;
  self->hscroll_policy = GTK_SCROLL_MINIMUM;
  self->vscroll_policy = GTK_SCROLL_MINIMUM;
  GtkWidget* widget = GTK_WIDGET(self);
  // Must agree with realize, which gives the widget a window of its own; drawing and event
  // positions are then relative to the view's corner.
  gtk_widget_set_has_window(widget, TRUE);
  gtk_widget_set_can_focus(widget, TRUE);
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), GTK_STYLE_CLASS_VIEW);
}

}  // namespace

// The result carries a floating reference, which the container it is added to takes over. Its
// count stays 0 even if `entries` is already filled, until entries_replaced is called.
GtkWidget* new_entries_view(const std::vector<std::string>& entries) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(g_object_new(entries_view_get_type(), nullptr));
  self->entries = &entries;
  return GTK_WIDGET(self);
}

int shown_count(GtkWidget* view) { return GTK_BACKEND_ENTRIES_VIEW(view)->count; }

// One call for each entry, made once the entry is in the vector: the count goes up by one and is
// not read from the vector.
void entries_appended(GtkWidget* view) {
  ++GTK_BACKEND_ENTRIES_VIEW(view)->count;
  rows_changed(GTK_BACKEND_ENTRIES_VIEW(view));
  accessible_row_appended(view);
}

// `index` is the row's place before the removal. An index outside the rows shown changes nothing
// and sends no notice.
void entry_removed(GtkWidget* view, int index) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(view);
  if (index < 0 || index >= self->count) return;
  --self->count;
  const bool was_selected = self->selected == index;
  // With row 5 selected, removing row 2 makes it 4, removing row 5 leaves none, and removing row 7
  // changes nothing.
  if (was_selected) {
    self->selected = -1;
  } else if (self->selected > index) {
    --self->selected;
  }
  rows_changed(self);
  // Comes last, so the accessible finds the new count and selection. It is told `was_selected`
  // because the view no longer knows.
  accessible_row_removed(view, index, was_selected);
}

void entries_replaced(GtkWidget* view) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(view);
  self->count = static_cast<int>(self->entries->size());
  // Read before the reset, for the notice below. The selection is cleared directly rather than
  // through select_row, so that the reader gets one notice of the whole change.
  const bool had_selection = self->selected >= 0;
  self->selected = -1;
  scroll_to(self, 0);
  rows_changed(self);
  accessible_rows_replaced(view, had_selection);
}

int selected_entry(GtkWidget* view) { return GTK_BACKEND_ENTRIES_VIEW(view)->selected; }

void select_entry(GtkWidget* view, int index) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(view);
  // The index is settled against the count first, as select_row accepts whatever row it is given.
  select_row(self, forms::rules::picked_entry(index, self->count));
}

// Returns a copy, which stays valid when the entries change later.
std::string shown_entry_text(GtkWidget* view, int row) {
  return std::string(row_text(GTK_BACKEND_ENTRIES_VIEW(view), row));
}

GdkRectangle entry_area(GtkWidget* view, int row) {
  EntriesView* self = GTK_BACKEND_ENTRIES_VIEW(view);
  const int height = row_height(self);
  // With rows of 20 scrolled by 50, row 3 lies at 10 and row 1 at -30. The row is not checked, so
  // one past the end gets the place it would have.
  const double y = static_cast<double>(row) * height - scrolled_to(self);
  return {0, static_cast<int>(y), gtk_widget_get_allocated_width(view), height};
}

}  // namespace gtk_backend
