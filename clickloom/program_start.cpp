/*
 * Turns the command line into the Startup that the forms layer runs. Help, version, usage errors
 * and the stop request do their work at once and return only an exit status, while the desktop
 * check is handed over as a function to run later. The other two requests hand over a factory for
 * the main window and, where a file was named, a callback that gets the window once it is shown.
 * From there a plain load leaves the window open, but a --play run ends the program itself with a
 * status for its outcome.
 */
#include "clickloom/program_start.hpp"

#include "clickloom/core/command_line.hpp"
#include "clickloom/frm_main.hpp"
#include "platform/desktop.hpp"

namespace {

void tell(const std::string& text, forms::ConsoleStream stream) {
  forms::TellUser(text, stream, "Clickloom");
}

forms::Startup ended(int exit_status) {
  forms::Startup startup;
  startup.exit_status = exit_status;
  return startup;
}

// The list is loaded as Load List loads a picked file, and a later Save List
// or Load List starts from its name.
bool load(frmMain& form, const std::string& file) {
  // Set before the load, so the name stays in the dialog even when loading fails.
  form.CommonDialog1.FileName = file;
  return form.LoadList(file);
}

// Nothing of --play waits for a person: what Load List would show in a box
// goes to standard error.
void play(frmMain& form, const std::string& file, std::int32_t passes) {
  // Exit and the close box end the program before the last pass.
  form.exit_status_on_close = command_line::kStopped;
  form.CommonDialog1.FileName = file;
  // FillLists is called directly because LoadList would open a message box. It is also false for a
  // file read only in part or with too many entries, so a shortened list is never played.
  if (!form.FillLists(file)) {
    forms::WriteToConsole("clickloom: " + file + ": File Not Found.\n",
                          forms::ConsoleStream::Error);
    forms::End(command_line::kNotLoaded);
  }
  // The cases have no break: each relies on forms::End not returning, or control would run on into
  // the next one.
  switch (form.Play(passes)) {
    case PlaybackEnd::AllPassesRan:
      forms::End(command_line::kAllPassesRan);
    case PlaybackEnd::Stopped:
      forms::End(command_line::kStopped);
    case PlaybackEnd::NoClickPath:
      forms::WriteToConsole(desktop::DesktopInputPaths().no_clicks + "\n",
                            forms::ConsoleStream::Error);
      forms::End(command_line::kNoClickPath);
    case PlaybackEnd::ClickPathBroken:
      forms::WriteToConsole(BreakSentence(form.PlaybackBreak()) + "\n",
                            forms::ConsoleStream::Error);
      // Shares its status with NoClickPath; only the text on standard error tells the two apart.
      forms::End(command_line::kNoClickPath);
  }
}

int check() {
  const desktop::InputPaths& paths = desktop::DesktopInputPaths();
  tell(command_line::CheckText({paths.session, paths.clicks, paths.no_clicks, paths.stop,
                                paths.pointer, paths.consent}),
       forms::ConsoleStream::Output);
  // The report is printed either way; the status alone tells a script whether clicks have a path.
  return paths.clicks.empty() ? command_line::kNoClickPath : 0;
}

int stop_every_playback() {
  // Negative means the session could not be reached, zero that no playback was told, and a
  // positive result gives success.
  const int told = desktop::StopOtherPlaybacks();
  if (told < 0) {
    forms::WriteToConsole("clickloom: cannot reach the desktop session to stop its playbacks.\n",
                          forms::ConsoleStream::Error);
    return command_line::kNoDesktop;
  }
  return told > 0 ? 0 : command_line::kNothingStopped;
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
    case Kind::Stop:
      return ended(stop_every_playback());
    case Kind::Check: {  // on the desktop, with no window
      forms::Startup startup;
      // Passed uncalled, to run once there is a desktop; the status below covers the case where
      // there is none.
      startup.on_desktop = check;
      startup.exit_status_without_desktop = command_line::kNoClickPath;
      return startup;
    }
    case Kind::Window:
    case Kind::Play:
      break;
  }
  forms::Startup startup;
  startup.make_form = [] { return std::make_unique<frmMain>(); };
  if (request.kind == Kind::Play) {
    startup.exit_status_without_desktop = command_line::kNoClickPath;
    // The request is captured by value because the callback runs after this function has returned.
    // The cast holds because make_form creates nothing but a frmMain.
    startup.once_shown = [request](forms::Form& form) {
      play(static_cast<frmMain&>(form), request.file, request.passes);
    };
  } else if (!request.file.empty()) {
    startup.once_shown = [request](forms::Form& form) {
      // The result is dropped: LoadList has already told the user of a failure, and the window
      // stays open with whatever entries were read.
      load(static_cast<frmMain&>(form), request.file);
    };
  }
  return startup;
}
