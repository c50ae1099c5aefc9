#include "bench/answer_figures.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "bench/action_lists.hpp"
#include "bench/answer_probe.hpp"
#include "bench/dialog_answers.hpp"
#include "bench/figures.hpp"
#include "clickloom/action_list_storage.hpp"

namespace bench {
namespace {

double milliseconds_of(const std::function<void()>& work) {
  const double before = MonotonicSeconds();
  work();
  return (MonotonicSeconds() - before) * 1000;
}

// The window settled: every redraw and idle task of what came before done.
void settle() {
  // Events handled in one round can queue redraws or idle work for the next, so a single round
  // would not be enough.
  for (int i = 0; i < 20; ++i) forms::WaitEvents(0.005);
}

// Milliseconds from the handler's start until the window answers again.
double answered_ms(frmMain& form, const std::function<void()>& handler) {
  // The probe has to be asking before the handler runs: its question then waits while the handler
  // holds the event loop, and the seconds from Start() include the handler's own time.
  AnswerProbe probe(form.hWnd());
  probe.Start();
  handler();
  return probe.Wait() * 1000;
}

// The reference: the file's bytes read and parsed, nothing shown.
double read_and_parse_ms(const std::string& path) {
  return milliseconds_of([&] {
    // When ReadFile gives nothing, parsing is skipped and the sample holds the read attempt alone.
    const auto file = action_list_storage::ReadFile(path);
    if (file) action_list_file::Parse(file->bytes);
  });
}

// The division drops the remainder: 10000 gives 10k, but 1000 and 1500 would both give 1k. Sizes
// measured together must differ in this short form, or their figures share a name.
std::string size_name(std::size_t entries) {
  return entries >= 1000000 ? std::to_string(entries / 1000000) + "m"
         : entries >= 1000  ? std::to_string(entries / 1000) + "k"
                            : std::to_string(entries);
}

std::string write_file(const std::filesystem::path& folder, const std::string& name,
                       const std::string& bytes) {
  const std::string path = (folder / name).string();
  // The unnamed stream is closed at the end of this statement, so the bytes are written out before
  // the path is used. Binary mode keeps the line ends as they are given; text mode on Windows
  // would lengthen them and change the file's size.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct Into {
  const char* name;
  std::size_t entries;
};

// One file for each size, loaded over each of the three starting lists. The reading reference does
// not depend on what the list held before, so its samples are gathered across all three: with 3
// runs, every answer figure has 3 samples and the read figure has 9.
void loads(frmMain& form, const std::string& prefix, int runs,
           const std::filesystem::path& folder) {
  const std::vector<Into> intos = {{"empty", 0}, {"short", 10}, {"long", 100000}};
  for (std::size_t entries : {std::size_t{10}, std::size_t{250}, std::size_t{10000},
                              std::size_t{100000}, action_list_file::kMostEntries}) {
    const auto lists = ActionLists(entries);
    const std::string path =
        write_file(folder, "load.cla", action_list_file::Format(lists.texts, lists.codes));
    std::vector<double> read;
    for (const Into& into : intos) {
      std::vector<double> answered;
      for (int each = 0; each < runs; ++each) {
        // The load of the run before has changed the list, so the starting one is put back for
        // each sample.
        form.ShowList(ActionList(ActionLists(into.entries)));
        settle();
        answered.push_back(answered_ms(form, [&] { form.LoadList(path); }));
        read.push_back(read_and_parse_ms(path));
      }
      PrintFigure(prefix + "answer_load_" + size_name(entries) + "_into_" + into.name, "ms",
                  answered);
    }
    PrintFigure(prefix + "answer_load_" + size_name(entries) + "_read", "ms", read);
  }
}

// Load List of `path` into an empty list, beside reading and parsing it.
void load_into_empty(frmMain& form, const std::string& figure, int runs, const std::string& path) {
  std::vector<double> answered, read;
  for (int each = 0; each < runs; ++each) {
    form.ShowList({});
    settle();
    answered.push_back(answered_ms(form, [&] { form.LoadList(path); }));
    read.push_back(read_and_parse_ms(path));
  }
  PrintFigure(figure, "ms", answered);
  PrintFigure(figure + "_read", "ms", read);
}

// One text entry as large as a file may be.
void largest_entry(frmMain& form, const std::string& prefix, int runs,
                   const std::filesystem::path& folder) {
  // The rest of the file: its quotes and line end, the separator's line and
  // the code's.
  constexpr std::size_t kOtherBytes = 4 + 5 + 20;
  // Fills the file up to kLargestFile exactly. The code's line is 16 characters, two quotes and a
  // two-byte line end, which makes the 20 above; a longer code below would need a larger
  // kOtherBytes.
  const std::size_t bytes = action_list_storage::kLargestFile - kOtherBytes;
  const std::string path =
      write_file(folder, "entry.cla",
                 action_list_file::Format({std::string(bytes, 'x')}, {"10-0001-0001-000"}));
  load_into_empty(form, prefix + "answer_load_largest_entry", runs, path);
}

// As many texts and codes as a file may hold, each as long as the file
// size limit leaves room for: the most work a file that loads can make.
void largest_list(frmMain& form, const std::string& prefix, int runs,
                  const std::filesystem::path& folder) {
  const std::size_t entries = action_list_file::kMostEntries;
  constexpr std::size_t kQuotesAndLineEnd = 4;
  // The file has 2 * entries + 1 lines: texts, separator and codes. Rounding down keeps the total
  // within the limit: 1000 bytes and 4 entries would give 1000 / 9 = 111 bytes a line, 107 of them
  // content, and 8 * 111 + 5 = 893 bytes in all. The quotient must not be below 4, as the unsigned
  // subtraction would wrap.
  const std::size_t each =
      action_list_storage::kLargestFile / (2 * entries + 1) - kQuotesAndLineEnd;
  const std::vector<std::string> list(entries, std::string(each, 'x'));
  const std::string path = write_file(folder, "list.cla", action_list_file::Format(list, list));
  load_into_empty(form, prefix + "answer_load_largest_list", runs, path);
}

void clear_delete_save(frmMain& form, const std::string& prefix, int runs,
                       const std::filesystem::path& folder) {
  const ActionList most(ActionLists(action_list_file::kMostEntries));
  const std::string saved = (folder / "saved.cla").string();
  std::vector<double> clear, remove, save, format_and_write;
  for (int each = 0; each < runs; ++each) {
    // Each of the three steps shows the full list anew, since the step before may have changed it.
    form.ShowList(most);
    settle();
    clear.push_back(answered_ms(form, [&] { form.cmdClearList.Click(); }));

    form.ShowList(most);
    // The middle row leaves half of the list to follow the deleted one. It is selected before
    // settle(), so that drawing the selection is not timed.
    form.lstActions.SetListIndex(most.text_count() / 2);
    settle();
    remove.push_back(answered_ms(form, [&] { form.lstActions.KeyDown(forms::kKeyDelete); }));

    form.ShowList(most);
    settle();
    std::filesystem::remove(saved);  // no question about replacing it
    // The answer is arranged before the click, because the dialog opens and is answered while
    // Click() is still running.
    AnswerNextFileDialog(saved);
    form.cmdSave.Click();
    // Counting from the dialog's answer leaves out the time the dialog took to open. The sample
    // ends when Click() returns, without a probe.
    save.push_back((MonotonicSeconds() - LastAnswerTime()) * 1000);
    // The reference then creates a new file, as the timed save did, instead of replacing one.
    std::filesystem::remove(saved);
    format_and_write.push_back(
        milliseconds_of([&] { action_list_storage::SaveFile(saved, *most.Format()); }));
  }
  PrintFigure(prefix + "answer_clear_most", "ms", clear);
  PrintFigure(prefix + "answer_delete_most", "ms", remove);
  PrintFigure(prefix + "answer_save_most", "ms", save);
  PrintFigure(prefix + "answer_save_most_format_write", "ms", format_and_write);
}

// When `path` comes into being, as another program polling the folder would
// see it: a save's new file takes the name whole, by a rename.
class FileAppearance {
 public:
  explicit FileAppearance(std::string path)
      : path_(std::move(path)), watcher_([this] {
          std::error_code ignored;
          const double given_up = MonotonicSeconds() + 30;
          while (!stop_ && MonotonicSeconds() < given_up &&
                 !std::filesystem::exists(path_, ignored)) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
          }
          appeared_ = MonotonicSeconds();
        }) {}
  ~FileAppearance() {
    stop_ = true;
    Wait();
  }
  // When it came (or the watch gave up, after 30 s).
  double Wait() {
    if (watcher_.joinable()) watcher_.join();
    return appeared_;
  }

