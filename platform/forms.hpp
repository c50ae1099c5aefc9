// The forms toolkit that both programs stand on: forms with controls, one
// handler per control event, the modal dialogs, timers, the event pump and
// the program's start and end.
//
// Every backend (win32/, gtk/, null/) defines the members declared here that
// are not defined inline or in common/; the build links exactly one of them.
// No OS header is included: native handles cross as opaque pointers.
//
// Geometry is in twips (1/1440 inch, 15 to a pixel at 96 dpi). A control's
// place is relative to its container; a form's is its client area on the
// screen. Member names follow the toolkit vocabulary the programs are written
// in (AddItem, ListCount, Text, Caption, Show, Unload).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// A control's caption or text with its place in its container, in twips.
struct Design {
  std::string text;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

enum class BorderStyle { FixedSingle = 1, FixedDialog = 3, FixedToolWindow = 4 };

struct Font {
  std::string name;
  double points = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// Pixel art in XPM form (a C array of rows, 16 colours): the 32 x 32 and the
// 16 x 16 picture of one icon.
struct Icon {
  const char* const* large = nullptr;
  const char* const* small = nullptr;
};

struct FormDesign {
  std::string caption;
  BorderStyle border = BorderStyle::FixedSingle;
  int left = 0;  // client area on the screen, twips
  int top = 0;
  int width = 0;  // client area size, twips
  int height = 0;
  const Icon* icon = nullptr;  // nullptr: no icon
  bool show_in_taskbar = true;
  bool title_bar_buttons = true;  // false: no control menu, no Close box
  // With no title-bar buttons: Esc and the desktop's close (Alt+F4, a window
  // manager's close box) unload the form all the same, as they end a message
  // box whose only button is OK.
  bool closes_like_a_message_box = false;
};

// The platform handle of a form's window (HWND on Windows, GtkWindow* on GTK).
using NativeHandle = void*;

class Form;

// What a control is placed in: a form or a frame.
class Container {
 public:
  struct Impl;  // the backend's: where children go and where their origin lies
  Impl& container_impl() const { return *container_impl_; }
  Form& form() const { return *form_; }

  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

 protected:
  Container();
  ~Container();
  Form* form_ = nullptr;
  std::unique_ptr<Impl> container_impl_;
};

// Common to every control: its design and its place in the tab order, which
// is the order of construction within one form.
class Control {
 public:
  const Design& design() const { return design_; }
  int TabIndex() const { return tab_index_; }
  Container& container() const { return *container_; }

  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

 protected:
  Control(Container& container, Design design);
  ~Control() = default;

 private:
  Container* container_;
  Design design_;
  int tab_index_;
};

// A window. Construction loads it (the native window exists, hidden);
// Show runs Form_Load once, then shows it. Unload destroys the window: the
// object stays, with dead controls, until its owner drops it (see FormSlot).
// When the last loaded form of the program is unloaded, the program ends.
class Form : public Container {
 public:
  explicit Form(FormDesign design);
  virtual ~Form();

  void Show();
  // Runs the form's key-down handler as a function key pressed while the
  // form is active does, whichever of its controls has the focus; true when
  // the handler took the key, which then reaches no control.
  bool KeyDown(int key_code, bool shift) { return Form_KeyDown(key_code, shift); }
  // The window's title; an unchanged caption is not written again.
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Also what a close request from the desktop does to a form with
  // title-bar buttons (see common/form_rules.hpp).
  void Unload();
  bool Loaded() const { return loaded_.on; }
  NativeHandle hWnd() const;
  const FormDesign& form_design() const { return design_; }

  struct Impl;
  Impl& impl() const { return *impl_; }

  // How many forms of the program are loaded.
  static int LoadedCount() { return LoadedMark::count; }

 protected:
  virtual void Form_Load() {}
  // Sees each function key (F1 to F12, with Shift or not) pressed while the
  // form is active, before the focused control does; true takes the key.
  virtual bool Form_KeyDown(int /*key_code*/, bool /*shift*/) { return false; }
  // Runs when the window has gone, by Unload or by its close box.
  virtual void Form_Unload() {}

