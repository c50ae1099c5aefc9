// The rules of the forms layer that every backend keeps, written once: a
// backend calls them where its toolkit reports the event or places a control,
// and holds only what its toolkit makes different. The contract suite checks
// each of them on every backend.
#pragma once

#include <string_view>

#include "platform/forms.hpp"

namespace forms::rules {

// The desktop asks to close a form: its close box, the window manager, a
// close key. A form without title-bar buttons closes only through its own
// controls, whatever close box a window manager draws for it, unless it
// closes like a message box; any other is unloaded, as by Unload.
void close_requested(Form& form);

// The entry that picking `index` among `count` entries selects: that index,
// or -1 (none picked) when it is out of range.
int picked_entry(int index, int count);

// The most characters of one entry that a list box shows: more would make
// every drawing of the row lay out the whole entry (a 10 MB entry holds the
// window for seconds), and no list box is that wide.
inline constexpr int kShownCharacters = 1000;
// What a list box shows of `entry`: its first kShownCharacters characters.
std::string_view shown_text(std::string_view entry);

// Where the children of a container sit on its form's client area, in twips:
// a form's at its corner, a frame's at the frame's own place there. A frame
// only moves the origin of its children; they are the form's as much as any
// other control.
struct Origin {
  int left = 0;
  int top = 0;
};
Origin children_origin(const Container& container);

}  // namespace forms::rules
