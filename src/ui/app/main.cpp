// Process entry of the game: the application object, the start of the
// program, the event loop and the orderly end.
#include <QAccessible>
#include <QApplication>

#include "ui/app/application.h"
#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "ui/app/program.h"
#include "engine/base/global.h"
#include "engine/base/termination.h"
#include "ui/app/start_up.h"
#include "ui/app/termination_signals.h"
#include "ui/app/window_scale.h"
#include "engine/base/text_codec.h"
#include "ui/errors/exception_handler.h"

using namespace pexo;
using namespace pexo::ui;

int main(int argc, char** argv) {
  // A termination signal is kept from the first moment on; before this its
  // default action would end the program out of order.
  TerminationSignals::Install();
  // The windows' size from the settings, which Qt takes only before the
  // application object is made.
  // Where this copy keeps the player's files: beside itself, or in the
  // player's home when it was installed in a folder the player cannot write.
  const Folders folders = Folders::OfThisProgram();
  UseWindowScale(folders);
  Application app(argc, argv);
  LoadProgramFonts();
  const FontWarmUp fonts;
  // The desktop's accessibility bridge is set up at the first text a window
  // gets; set up now, it is ready while the fonts are still being read.
  QAccessible::isActive();
  // The player's text goes into the files in the ANSI code page of the
  // user's locale, as the Windows desktop keeps it.
  SetAnsiCodePage(AnsiCodePageOfLocale(UserLocaleName()));
  QApplication::setWindowIcon(ProgramIcon());
  TerminationSignals endOnSignal;

  SystemClock clock;
  StartUp start(folders, ExecutablePath().string(), clock,
                argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  // From here on every error is reported; one that leaves main ends in the
  // "Application Error" box and exit code 1.
  // A logout or an error that ends the program keeps the game in progress
  // as its recovery copy first.
  const auto keepGame = [&start] {
    if (Program* program = start.program()) program->keepRecoveryCopy();
  };
  endOnSignal.setKeepBeforeEnd(keepGame);
  InstallExceptionHandler(
      {folders.Log(), ExecutablePath(), [&start](int id) { return start.languageText(id); }, &clock, keepGame});
  int exitCode = 0;
  if (const std::optional<int> early = start.runStart())
    exitCode = *early;
  else
    // The event loop forgets an end requested before it runs (the splash's
    // painting may already have read the signal's pipe), so the recorded
    // request is looked at here; a later signal ends the running loop.
    exitCode = start.finish(TerminationRequested() ? kExitNormal : app.exec());
  RemoveExceptionHandler();
  return exitCode;
}
