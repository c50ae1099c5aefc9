// Headless frames, labels, text boxes, buttons and images: each keeps its
// state in memory.
#include "platform/common/backend.hpp"
#include "platform/null/null_state.hpp"

namespace forms {

// Builds controls whose whole visible state is a string or nothing at all, held in an Impl that
// each control owns. Starting text comes from the design, and later changes go through the
// setters. Label writes are also copied to the shared log, with the virtual time of each.
Frame::Frame(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  // A frame nested in another frame gets the same form as its parent, so controls inside it reach
  // the form at any depth.
  form_ = &parent.form();
  container_impl_ = std::make_unique<Container::Impl>();
}
Frame::~Frame() = default;

Label::Label(Container& parent, Design design, Font font)
    : Control(parent, std::move(design)), font_(std::move(font)), impl_(std::make_unique<Impl>()) {
  // The parameter has been moved from by now, so the text is read from the design the base class
  // holds. Set directly, this first caption does not enter the caption log.
  impl_->caption = this->design().text;
}
Label::~Label() = default;
std::string Label::Caption() const { return impl_->caption; }
void Label::write_caption(const std::string& caption) {
  impl_->caption = caption;
  null_backend::state().label_captions.push_back({this, caption, null_backend::state().now});
}

TextBox::TextBox(Container& parent, Design design, int max_length)
    : Control(parent, std::move(design)), max_length_(max_length), impl_(std::make_unique<Impl>()) {
  impl_->text = this->design().text;
}
TextBox::~TextBox() = default;
std::string TextBox::Text() const { return impl_->text; }
void TextBox::SetText(const std::string& text) { impl_->text = text; }

CommandButton::CommandButton(Container& parent, Design design, std::function<void()> on_click)
    : Control(parent, std::move(design)),
      on_click_(std::move(on_click)),
      impl_(std::make_unique<Impl>()) {}
CommandButton::~CommandButton() = default;

Image::Image(Container& parent, Design design, const Icon&)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {}
Image::~Image() = default;

}  // namespace forms

void null_platform::type_into(forms::TextBox& box, const std::string& text) {
  const std::string kept = box.Text();
  // Typing adds at the end of the kept text, and only the part that fitting_start returns for the
  // box's limit.
  box.SetText(kept + std::string(forms::backend::fitting_start(kept, text, box.MaxLength())));
}
