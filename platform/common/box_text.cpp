/*
 * Sorts console lines into paragraphs, where a line either extends the paragraph before it or
 * starts a new one, then joins them with one or two line breaks.
 */
#include "platform/common/box_text.hpp"

#include <vector>

namespace forms {
namespace {

enum class Kind { Prose, Row, Line };

struct Paragraph {
  Kind kind;
  std::string text;
};

bool goes_on(const Paragraph& paragraph) {
  const char last = paragraph.text.empty() ? '.' : paragraph.text.back();
  return last != '.' && last != ':';
}

}  // namespace

std::string BoxText(std::string_view console_text) {
  std::vector<Paragraph> paragraphs;
  std::vector<bool> blank_before;
  bool blank = false;
  while (!console_text.empty()) {
    const std::size_t end = console_text.find('\n');
    std::string_view line = console_text.substr(0, end);
    console_text.remove_prefix(end == std::string_view::npos ? console_text.size() : end + 1);
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos) {
      // Blank lines before the first paragraph are dropped, and a run of them counts once.
      blank = !paragraphs.empty();
      continue;
    }
    line.remove_prefix(indent);
    // After a blank line there is nothing to extend, so the next line starts its own paragraph.
    Paragraph* last = paragraphs.empty() || blank ? nullptr : &paragraphs.back();
    // Searched once the indent is gone, so the indent itself is not taken for the gap between
    // columns.
    const std::size_t gap = line.find("  ");
    if (indent == 0 && last != nullptr && last->kind == Kind::Prose && goes_on(*last)) {
      last->text += " " + std::string(line);
      continue;
    }
    if (indent > 0 && gap == std::string_view::npos && last != nullptr && last->kind == Kind::Row) {
      last->text += " " + std::string(line);
      continue;
    }
    Paragraph paragraph{indent == 0 ? Kind::Prose : Kind::Line, std::string(line)};
    if (indent > 0 && gap != std::string_view::npos) {
      // For "-h   Help" the gap is at 2 and the description starts at 5, which gives "-h – Help".
      const std::string_view description = line.substr(line.find_first_not_of(' ', gap));
      paragraph = {Kind::Row,
                   std::string(line.substr(0, gap)) + " \u2013 " + std::string(description)};
    }
    paragraphs.push_back(std::move(paragraph));
    // Grows in step with paragraphs, as the joining loop reads both by one index.
    blank_before.push_back(blank);
    blank = false;
  }
  std::string text;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) text += blank_before[i] ? "\n\n" : "\n";
    text += paragraphs[i].text;
  }
  return text;
}

}  // namespace forms
