// Whether the desktop portal offers an interface on this desktop, asked of
// the bus and of the portal's backend descriptions, without opening a
// session, so that no dialog shows.
#pragma once

#include <string>

namespace gtk_backend {

struct PortalPresence {
  bool offered = false;
  std::string why_not;
};
// `interface` as clients call it, `backend_interface` as a backend
// implements it; `what` names it in `why_not` ("remote-desktop").
PortalPresence FindPortalInterface(const char* interface, const char* backend_interface,
                                   const char* what);

}  // namespace gtk_backend
