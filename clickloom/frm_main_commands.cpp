// The main window's commands that leave the lists alone: About, Exit and
// Run Posiscope.
#include "clickloom/frm_main.hpp"
#include "platform/desktop.hpp"

namespace {
constexpr int kShowNormal = 1;
}

void frmMain::cmdAbout_Click() { about.Show(); }

void frmMain::cmdExit_Click() {
  Unload();
  forms::End(exit_status_on_close);
}

void frmMain::cmdRunC_Click() {
  const std::string viewer = desktop::ProgramPath(desktop::ProgramDirectory(), "posiscope");
  if (desktop::StartProgram(viewer, kShowNormal) == 0) {
    forms::MsgBox("Could not start " + viewer + ".", forms::kMsgBoxExclamation, "Run Posiscope");
  }
}
