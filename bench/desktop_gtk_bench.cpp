// The main program's figures on the real desktop (GTK 3 and X11), each with
// a reference run beside it in the same session:
// - CPU share during a 10 s pause and during a 60-click playback, against
//   the same work waited out by spinning, as a plain reading of Delay does;
// - the time from each cursor move to its button press as an independent X
//   client sees it, for both runs;
// - lateness of a wait's end after 0.2 s, 1 s and 5 s, against the
//   system's sleep, and the single-precision quantum of the clock;
// - Start Loop with 2,147,483,647 over an empty list and a list of
//   unplayable entries, against a count of 1;
// - Load List and Save List of 1 k, 10 k and 100 k entries, against plain
//   reads and writes of the same bytes, and Save List against a bare walk
//   of list stores holding the same rows that writes the file as it goes;
// - Esc during a pause and during a settle, to the playback's end;
// - Start Loop answered with Enter and with a click on OK, against the OK
//   button's own keyboard activation.
// Commands are timed from the moment their dialog is answered. One JSON line
// per figure on standard output; --quick makes every run short, --files
// takes the Load List and Save List figures alone.
#include <gtk/gtk.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/action_lists.hpp"
#include "bench/click_watcher_client.hpp"
#include "bench/delay_figures.hpp"
#include "bench/figures.hpp"
#include "bench/gtk_dialog_answers.hpp"
#include "bench/stop_figures.hpp"
#include "clickloom/frm_main.hpp"
#include "platform/desktop.hpp"
#include "platform/gtk/gtk_session.hpp"

// Last: Xlib's macros clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace {

using bench::MonotonicSeconds;
using bench::PrintFigure;
using bench::ProcessCpuSeconds;

bool quick = false;
int runs(int full) { return quick ? 1 : full; }

// Percent of one core used from `cpu` and `wall` (seconds) on to now.
double share_since(double cpu, double wall) {
  return 100 * (ProcessCpuSeconds() - cpu) / (MonotonicSeconds() - wall);
}

// Start Loop answered with `count`; the seconds from the answer to its end,
// and the CPU share over them.
struct Timed {
  double seconds;
  double cpu_share;
};
Timed start_loop(frmMain& form, const char* count) {
  bench::AnswerNextInputBox(count);
  form.cmdStart.Click();
  return {MonotonicSeconds() - bench::LastAnswerTime(),
          share_since(bench::LastAnswerCpu(), bench::LastAnswerTime())};
}

void playback_cpu(frmMain& form) {
  std::vector<std::string> codes;
  const std::vector<desktop::POINT> points = bench::ClickPoints();
  for (const auto& point : points) {
    codes.push_back("10-" + std::to_string(point.x) + "-0" + std::to_string(point.y) + "-000");
  }
  if (quick) codes.resize(5);
  std::vector<double> program, spinning, program_settle, spinning_settle;
  for (int run = 0; run < runs(3); ++run) {
    bench::FillCodes(form, codes);
    {
      bench::ClickWatcher watcher;
      program.push_back(start_loop(form, "1").cpu_share);
      for (double ms : watcher.MoveToPressMilliseconds()) program_settle.push_back(ms);
    }
    bench::ClickWatcher watcher;
    spinning.push_back(bench::CpuShareOf([&] {
      bench::SpinningClicks({points.begin(), points.begin() + static_cast<long>(codes.size())});
    }));
    for (double ms : watcher.MoveToPressMilliseconds()) spinning_settle.push_back(ms);
  }
  PrintFigure("playback_cpu", "%", program);
  PrintFigure("playback_cpu_spinning", "%", spinning);
  PrintFigure("move_to_press", "ms", program_settle);
  PrintFigure("move_to_press_spinning", "ms", spinning_settle);
}