 private:
  std::string path_;
  std::atomic<bool> stop_ = false;
  double appeared_ = 0;
  std::thread watcher_;
};

// Save List from the user's Return in Save As to the file in place, for the
// most entries and for 10, taken in turns: the difference is what the list's
// length costs, the dialog's own work left out. Beside it the reference: the
// same bytes, made beforehand, written, flushed and renamed into place.
void save_from_return(frmMain& form, const std::string& prefix, int runs,
                      const std::filesystem::path& folder) {
  const ActionList most(ActionLists(action_list_file::kMostEntries));
  const ActionList few(ActionLists(10));
  const std::string most_bytes = *most.Format();
  const std::string saved = (folder / "returned.cla").string();
  const auto from_return = [&](const ActionList& list) {
    form.ShowList(list);
    settle();
    std::filesystem::remove(saved);
    FileAppearance appearance(saved);
    AnswerNextFileDialogWithReturn(saved);
    form.cmdSave.Click();
    const double in_place = appearance.Wait();
    return (in_place - LastReturnTime()) * 1000;
  };
  std::vector<double> beyond_few, few_alone, reference;
  for (int each = 0; each < runs; ++each) {
    const double few_ms = from_return(few);
    beyond_few.push_back(from_return(most) - few_ms);
    few_alone.push_back(few_ms);
    // The first write after the program's save and the removal of its file
    // took some 20 ms more now and then; a second one at once never did: the
    // reference is that second one.
    for (bool timed : {false, true}) {
      std::filesystem::remove(saved);
      const double ms = milliseconds_of([&] { action_list_storage::SaveFile(saved, most_bytes); });
      if (timed) reference.push_back(ms);
    }
  }
  PrintFigure(prefix + "return_save_most", "ms", beyond_few);
  PrintFigure(prefix + "return_save_10", "ms", few_alone);
  PrintFigure(prefix + "return_save_most_bytes", "ms", reference);
  form.ShowList({});
}

}  // namespace

void PrintSaveFromReturnFigures(frmMain& form, const std::string& prefix, bool quick) {
  const std::filesystem::path folder = NewFolder("clickloom-saves-");
  save_from_return(form, prefix, quick ? 1 : 5, folder);
  std::filesystem::remove_all(folder);
}

void PrintAnswerFigures(frmMain& form, const std::string& prefix, bool quick) {
  const int runs = quick ? 1 : 3;
  const std::filesystem::path folder = NewFolder("clickloom-answers-");
  loads(form, prefix, runs, folder);
  largest_entry(form, prefix, runs, folder);
  largest_list(form, prefix, runs, folder);
  clear_delete_save(form, prefix, runs, folder);
  // Takes the last large list off the form, so that whatever is measured next does not start with
  // it.
  form.ShowList({});
  std::filesystem::remove_all(folder);
}

}  // namespace bench
