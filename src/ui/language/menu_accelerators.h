#pragma once

// Keyboard accelerators for a menu bar and every menu under it, in whatever
// language the captions are: Alt and the marked letter open a menu, the
// letter alone chooses an item of an open menu.

class QMenuBar;

namespace pexo::ui {

// Marks the captions now and again whenever an item is added, removed,
// renamed (a translation, a game type, a language file) or shown, for as
// long as the menu bar lives.
void KeepMenuAccelerators(QMenuBar* bar);

// An item with this dynamic property set to true takes its key after every
// other item of its menu has taken one, so that items added to a menu later
// in the program's life never take the key an older item had.
inline constexpr char kKeyAfterOthers[] = "pexoKeyAfterOthers";

// While one lives, a menu that changes is marked once, when the outermost
// batch ends, rather than at every change: for a translation or a list of
// items built anew.
class MenuChangeBatch {
 public:
  MenuChangeBatch();
  ~MenuChangeBatch();
  MenuChangeBatch(const MenuChangeBatch&) = delete;
  MenuChangeBatch& operator=(const MenuChangeBatch&) = delete;
};

}  // namespace pexo::ui
