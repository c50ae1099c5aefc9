// The remote-desktop portal's path is not in this build yet.
#include "platform/gtk/pointer_path.hpp"

namespace gtk_backend {

std::unique_ptr<PointerPath> OpenRemoteDesktopPortal(std::string& why_not) {
  why_not = "the remote-desktop portal is not built in";
  return nullptr;
}

}  // namespace gtk_backend
