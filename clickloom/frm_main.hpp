// The main window: the entry controls for one action, the action list with
// its two views (the visible list of action texts, the unseen list of
// action codes) and a button per command.
#pragma once

#include <cstdint>
#include <string>

#include "clickloom/click_recording.hpp"
#include "clickloom/core/action_list.hpp"
#include "clickloom/frm_about.hpp"
#include "clickloom/list_freeing.hpp"
#include "clickloom/playback.hpp"
#include "platform/forms.hpp"

class frmMain : public forms::Form {
 public:
  frmMain();

  // Plays the code list `passes` times (none for zero or fewer), as Start
  // Loop does once it has its answer; Esc stops it, from any window.
  PlaybackEnd Play(std::int32_t passes);
  // After PlaybackEnd::ClickPathBroken: why.
  const desktop::ClickPathBreak& PlaybackBreak() const { return playback.Break(); }

  // What the window edits, plays and saves; lstActions shows its texts and
  // lstCode its codes, each told of every change, and neither is read back.
  const ActionList& actions() const { return actions_; }
  // Puts `list` in the place of the action list and shows it, as Load List does.
  void ShowList(ActionList list);

 private:
  ActionList actions_;  // before its views, which show it from their start
  ListFreeing replaced_lists_;

 public:
  // In tab order, each as its layout gives it (twips within its container).
  forms::Frame fraSettings{*this, {"Settings:", 120, 120, 2415, 2775}};
  forms::Label lblX{fraSettings, {"X Pos :", 240, 360, 615, 255}};
  forms::Label lblY{fraSettings, {"Y Pos :", 240, 840, 615, 255}};
  forms::TextBox txtXpos{fraSettings, {"0", 960, 360, 1095, 285}, /*max_length=*/4};
  forms::TextBox txtYpos{fraSettings, {"0", 960, 840, 1095, 285}, /*max_length=*/4};
  forms::Label lblAction{fraSettings, {"Action:", 120, 1320, 1455, 255}};
  forms::DropDownList cboActions{fraSettings, {"", 240, 1560, 1935, 315}};
  forms::CommandButton cmdAction{
      fraSettings, {"Add Action", 120, 2160, 2175, 375}, [this] { cmdAction_Click(); }};
  forms::Frame fraActions{*this, {"Action List:", 2640, 120, 3375, 2775}};
  forms::ListBox lstActions{
      fraActions, {"", 120, 240, 3135, 2400}, actions_.texts(), [this](int key) {
        lstActions_KeyDown(key);
      }};
  forms::CommandButton cmdStart{
      *this, {"Start Loop", 120, 3000, 2415, 375}, [this] { cmdStart_Click(); }};
  forms::CommandButton cmdClearList{
      *this, {"Clear List", 4440, 3000, 1575, 375}, [this] { cmdClearList_Click(); }};
  forms::CommandButton cmdLoad{
      *this, {"Load List", 120, 3480, 1095, 375}, [this] { cmdLoad_Click(); }};
  forms::CommandButton cmdSave{
      *this, {"Save List", 1440, 3480, 1095, 375}, [this] { cmdSave_Click(); }};
  // Below the client area (4020 high): never seen.
  forms::ListBox lstCode{*this, {"", 2760, 4440, 1935, 1425}, actions_.codes()};
  forms::CommandButton cmdRunC{
      *this, {"Run Posiscope", 2640, 3000, 1575, 375}, [this] { cmdRunC_Click(); }};
  forms::CommandButton cmdAbout{
      *this, {"About", 2640, 3480, 1575, 375}, [this] { cmdAbout_Click(); }};
  forms::CommandButton cmdExit{*this, {"Exit", 4440, 3480, 1575, 375}, [this] { cmdExit_Click(); }};
  forms::CommonDialog CommonDialog1{*this};

  forms::FormSlot<frmAbout> about;

  // Fills the action list from the file at `path` as Load List does once its
  // dialog has given the path, message included; false when it could not.
  bool LoadList(const std::string& path);
  // The same without the message, for callers that tell it elsewhere.
  bool FillLists(const std::string& path);

  // What the program ends with when its window closes or Exit is pressed.
  int exit_status_on_close = 0;

 protected:
  void Form_Load() override;
  // F8 takes the pointer's position into the boxes (Shift+F8 then adds the
  // action); F9 starts or ends a recording of the user's clicks.
  bool Form_KeyDown(int key_code, bool shift) override;
  // Closing the window ends the program, as Exit does, so that no playback
  // goes on clicking without it.
  void Form_Unload() override;

 private:
  void cmdAction_Click();
  void cmdClearList_Click();
  void lstActions_KeyDown(int key_code);
  void cmdStart_Click();
  void cmdLoad_Click();
  void cmdSave_Click();
  void cmdRunC_Click();
  void cmdAbout_Click();
  void cmdExit_Click();
  // Appends an action to the action list, which its views then show.
  void add_to_lists(action_record::ComposedAction action);
  void take_point(bool then_add);

  // Each entry is played from the action codes, read when the pass reaches it.
  Playback playback{*this,
                    {[this] { return actions_.code_count(); },
                     [this](int index) { return std::string(actions_.code(index)); }}};
  ClickRecording recording{
      *this, [this](action_record::ComposedAction action) { add_to_lists(std::move(action)); }};
};
