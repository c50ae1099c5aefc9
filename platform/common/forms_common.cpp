// The rules of the forms layer that every backend shares.
#include "platform/common/backend.hpp"
#include "platform/common/form_rules.hpp"

namespace forms {

Control::Control(Container& container, Design design)
    : container_(&container),
      design_(std::move(design)),
      tab_index_(container.form().take_tab_index()) {}

void Form::Show() {
  if (!Loaded()) return;
  if (!load_ran_) {
    load_ran_ = true;
    Form_Load();
  }
  backend::show_window(*this);
}

void Form::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (Loaded()) backend::set_caption(*this);
}

void Form::Unload() {
  if (!Loaded()) return;
  backend::destroy_window(*this);
  loaded_.clear();
  Form_Unload();
  if (LoadedCount() == 0) End();
}

void Label::SetCaption(const std::string& caption) {
  // A timer that sets the same caption a hundred times a second (the viewer
  // with the pointer still) would otherwise redraw the label each time.
  if (caption != Caption()) write_caption(caption);
}

void DoEvents() { backend::do_events(); }

void WaitEvents(double max_seconds) { backend::wait_events(max_seconds); }

void rules::close_requested(Form& form) {
  const FormDesign& design = form.form_design();
  if (design.title_bar_buttons || design.closes_like_a_message_box) form.Unload();
}

int rules::picked_entry(int index, int count) { return index >= 0 && index < count ? index : -1; }

std::string_view rules::shown_text(std::string_view entry) {
  return backend::fitting_start({}, entry, kShownCharacters);
}

rules::Origin rules::children_origin(const Container& container) {
  if (&container == &container.form()) return {};
  // Forms and frames are the only containers.
  const auto& frame = static_cast<const Frame&>(container);
  const Origin outer = children_origin(frame.container());
  return {outer.left + frame.design().left, outer.top + frame.design().top};
}

void TellUser(const std::string& text, ConsoleStream stream, const std::string& title) {
  if (WriteToConsole(text, stream)) return;
  backend::show_text_box(
      text, stream == ConsoleStream::Output ? kMsgBoxInformation : kMsgBoxExclamation, title);
}

}  // namespace forms
