#include "ui/app/start_up.h"

#include <QMessageBox>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <future>

#include "ui/app/app_context.h"
#include "ui/app/qt_text.h"
#include "engine/base/global.h"
#include "engine/base/termination.h"
#include "ui/app/program.h"
#include "ui/app/x11_window.h"
#include "ui/game/main_window.h"
#include "engine/gametypes/definition_scan.h"
#include "engine/language/language.h"
#include "ui/app/splash_window.h"
#include "ui/app/handler_guard.h"
#include "ui/app/object_names.h"

namespace pexo::ui {
namespace {

// A message box without an owner window, as the start shows its failures.
void StartError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
  box.setObjectName(object_name::main_dialogs::kStartErrorMessage);
  box.exec();
}

const QString kOnceError = QStringLiteral("Exename once error!");

}  // namespace

void CreateDataFolders(const Folders& copy) {
  std::vector<std::filesystem::path> made;
  // An installed copy never writes beside its executable.
  if (!copy.IsInstalled()) made = {copy.Def(), copy.Ini(), copy.Hlp()};
  for (const std::filesystem::path& folder : copy.DataFolders()) made.push_back(folder);
  for (const std::filesystem::path& folder : made) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
}

StartUp::StartUp(Folders copy, std::string executablePath, const Clock& clock, QString commandLineArgument,
                 std::filesystem::path runtimeFolder)
    : folders_(std::move(copy)),
      executablePath_(std::move(executablePath)),
      clock_(clock),
      argument_(std::move(commandLineArgument)),
      guard_(std::move(runtimeFolder)) {}

StartUp::~StartUp() {
  if (!ended_) endSteps();
}

std::optional<int> StartUp::runStart() {
  // 1. Single instance; nothing is written before this.
  if (const InstanceAnswer answer = guard_.IsAlreadyRunning(executablePath_, 0, 1); answer.alreadyRunning) {
    if (X11WindowMinimised(answer.ownerWindow)) StartError(kOnceError);
    StartError(kOnceError);
    ended_ = true;
    guard_.EndStep();
    return kExitAlreadyRunning;
  }

  // 2. The splash with its first dot; each dot is painted before the next
  // stage runs, since no event loop runs yet.
  splash_ = std::make_unique<SplashWindow>([](int) { return std::string(); });
  splash_->appendDot();
  splash_->show();
  // The splash is painted, whole, once the display has it on screen. Its
  // map request goes out now; when the display has answered already it is
  // painted here, else the start goes on with its work without waiting and
  // every later dot lets the answer through (drawDot).
  letSplashPaint();

  // 3-5. The folders, then the application (made before all this): dots 2
  // and 3.
  CreateDataFolders(folders_);
  drawDot(2);

  // The game-type files are decoded on the second core while the windows
  // are made; their stage below takes what was found, or the error raised.
  std::future<std::vector<GameTypeItem>> definitions =
      std::async(std::launch::async, [found = folders_.DefinitionFolders()] { return CheckDefinitionsAtStart(found); });

  // 6-7. The windows: dots 4 to 10.
  program_ = std::make_unique<Program>(folders_, clock_, argument_, [this](int stages) { drawDot(stages); });
  // A termination signal that came so far ends the start here: the settings
  // and the register are read by now and written as at every end.
  if (TerminationRequested()) return finish(kExitNormal);

  // 8. Every game-type file is decoded once: dots 11 and 12.
  std::vector<GameTypeItem> checkedTypes;
  try {
    checkedTypes = definitions.get();
    drawDot(2);
  } catch (const std::exception& error) {
    splash_->hide();
    StartError(QStringLiteral("INIT (1) error: ") + ToQString(error.what()));
    endSteps();
    return kExitDefinitionScan;
  }

  // 9. Dot 13, and the splash goes.
  drawDot();
  splash_->hide();
  if (TerminationRequested()) return finish(kExitNormal);

  // 10. The main window; the event loop is the caller's.
  program_->showMainWindow(std::move(checkedTypes));
  guard_.SetOwnerWindow(static_cast<std::uint32_t>(program_->mainWindow().winId()));
  // Data folders the player cannot write to (a read-only medium, a home that
  // is not theirs) still let the game play, but it keeps nothing: it says so
  // once the window is up.
  if (const auto unwritable = UnwritableDataFolders(folders_); !unwritable.empty()) {
    QStringList names;
    for (const auto& folder : unwritable) names << ToQString(folder.string());
    const QString text =
        ToQString(FillPlaceholders(languageText(text_id::UnwritableFolders), {ToStdString(names.join(", "))}));
    const QString caption = ToQString(languageText(text_id::GameTypeUnreadableCaption));
    QTimer::singleShot(0, &program_->mainWindow(), Guarded([this, text, caption] {
      QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, &program_->mainWindow());
      box.setObjectName(object_name::main_dialogs::kUnwritableFoldersMessage);
      box.exec();
    }));
  }
  return std::nullopt;
}

std::string StartUp::languageText(int id) const {
  return program_ ? program_->languageText(id) : std::string(kMissingText);
}

bool StartUp::splashOnScreen() const { return splash_->windowHandle() && splash_->windowHandle()->isExposed(); }

void StartUp::letSplashPaint() {
  // Only what the display says of the windows; no input. The glib event
  // dispatcher does not hold socket notifiers back, so a termination
  // signal's pipe may be read here: its request is recorded, and the start
  // looks at it after its stages.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void StartUp::drawDot(int count) {
  if (!splashOnScreen()) letSplashPaint();
  splash_->appendDot(count);
}

int StartUp::finish(int loopResult) {
  endSteps();
  return loopResult;
}

void StartUp::endSteps() {
  if (ended_) return;
  ended_ = true;
  if (program_) program_->destroyWindows();
  // The register is written before this copy's place is given back, so a
  // copy started at this moment reads the register as this one leaves it.
  if (program_) program_->saveRegister();
  guard_.EndStep();
  program_.reset();
  splash_.reset();
}

}  // namespace pexo::ui
