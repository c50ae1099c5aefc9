// Frames, labels, buttons and images as standard child windows.
#include "platform/desktop.hpp"
#include "platform/win32/win32_forms.hpp"
#include "platform/win32/win32_text.hpp"

namespace forms {

Frame::Frame(Container& parent, Design design)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  // A frame is a container as well as a control. It takes its form from the parent, so a frame
  // within a frame still leads to the same form.
  form_ = &parent.form();
  container_impl_ = std::make_unique<Container::Impl>();
  impl_->window = win32_backend::create_control(*this, L"BUTTON", BS_GROUPBOX);
  // Behind the controls drawn in it, which it would otherwise cover.
  SetWindowPos(impl_->window, HWND_BOTTOM, 0, 0, 0, 0,
               desktop::SWP_NOSIZE | desktop::SWP_NOMOVE | SWP_NOACTIVATE);
}
// The destructors are defined here, where Impl is a complete type, as deleting it requires.
Frame::~Frame() = default;

Label::Label(Container& parent, Design design, Font font)
    : Control(parent, std::move(design)), font_(std::move(font)), impl_(std::make_unique<Impl>()) {
  // The font passed is the member, since the argument has already been moved from. SS_NOPREFIX
  // keeps an ampersand as text: "A&B" shows as written, not as an underlined B.
  impl_->window =
      win32_backend::create_control(*this, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, 0, &font_);
}
Label::~Label() = default;
std::string Label::Caption() const { return win32_backend::window_text(impl_->window); }
void Label::write_caption(const std::string& caption) {
  SetWindowTextW(impl_->window, win32_backend::widen(caption).c_str());
}

CommandButton::CommandButton(Container& parent, Design design, std::function<void()> on_click)
    : Control(parent, std::move(design)),
      on_click_(std::move(on_click)),
      impl_(std::make_unique<Impl>()) {
  // The window keeps a plain pointer to this object, so the button must stay at its address while
  // the window can still report clicks.
  impl_->window = win32_backend::create_control(*this, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
  // The form's window procedure finds the handler of a click through this.
  SetWindowLongPtrW(impl_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}
CommandButton::~CommandButton() = default;

Image::Image(Container& parent, Design design, const Icon& picture)
    : Control(parent, std::move(design)), impl_(std::make_unique<Impl>()) {
  impl_->window = win32_backend::create_control(*this, L"STATIC", SS_ICON);
  // The static control only borrows the icon; impl_ owns it and has to keep it for as long as the
  // window draws it.
  impl_->icon = win32_backend::create_icon(picture.large);
  SendMessageW(impl_->window, STM_SETICON, reinterpret_cast<WPARAM>(impl_->icon.get()), 0);
}
Image::~Image() = default;

}  // namespace forms
