// The save's buffering, the same on every platform: the bytes of many entries
// go to the platform in one write.
#include "clickloom/action_list_storage.hpp"

#include "clickloom/action_list_storage_target.hpp"

namespace action_list_storage {
namespace {
constexpr std::size_t kBufferBytes = std::size_t{64} << 10;
}

bool FileSave::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferBytes && !flush()) return false;
  if (bytes.size() >= kBufferBytes) return send(bytes);
  buffer_ += bytes;
  return !failed_;
}

bool FileSave::send(std::string_view bytes) {
  if (!failed_) failed_ = !WriteOut(*target_, bytes);
  return !failed_;
}

bool FileSave::flush() {
  const bool sent = send(buffer_);
  buffer_.clear();
  return sent;
}

bool SaveFile(const std::string& path, std::string_view bytes) {
  FileSave file(path);
  return file.Write(bytes) && file.Commit();
}

bool FileSave::Commit() {
  if (!flush()) return false;
  failed_ = !Finish(*target_);
  return !failed_;
}

}  // namespace action_list_storage
