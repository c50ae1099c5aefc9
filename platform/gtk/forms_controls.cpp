// Frames, labels, text boxes, buttons and images as GTK widgets.
#include "platform/gtk/gtk_forms.hpp"

namespace forms {
namespace {

// The font of a label that names one; others keep the form's font.
PangoAttrList* attributes_of(const Font& font) {
  PangoAttrList* attributes = pango_attr_list_new();
  if (!font.name.empty())
    pango_attr_list_insert(attributes, pango_attr_family_new(font.name.c_str()));
  if (font.points > 0) {
    pango_attr_list_insert(attributes,
                           pango_attr_size_new(static_cast<int>(font.points * PANGO_SCALE)));
  }
  if (font.bold) pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  if (font.italic) pango_attr_list_insert(attributes, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (font.underline) {
    pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  }
  return attributes;
}

// A caption wider than its label is cut, so that the label keeps its size.
// Only such a caption is ellipsized: an ellipsized label measures its text
// several times over on every change (the whole text, the least it can
// shrink to, its height at that width, its own width), where a plain one
// measures it once, and a label that shows a live value changes often.
void fit_caption(GtkLabel* label) {
  gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_NONE);
  int width = 0;
  gtk_widget_get_size_request(GTK_WIDGET(label), &width, nullptr);
  int needed = 0;  // never less than the size requested
  gtk_widget_get_preferred_width(GTK_WIDGET(label), &needed, nullptr);
  if (needed > width) gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_END);
}

// A new look may widen the caption.
void on_style_updated(GtkWidget* label, gpointer) { fit_caption(GTK_LABEL(label)); }

// A caption that changes on every tick of a fast timer is fitted once a
// frame, just before the frame's layout, which then finds the measure made.
GQuark fit_pending() {
  static const GQuark quark = g_quark_from_static_string("clickloom-fit-pending");
  return quark;
}

gboolean fit_at_frame(GtkWidget* label, GdkFrameClock*, gpointer) {
  g_object_set_qdata(G_OBJECT(label), fit_pending(), nullptr);
  fit_caption(GTK_LABEL(label));
  return G_SOURCE_REMOVE;
}

void fit_before_next_frame(GtkWidget* label) {
  if (g_object_get_qdata(G_OBJECT(label), fit_pending()) != nullptr) return;
  g_object_set_qdata(G_OBJECT(label), fit_pending(), label);
  gtk_widget_add_tick_callback(label, fit_at_frame, nullptr, nullptr);
}

GtkWidget* new_label(const Design& design, const Font& font) {
  GtkWidget* label = gtk_label_new(design.text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_yalign(GTK_LABEL(label), 0);
  PangoAttrList* attributes = attributes_of(font);
  gtk_label_set_attributes(GTK_LABEL(label), attributes);
  pango_attr_list_unref(attributes);
  return label;
}

GtkWidget* new_entry(const Design& design, int max_length) {
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_max_length(GTK_ENTRY(entry), max_length);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 0);  // no minimum width of its own
  // A paste keeps what comes before its first line break, as a Windows
  // single-line edit does.
  g_object_set(entry, "truncate-multiline", TRUE, nullptr);
  gtk_entry_set_text(GTK_ENTRY(entry), design.text.c_str());
  return entry;
}

void on_clicked(GtkButton*, gpointer button) { static_cast<CommandButton*>(button)->Click(); }

GtkWidget* new_image(const Icon& picture) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(picture.large));
  GtkWidget* image = gtk_image_new_from_pixbuf(pixbuf);
  g_object_unref(pixbuf);
  gtk_widget_set_halign(image, GTK_ALIGN_START);
  gtk_widget_set_valign(image, GTK_ALIGN_START);
  return image;
}

}  // namespace

Frame::Frame(Container& parent, Design design)
    : Control(parent, std::move(design)),
      impl_(std::make_unique<Impl>(gtk_frame_new(this->design().text.c_str()))) {
  form_ = &parent.form();
  gtk_backend::place(parent, this->design(), impl_->frame.get());
  container_impl_ =
      std::make_unique<Container::Impl>(Container::Impl{parent.container_impl().layout});
}
Frame::~Frame() = default;

Label::Label(Container& parent, Design design, Font font)
    : Control(parent, std::move(design)),
      font_(std::move(font)),
      impl_(std::make_unique<Impl>(new_label(this->design(), font_))) {
  gtk_backend::place(parent, this->design(), impl_->label.get());
  fit_caption(GTK_LABEL(impl_->label.get()));  // in its window, with the window's font
  g_signal_connect(impl_->label.get(), "style-updated", G_CALLBACK(on_style_updated), nullptr);
}
Label::~Label() = default;

std::string Label::Caption() const { return gtk_label_get_text(GTK_LABEL(impl_->label.get())); }

void Label::write_caption(const std::string& caption) {
  gtk_label_set_text(GTK_LABEL(impl_->label.get()), caption.c_str());
  fit_before_next_frame(impl_->label.get());
}

TextBox::TextBox(Container& parent, Design design, int max_length)
    : Control(parent, std::move(design)),
      max_length_(max_length),
      impl_(std::make_unique<Impl>(new_entry(this->design(), max_length))) {
  gtk_backend::place(parent, this->design(), impl_->entry.get());
}
TextBox::~TextBox() = default;

std::string TextBox::Text() const { return gtk_entry_get_text(GTK_ENTRY(impl_->entry.get())); }

void TextBox::SetText(const std::string& text) {
  gtk_entry_set_text(GTK_ENTRY(impl_->entry.get()), text.c_str());
}

CommandButton::CommandButton(Container& parent, Design design, std::function<void()> on_click)
    : Control(parent, std::move(design)),
      on_click_(std::move(on_click)),
      impl_(std::make_unique<Impl>(gtk_button_new_with_label(this->design().text.c_str()))) {
  g_signal_connect(impl_->button.get(), "clicked", G_CALLBACK(on_clicked), this);
  gtk_backend::place(parent, this->design(), impl_->button.get());
}
CommandButton::~CommandButton() { g_signal_handlers_disconnect_by_data(impl_->button.get(), this); }

Image::Image(Container& parent, Design design, const Icon& picture)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>(new_image(picture))) {
  gtk_backend::place(parent, this->design(), impl_->image.get());
}
Image::~Image() = default;

}  // namespace forms
