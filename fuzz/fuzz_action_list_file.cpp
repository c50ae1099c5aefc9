// The action list reader on any bytes: it never fails on content, and what it
// loaded saves and loads again as the same lists (the codes cut or filled to
// one per text, as saving does).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clickloom/core/action_list_file.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lists = action_list_file::Parse(bytes);
  fuzz::require(lists.has_value() == !bytes.empty(), "only an empty file holds no entry");
  if (!lists) return 0;

  auto expected = *lists;
  expected.codes.resize(expected.texts.size());
  const auto again = action_list_file::Parse(action_list_file::Format(lists->texts, lists->codes));
  fuzz::require(again.has_value(), "a saved list loads");
  fuzz::require(again->texts == expected.texts, "the texts load back as saved");
  fuzz::require(again->codes == expected.codes, "the codes load back as saved");
  return 0;
}
