// The program's windows are drawn in Tahoma. Where the system lacks it,
// DejaVu Sans (from the project's set-up) stands in: it has the same
// proportions and a clearly bold face for the board's digits and labels.
#pragma once

namespace pexo::ui {

void LoadProgramFonts();

}  // namespace pexo::ui
