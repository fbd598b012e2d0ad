// What the monitor panel's mode and range lists last showed and what the
// user asked of them.  Kept by the main window; the acquisition thread and
// the user-interface thread both write it.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

struct ListState {
  std::atomic<int> modePosition{0};         // recorded mode-list position
  std::atomic<int> rangePosition{0};        // recorded range-list position
  std::atomic<int> requestedFunction{0};    // row the mode list asks for
  std::atomic<int> rememberedAcvRange{-1};  // RV736X "ACV" list position, -1 none
  // The language changed: the next configuration reply fills the lists
  // again, from the row it decodes (the window's copy may be a cycle old).
  std::atomic<bool> relabel{false};

  // A new connection forgets what the last one remembered.
  void ResetForConnection() { rememberedAcvRange = -1; }
};

// What one cycle changes in one of the lists: new entries (the list is
// emptied and filled with them) and the entry to select.  Nothing set:
// the list stays as it is.
struct ListChange {
  std::optional<std::vector<std::u16string>> items;
  std::optional<int> selection;

  // `later` made after this one in the same cycle: what it sets wins.
  void Merge(const ListChange& later) {
    if (later.items) items = later.items;
    if (later.selection) selection = later.selection;
  }
};

// What the mode and range lists must show after a configuration reply.
struct PanelLists {
  ListChange mode;
  ListChange range;

  void Merge(const PanelLists& later) {
    mode.Merge(later.mode);
    range.Merge(later.range);
  }
};
