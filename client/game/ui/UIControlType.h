#pragma once
// The class code every control keeps in `controlType`; also the control type number of
// the UI layout files.
#include <cstdint>

enum UIControlType : int32_t {
  kControlCursor = 0,
  kControlPanel = 1,  // also reel panels and item grids once built
  kControlButton = 2,
  kControlCheckBox = 3,
  kControlListBox = 6,
  kControlListBoxItem = 7,  // and its row classes
  kControlMessageBox = 8,
  kControlMessagePanel = 9,
  kControlProgressBar = 10,
  kControlScrollBar = 11,
  kControlText = 12,
  kControlEditableText = 13,
  kControl3DObj = 15,  // and grid items
  kControlGrid = 16,   // layout file records only
};
