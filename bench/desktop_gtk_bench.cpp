// The main program's figures on the real desktop (GTK 3 and X11), each with
// a reference run beside it in the same session:
// - CPU share during a 10 s pause against the same pause waited out by
//   spinning, as a plain reading of Delay does; lateness of a wait's end
//   after 0.2 s, 1 s and 5 s against the system's sleep, and the
//   single-precision quantum of the clock;
// - the figures of program_figures.hpp (playback, Start Loop, the list
//   files), with Save List also beside a bare walk of GTK list stores, and
//   the time until the window answers (answer_figures.hpp);
// - the CPU time of 20 passes of a click, a 1 s pause and a click, against
//   xdotool doing the same clicks and sleeps;
// - Esc during a pause and during a settle, to the playback's end;
// - Start Loop answered with Enter and with a click on OK, against the OK
//   button's own keyboard activation.
// (The idle recording is measured from outside, by recording_bench.sh.)
// One JSON line per figure on standard output; --quick makes every run
// short, --files takes the Load List and Save List figures alone,
// --stops the stop figures, --answers
// the times until the window answers.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/answer_figures.hpp"
#include "bench/delay_figures.hpp"
#include "bench/dialog_answers.hpp"
#include "bench/figures.hpp"
#include "bench/gtk_dialog_answers.hpp"
#include "bench/program_figures.hpp"
#include "bench/stop_figures.hpp"
#include "bench/x_children.hpp"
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

bool quick = false;
int runs(int full) { return quick ? 1 : full; }

// The bare reference of Save List: two list stores holding the same rows,
// walked row by row, each entry written to the file as it comes through
// stdio's buffer.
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

// The passes of a click, a 1 s pause and a click: the program's CPU
// milliseconds from the answer to the end of Start Loop, and xdotool's for
// the same moves, clicks and sleeps in one command line.
void playback_beside_xdotool(frmMain& form) {
  const int passes = quick ? 2 : 20;
  bench::FillCodes(form, {"10-0900-0700-000", "00-0000-0000-001", "10-1000-0800-000"});
  std::vector<std::string> xdotool{"xdotool"};
  for (int pass = 0; pass < passes; ++pass) {
    for (const char* word : {"mousemove", "900", "700", "sleep", "0.2", "click", "1", "sleep", "1",
                             "mousemove", "1000", "800", "sleep", "0.2", "click", "1"}) {
      xdotool.emplace_back(word);
    }
  }
  std::vector<double> program, reference;
  for (int run = 0; run < runs(3); ++run) {
    bench::AnswerNextInputBox(std::to_string(passes));
    form.cmdStart.Click();
    program.push_back((bench::ProcessCpuSeconds() - bench::LastAnswerCpu()) * 1000);
    reference.push_back(bench::CpuSecondsToItsEnd(bench::StartProgram(xdotool)) * 1000);
  }
  PrintFigure("playback_passes_cpu", "ms", program);
  PrintFigure("playback_passes_cpu_xdotool", "ms", reference);
}

bench::BareSave bare_save_of(const action_list_file::Lists& lists) {
  auto stores = std::make_shared<const BareStores>(lists);
  return [stores](const std::string& path, bool synced) { bare_walk_save(*stores, path, synced); };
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
  // The Clickloom beside this program, as a shell or a desktop shortcut runs it.
  const std::string clickloom = desktop::ProgramPath(desktop::ProgramDirectory(), "clickloom");
  bench::PrintStopCommandFigures(
      form, "",
      [&clickloom] {
        gchar* argv[] = {const_cast<gchar*>(clickloom.c_str()), const_cast<gchar*>("--stop"),
                         nullptr};
        g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
      },
      quick);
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
  bool stops_alone = false;
  bool answers_alone = false;
  bool saves_alone = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    files_alone = files_alone || std::strcmp(argv[i], "--files") == 0;
    stops_alone = stops_alone || std::strcmp(argv[i], "--stops") == 0;
    answers_alone = answers_alone || std::strcmp(argv[i], "--answers") == 0;
    saves_alone = saves_alone || std::strcmp(argv[i], "--saves") == 0;
  }
  frmMain form;
  form.Show();
  forms::WaitEvents(0.5);  // the window shown and settled before anything is measured
  if (files_alone) {
    bench::PrintListFileFigures(form, "", quick, bare_save_of);
    return 0;
  }
  if (stops_alone) {
    stop_key(form);
    return 0;
  }
  if (saves_alone) {
    bench::PrintSaveFromReturnFigures(form, "", quick);
    return 0;
  }
  if (answers_alone) {
    bench::PrintAnswerFigures(form, "", quick);
    return 0;
  }

  bench::PrintPauseFigures("", quick);
  playback_beside_xdotool(form);
  bench::PrintLatenessFigures("", quick);
  bench::PrintProgramFigures(form, "", quick, bare_save_of);
  bench::PrintAnswerFigures(form, "", quick);
  bench::PrintSaveFromReturnFigures(form, "", quick);
  stop_key(form);
  answer_by_user(form);
  return 0;
}