 private:
  friend class Control;  // takes its tab index as it is made
  int take_tab_index() { return next_tab_index_++; }

  // Counts the loaded forms of the program, whichever backend made them.
  struct LoadedMark {
    LoadedMark() { ++count; }
    ~LoadedMark() { clear(); }
    void clear() { count -= on ? 1 : 0, on = false; }
    bool on = true;
    static inline int count = 0;
  };

  FormDesign design_;
  std::string caption_ = design_.caption;
  std::unique_ptr<Impl> impl_;
  LoadedMark loaded_;
  bool load_ran_ = false;
  int next_tab_index_ = 0;
};

// A form that exists once: Show builds it afresh when it is not loaded
// (first use, or after it was unloaded) and shows it.
template <class F>
class FormSlot {
 public:
  F& Show() {
    if (!form_ || !form_->Loaded()) form_ = std::make_unique<F>();
    form_->Show();
    return *form_;
  }
  F* get() const { return form_ && form_->Loaded() ? form_.get() : nullptr; }

 private:
  std::unique_ptr<F> form_;
};

class Frame : public Container, public Control {
 public:
  Frame(Container& parent, Design design);
  ~Frame();
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

class Label : public Control {
 public:
  Label(Container& parent, Design design, Font font = {});
  ~Label();
  std::string Caption() const;
  // An unchanged caption is not written again: it would show nothing new.
  void SetCaption(const std::string& caption);
  const Font& font() const { return font_; }
  struct Impl;

 private:
  void write_caption(const std::string& caption);  // the backend's: shows it at once
  Font font_;
  std::unique_ptr<Impl> impl_;
};

class TextBox : public Control {
 public:
  TextBox(Container& parent, Design design, int max_length);
  ~TextBox();
  std::string Text() const;
  void SetText(const std::string& text);
  int MaxLength() const { return max_length_; }
  struct Impl;

 private:
  int max_length_;
  std::unique_ptr<Impl> impl_;
};

// A pick-only drop-down list: the user picks an entry and cannot type.
class DropDownList : public Control {
 public:
  DropDownList(Container& parent, Design design);
  ~DropDownList();
  void AddItem(const std::string& item);
  int ListCount() const;
  std::string List(int index) const;  // empty at or beyond the count
  int ListIndex() const;              // -1 while none is picked
  void SetListIndex(int index);       // as a user's pick
  std::string Text() const;           // the picked entry, empty if none
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Key codes of a key-down handler: the Windows virtual-key codes.
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKeyF1 = 0x70;  // F2 to F12 follow it
inline constexpr int kKeyF12 = 0x7B;
inline constexpr int kKeyF8 = kKeyF1 + 7;
inline constexpr int kKeyF9 = kKeyF1 + 8;

// A list box shows entries that the program keeps (`entries`, which must
// outlive it) and never holds a copy of them: the program changes them, then
// tells the list what it changed. Between the change and the notice the
// list may not be drawn, so both happen in one handler. An entry longer than
// rules::kShownCharacters is shown cut there; it stays whole in `entries`.
class ListBox : public Control {
 public:
  // on_key_down runs with the key code of each key pressed while the list
  // has the keyboard, of the keys it names: Delete.
  ListBox(Container& parent, Design design, const std::vector<std::string>& entries,
          std::function<void(int)> on_key_down = {});
  ~ListBox();
  // One entry was added at the end; the selection and the scrolled place stay.
  void ShowAppended();
  // The entry at `index` was removed; the selection stays with its entry and
  // goes with it.
  void ShowRemoved(int index);
  // Anything else changed (a load, a clear): shown afresh from the top, none selected.
  void ShowAll();
  int ListCount() const;         // how many entries it shows
  int ListIndex() const;         // the selected entry, -1 while none is
  void SetListIndex(int index);  // selects it; none outside the entries
  // Runs the key-down handler, as the user's key press in the list does.
  void KeyDown(int key_code) {
    if (on_key_down_) on_key_down_(key_code);
  }
  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::function<void(int)> on_key_down_;
  std::unique_ptr<Impl> impl_;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& parent, Design design, std::function<void()> on_click);
  ~CommandButton();
  // Runs the click handler, as a user's click does.
  void Click() { on_click_(); }
  struct Impl;