void start_loop_largest_count(frmMain& form) {
  std::vector<std::string> unplayable;
  for (int i = 0; i < 25; ++i) {
    for (const char* code :
         {"< Left Click > at (120,45)", "", "99-0001-0001-000", "00-0000-0000-000"}) {
      unplayable.push_back(code);
    }
  }
  for (const auto& [name, codes] :
       {std::pair{"empty", std::vector<std::string>{}}, std::pair{"unplayable", unplayable}}) {
    bench::FillCodes(form, codes);
    std::vector<double> largest, one;
    for (int run = 0; run < runs(10); ++run) {
      largest.push_back(start_loop(form, "2147483647").seconds * 1000);
      one.push_back(start_loop(form, "1").seconds * 1000);
    }
    PrintFigure(std::string("start_loop_largest_") + name, "ms", largest);
    PrintFigure(std::string("start_loop_one_") + name, "ms", one);
  }
}

// Load List: the milliseconds from the answer to the handler's end, and on
// to the moment the window has handled all that the new lists gave it to do
// (the list views measure their rows then) and answers the user again.
struct Loaded {
  double handler_ms;
  double idle_ms;
};
Loaded load_list(frmMain& form, const std::string& path) {
  bench::AnswerNextFileDialog(path);
  form.cmdLoad.Click();
  const double handler_ms = (MonotonicSeconds() - bench::LastAnswerTime()) * 1000;
  forms::DoEvents();
  return {handler_ms, (MonotonicSeconds() - bench::LastAnswerTime()) * 1000};
}

double save_list(frmMain& form, const std::string& path, std::vector<double>& name_checks) {
  std::filesystem::remove(path);  // no question about replacing it
  bench::AnswerNextFileDialog(path);
  form.cmdSave.Click();
  name_checks.push_back(bench::LastAnswerCheckSeconds() * 1000);
  return (MonotonicSeconds() - bench::LastAnswerTime()) * 1000;
}

// The bare reference of Save List: two list stores holding the same rows,
// walked row by row, each entry written to the file as it comes through
// stdio's buffer. `synced` adds what a save that never loses a list needs
// too: the bytes flushed to the disk under a new name, then renamed into place.
struct BareStores {
  explicit BareStores(const action_list_file::Lists& lists)
      : texts(filled(lists.texts)), codes(filled(lists.codes)) {}
  ~BareStores() {
    g_object_unref(texts);
    g_object_unref(codes);
  }
  static GtkListStore* filled(const std::vector<std::string>& entries) {
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    for (const std::string& entry : entries) {
      gtk_list_store_insert_with_values(store, nullptr, -1, 0, entry.c_str(), -1);
    }
    return store;
  }
  GtkListStore* texts;
  GtkListStore* codes;
};

void write_rows(GtkListStore* store, FILE* file) {
  GtkTreeModel* model = GTK_TREE_MODEL(store);
  GtkTreeIter row;
  for (bool more = gtk_tree_model_get_iter_first(model, &row); more;
       more = gtk_tree_model_iter_next(model, &row)) {
    GValue text = G_VALUE_INIT;  // the store's quickest way to hand out one text
    gtk_tree_model_get_value(model, &row, 0, &text);
    std::fputc('"', file);
    std::fputs(g_value_get_string(&text), file);
    std::fputs("\"\r\n", file);
    g_value_unset(&text);
  }
}

void bare_walk_save(const BareStores& stores, const std::string& path, bool synced) {
  const std::string written = synced ? path + ".new" : path;
  FILE* file = std::fopen(written.c_str(), "wb");
  write_rows(stores.texts, file);
  std::fputs("\"-\"\r\n", file);
  write_rows(stores.codes, file);
  std::fflush(file);
  if (synced) fsync(fileno(file));
  std::fclose(file);
  if (synced) std::rename(written.c_str(), path.c_str());
}

double milliseconds_of(const std::function<void()>& work) {
  const double before = MonotonicSeconds();
  work();
  return (MonotonicSeconds() - before) * 1000;
}

