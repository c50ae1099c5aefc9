# Run as a script: fails when a file of the portable core (CORE_DIR) includes
# anything but a C++ standard header (<string>, never <unistd.h> or
# <gtk/gtk.h>) or a header of the core itself ("clickloom/core/....hpp").
# Touches STAMP when every include passes.
file(GLOB core_files ${CORE_DIR}/*.hpp ${CORE_DIR}/*.cpp)
set(allowed "^[ \t]*#[ \t]*include[ \t]*(<[a-z_0-9]+>|\"clickloom/core/[a-z_0-9]+\\.hpp\")")
set(faults "")
foreach(file IN LISTS core_files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "${allowed}")
      string(APPEND faults "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "The portable core includes more than the standard library and "
                      "itself:${faults}")
endif()
file(TOUCH ${STAMP})