 private:
  std::function<void()> on_click_;
  std::unique_ptr<Impl> impl_;
};

class Image : public Control {
 public:
  Image(Container& parent, Design design, const Icon& picture);
  ~Image();
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Ticks on the GUI thread every interval while its form is loaded.
class Timer {
 public:
  Timer(Form& form, int interval_ms, std::function<void()> on_tick);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  int Interval() const { return interval_ms_; }
  void Tick() { on_tick_(); }
  struct Impl;

 private:
  int interval_ms_;
  std::function<void()> on_tick_;
  std::unique_ptr<Impl> impl_;
};

// One pair of a file type filter: the label shown and its patterns.
struct FileFilter {
  std::string label;
  std::vector<std::string> patterns;  // "*.cla"; "*.*" matches every name
};
// "label|pattern|label|pattern", patterns within a pair separated by ';'.
std::vector<FileFilter> ParseFilter(std::string_view filter);

// The Open and Save As dialogs. The Show calls return false on Cancel and
// leave FileName as it was; on OK FileName is the full path picked.
class CommonDialog {
 public:
  explicit CommonDialog(Form& owner) : owner_(&owner) {}
  std::string Filter;
  std::string FileName;
  bool ShowOpen();  // insists on nothing: a missing file is the caller's to report
  bool ShowSave();  // asks before replacing a file; adds no extension

 private:
  Form* owner_;
};

// Message box styles, by the Windows message box type numbers they are.
inline constexpr int kMsgBoxExclamation = 48;  // exclamation icon and OK
inline constexpr int kMsgBoxInformation = 64;  // information icon and OK
inline constexpr int kMsgBoxStop = 22;         // stop icon and Cancel / Try Again / Continue

// Modal message box of one of the styles above; returns the number of the
// button pressed.
int MsgBox(const std::string& prompt, int style, const std::string& title);

// Modal input box with OK and Cancel and an empty default: the typed text,
// empty on Cancel.
std::string InputBox(const std::string& prompt, const std::string& title);

// Cancels every modal dialog of the program that is open (message boxes,
// input boxes, Open and Save As), each as its own Esc would.
void CancelDialogs();

// Runs every pending event handler of the program and returns.
void DoEvents();
// Blocks until an event arrives or max_seconds have passed, then runs every
// pending event handler and returns. Never busy-waits.
void WaitEvents(double max_seconds);

// Closes every window and ends the program at once with `exit_status`; no
// handler runs again.
[[noreturn]] void End(int exit_status = 0);

enum class ConsoleStream { Output, Error };
// Writes text to the console, file or pipe that the program's standard
// output (or error) goes to. False when there is none to write to (a Windows
// program started from its icon): the caller shows the text another way.
bool WriteToConsole(const std::string& text, ConsoleStream stream);
// Text for whoever started the program: the console, or where there is none
// a message box titled `title` (information for output, a warning for errors).
void TellUser(const std::string& text, ConsoleStream stream, const std::string& title);

// How a program starts, as its command line asks.
struct Startup {
  // Builds the startup form once the desktop is open. Empty, with no
  // on_desktop either: the program ends at once with exit_status, and no
  // desktop is opened.
  std::function<std::unique_ptr<Form>()> make_form;
  // Runs once, after the startup form is shown, with the event loop running.
  std::function<void(Form&)> once_shown;
  // Instead of a startup form: runs once the desktop is open, with no window
  // and no event loop; its result is the exit status.
  std::function<int()> on_desktop;
  int exit_status = 0;
  // What the program ends with when the desktop cannot be opened.
  int exit_status_without_desktop = 1;
};
// Each program defines this; it is given the arguments after the program's
// own name, in UTF-8. The backend's entry point then shows the startup form
// and runs the event loop until the program ends.
Startup StartProgram(const std::vector<std::string>& arguments);

}  // namespace forms
