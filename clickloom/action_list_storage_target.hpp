// What each platform's storage gives the save of a file (the target it
// writes to), and the save's buffering relies on.
#pragma once

#include <string_view>

#include "clickloom/action_list_storage.hpp"

namespace action_list_storage {

// Writes the next bytes of the new content; false on any failure.
bool WriteOut(FileSave::Target& target, std::string_view bytes);
// Makes everything written the file's content for good.
bool Finish(FileSave::Target& target);

}  // namespace action_list_storage