void load_and_save(frmMain& form) {
  std::string pattern = (std::filesystem::temp_directory_path() / "clickloom-bench-XXXXXX");
  const std::filesystem::path folder = mkdtemp(pattern.data());
  for (std::size_t entries : {1000u, 10000u, 100000u}) {
    const auto lists = bench::ActionLists(entries);
    const std::string bytes = action_list_file::Format(lists.texts, lists.codes);
    const std::string source = (folder / "source.cla").string();
    std::ofstream(source, std::ios::binary) << bytes;
    const std::string saved = (folder / "saved.cla").string();
    std::vector<double> load, load_idle, save, read, write, name_checks, walk, walk_synced;
    const BareStores stores(lists);
    for (int run = 0; run < runs(5); ++run) {
      const Loaded loaded = load_list(form, source);
      load.push_back(loaded.handler_ms);
      load_idle.push_back(loaded.idle_ms);
      save.push_back(save_list(form, saved, name_checks));
      read.push_back(milliseconds_of([&] {
        std::ifstream in(source, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
      }));
      write.push_back(milliseconds_of(
          [&] { std::ofstream(saved, std::ios::binary | std::ios::trunc) << bytes; }));
      walk.push_back(milliseconds_of([&] { bare_walk_save(stores, saved, false); }));
      walk_synced.push_back(milliseconds_of([&] { bare_walk_save(stores, saved, true); }));
    }
    const std::string size = std::to_string(entries / 1000) + "k";
    PrintFigure("load_list_" + size, "ms", load);
    PrintFigure("load_list_" + size + "_idle", "ms", load_idle);
    PrintFigure("load_list_" + size + "_read", "ms", read);
    PrintFigure("save_list_" + size, "ms", save);
    PrintFigure("save_list_" + size + "_write", "ms", write);
    PrintFigure("save_list_" + size + "_walk", "ms", walk);
    PrintFigure("save_list_" + size + "_walk_synced", "ms", walk_synced);
    PrintFigure("save_as_name_check_" + size, "ms", name_checks);
  }
  std::filesystem::remove_all(folder);
}

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

void press_escape() {
  const KeyCode escape = XKeysymToKeycode(x_display(), XK_Escape);
  XTestFakeKeyEvent(x_display(), escape, True, CurrentTime);
  XTestFakeKeyEvent(x_display(), escape, False, CurrentTime);
  XFlush(x_display());
}

// When the last Escape press came to the root window, where the program's
// grab sends it; this filter sees it before the program's own.
double escape_arrived = 0;
GdkFilterReturn note_escape(GdkXEvent* native, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(native);
  if (event->type == KeyPress && event->xkey.keycode == XKeysymToKeycode(x_display(), XK_Escape)) {
    escape_arrived = MonotonicSeconds();
  }
  return GDK_FILTER_CONTINUE;
}

void stop_key(frmMain& form) {
  gdk_window_add_filter(gdk_get_default_root_window(), note_escape, nullptr);
  bench::PrintStopFigures(
      form, "", press_escape, [] { return escape_arrived; }, quick);
  gdk_window_remove_filter(gdk_get_default_root_window(), note_escape, nullptr);
}

// Start Loop over an empty list returns as soon as it has its answer.
void answer_by_user(frmMain& form) {
  bench::FillCodes(form, {});
  for (const auto& [name, how] : {std::pair{"enter", bench::UserAnswer::EnterKey},
                                  std::pair{"click", bench::UserAnswer::ClickOnOk},
                                  std::pair{"activation", bench::UserAnswer::ActivationOfOk}}) {
    std::vector<double> samples;
    for (int run = 0; run < runs(10); ++run) {
      bench::AnswerNextInputBoxAsUser("1", how);
      form.cmdStart.Click();
      samples.push_back((MonotonicSeconds() - bench::LastUserActionTime()) * 1000);
    }
    PrintFigure(std::string("start_loop_by_") + name, "ms", samples);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_backend::open_desktop(&argc, &argv)) return 1;
  bool files_alone = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    files_alone = files_alone || std::strcmp(argv[i], "--files") == 0;
  }
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured
  if (files_alone) {
    load_and_save(form);
    return 0;
  }

  bench::PrintPauseFigures("", quick);
  playback_cpu(form);
  bench::PrintLatenessFigures("", quick);
  start_loop_largest_count(form);
  load_and_save(form);
  stop_key(form);
  answer_by_user(form);
  return 0;
}
