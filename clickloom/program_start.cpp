#include "clickloom/program_start.hpp"

#include "clickloom/core/command_line.hpp"
#include "clickloom/frm_main.hpp"

namespace {

// Text for whoever started the program; a box where there is no console.
void tell(const std::string& text, forms::ConsoleStream stream) {
  if (forms::WriteToConsole(text, stream)) return;
  forms::MsgBox(text,
                stream == forms::ConsoleStream::Output ? forms::kMsgBoxInformation
                                                       : forms::kMsgBoxExclamation,
                "Clickloom");
}

forms::Startup ended(int exit_status) {
  forms::Startup startup;
  startup.exit_status = exit_status;
  return startup;
}

// The list is loaded as Load List loads a picked file, and a later Save List
// or Load List starts from its name.
bool load(frmMain& form, const std::string& file) {
  form.CommonDialog1.FileName = file;
  return form.LoadList(file);
}

void play(frmMain& form, const std::string& file, std::int32_t passes) {
  // Exit and the close box end the program before the last pass.
  form.exit_status_on_close = command_line::kStopped;
  if (!load(form, file)) forms::End(command_line::kNotLoaded);
  const PlaybackEnd end = form.Play(passes);
  forms::End(end == PlaybackEnd::Stopped ? command_line::kStopped : command_line::kAllPassesRan);
}

}  // namespace

forms::Startup StartClickloom(const std::vector<std::string>& arguments) {
  using Kind = command_line::Request::Kind;
  const command_line::Request request = command_line::Read(arguments);
  switch (request.kind) {
    case Kind::Help:
      tell(command_line::HelpText(), forms::ConsoleStream::Output);
      return ended(0);
    case Kind::Version:
      tell(command_line::VersionText(), forms::ConsoleStream::Output);
      return ended(0);
    case Kind::UsageError:
      tell(command_line::UsageErrorText(request.error), forms::ConsoleStream::Error);
      return ended(command_line::kUsageError);
    case Kind::Window:
    case Kind::Play:
      break;
  }
  forms::Startup startup;
  startup.make_form = [] { return std::make_unique<frmMain>(); };
  if (request.kind == Kind::Play) {
    startup.once_shown = [request](forms::Form& form) {
      play(static_cast<frmMain&>(form), request.file, request.passes);
    };
  } else if (!request.file.empty()) {
    startup.once_shown = [request](forms::Form& form) {
      load(static_cast<frmMain&>(form), request.file);
    };
  }
  return startup;
}
