// Headless forms: a form is shown or not, and its window handle is the form.
#include <algorithm>

#include "platform/common/backend.hpp"
#include "platform/common/form_rules.hpp"
#include "platform/null/null_state.hpp"

namespace forms {

Container::Container() = default;
Container::~Container() = default;

Form::Form(FormDesign design) : design_(std::move(design)), impl_(std::make_unique<Impl>()) {
  form_ = this;
  container_impl_ = std::make_unique<Container::Impl>();
  null_platform::state().forms.push_back(this);
}

Form::~Form() { std::erase(null_platform::state().forms, this); }

NativeHandle Form::hWnd() const { return const_cast<Form*>(this); }

void backend::show_window(Form& form) { form.impl().shown = true; }

void backend::destroy_window(Form& form) { form.impl().shown = false; }

// Every window closes at once; the program unwinds back to the test.
[[noreturn]] void End() {
  for (Form* form : null_platform::state().forms) backend::destroy_window(*form);
  throw null_platform::ProgramEnded{};
}

}  // namespace forms

bool null_platform::is_shown(const forms::Form& form) { return form.Loaded() && form.impl().shown; }

void null_platform::request_close(forms::Form& form) { forms::rules::close_requested(form); }
