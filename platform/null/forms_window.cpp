// Headless forms: a form is shown or not, and its window handle is the form.
#include "platform/common/backend.hpp"
#include "platform/null/null_state.hpp"

namespace forms {

Container::Container() = default;
Container::~Container() = default;

Form::Form(FormDesign design) : design_(std::move(design)), impl_(std::make_unique<Impl>()) {
  form_ = this;
  container_impl_ = std::make_unique<Container::Impl>();
}

Form::~Form() = default;

NativeHandle Form::hWnd() const { return const_cast<Form*>(this); }

void backend::show_window(Form& form) { form.impl().shown = true; }

void backend::destroy_window(Form& form) { form.impl().shown = false; }

[[noreturn]] void End() { throw null_platform::ProgramEnded{}; }

}  // namespace forms

bool null_platform::is_shown(const forms::Form& form) {
  return form.Loaded() && form.impl().shown;
}
