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
  // The list holds plain pointers and owns no form; the destructor takes the form out again, so no
  // entry outlives its form.
  null_backend::state().forms.push_back(this);
}

Form::~Form() { std::erase(null_backend::state().forms, this); }

// The handle is the form's own address, which lets is_topmost match logged window calls to a form
// by comparing handles.
NativeHandle Form::hWnd() const { return const_cast<Form*>(this); }

void backend::show_window(Form& form) { form.impl().shown = true; }

void backend::set_caption(Form& form) {
  null_backend::state().window_captions.emplace_back(&form, form.Caption());
}

void backend::destroy_window(Form& form) { form.impl().shown = false; }

// Every window closes at once; the program unwinds back to the test.
[[noreturn]] void End(int exit_status) {
  for (Form* form : null_backend::state().forms) backend::destroy_window(*form);
  // Thrown rather than exiting, so the test process lives on. start_program turns it into an exit
  // status while the form is being made and shown; thrown from a later action, it reaches whoever
  // pumps the events.
  throw null_platform::ProgramEnded{exit_status};
}

bool WriteToConsole(const std::string& text, ConsoleStream stream) {
  null_backend::State& state = null_backend::state();
  // Without a console the text is dropped, not kept for later, and false tells the caller so.
  if (state.no_console) return false;
  (stream == ConsoleStream::Output ? state.console_output : state.console_errors) += text;
  return true;
}

void backend::show_text_box(const std::string& text, int style, const std::string& title) {
  MsgBox(text, style, title);
}

}  // namespace forms

null_platform::Started null_platform::start_program(const forms::Startup& startup) {
  Started started;
  if (startup.on_desktop) {
    // Runs outside the try block, so a ProgramEnded thrown here passes on to the caller instead of
    // becoming an exit status.
    started.exit_status = startup.on_desktop();
    return started;
  }
  if (!startup.make_form) {
    started.exit_status = startup.exit_status;
    return started;
  }
  try {
    started.form = startup.make_form();
    started.form->Show();
    if (startup.once_shown) startup.once_shown(*started.form);
  } catch (const ProgramEnded& ended) {
    // If the form was already made when the program ended, started.form still holds it, next to
    // the exit status.
    started.exit_status = ended.exit_status;
  }
  return started;
}

const std::string& null_platform::console_output() { return null_backend::state().console_output; }
const std::string& null_platform::console_errors() { return null_backend::state().console_errors; }
void null_platform::set_no_console(bool none) { null_backend::state().no_console = none; }

bool null_platform::is_shown(const forms::Form& form) { return form.Loaded() && form.impl().shown; }

void null_platform::focus(forms::Control& control) {
  forms::Form::Impl& form = control.container().form().impl();
  form.focus = &control;
  // Cleared for every control, so that press_enter does not click a button that has lost the
  // focus.
  form.focus_button = nullptr;
}

void null_platform::focus(forms::CommandButton& button) {
  // The cast picks the Control overload; without it this function would call itself forever. It
  // must come first, because that overload clears focus_button.
  focus(static_cast<forms::Control&>(button));
  button.container().form().impl().focus_button = &button;
}

const forms::Control* null_platform::focused(const forms::Form& form) { return form.impl().focus; }

void null_platform::press_enter(forms::Form& form) {
  if (form.impl().focus_button) form.impl().focus_button->Click();
}

void null_platform::request_close(forms::Form& form) { forms::rules::close_requested(form); }
