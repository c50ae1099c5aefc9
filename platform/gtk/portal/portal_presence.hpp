// Whether the desktop portal offers an interface on this desktop, asked of
// the bus and of the portal's backend descriptions, without opening a
// session, so that no dialog shows.
#pragma once

#include <cstdint>
#include <string>

namespace gtk_backend {

struct PortalPresence {
  bool offered = false;
  std::string why_not;
  // The interface's version; 0 where a portal slow to start did not say
  // in time (taken at its word: the first use asks it).
  std::uint32_t version = 0;
  // The bus name of the backend that serves the interface on this desktop,
  // where its description names one.
  std::string backend_bus_name = {};
};
// `interface` as clients call it, `backend_interface` as a backend
// implements it; `what` names it in `why_not` ("remote-desktop").
PortalPresence FindPortalInterface(const char* interface, const char* backend_interface,
                                   const char* what);

}  // namespace gtk_backend
