/*
 * Builds the game's windows, shares one context among them and wires their signals together, each
 * slot wrapped in `Guarded` so an error in it is reported rather than thrown into Qt. The
 * constructor makes only the main window and the settings dialog at once; the about, history,
 * statistics, game-type editor and update-check objects are made on first request and kept for
 * later use. `showMainWindow` shows the main window and leaves the one-time start messages to
 * `afterShow`, which runs once the event loop takes over. At the end `destroyWindows` copies the
 * best time and language back into the settings before the settings dialog goes, and
 * `saveRegister` writes the squares register at most once.
 */
#include "ui/app/program.h"

#include <QMessageBox>
#include <QTimer>

#include "ui/app/handler_guard.h"
#include "ui/app/qt_text.h"
#include "ui/game/main_window.h"
#include "engine/base/file_io.h"
#include "engine/formats/history.h"
#include "ui/history/history_window.h"
#include "ui/gametypes/game_type_editor.h"
#include "ui/history/statistics_window.h"
#include "ui/settings/settings_dialog.h"
#include "ui/language/qt_translations.h"
#include "ui/language/translate_window.h"
#include "engine/update/hash_cache.h"
#include "engine/update/installer.h"
#include "engine/update/update_check.h"
#include "engine/update/manifest.h"
#include "ui/update/update_check.h"
#include "ui/help/about_window.h"
#include "ui/help/help_library.h"
#include "ui/app/object_names.h"

namespace pexo::ui {

Program::Program(const Folders& copy, const Clock& clock, QString commandLineArgument,
                 const std::function<void(int)>& stageDone)
    : folders_(copy), language_(copy.Program()), context_(copy) {
  // Calls the caller's callback only when one was given, since calling an empty std::function
  // throws std::bad_function_call.
  const auto stagesDone = [&stageDone](int stages) {
    if (stageDone) stageDone(stages);
  };
  // Loaded before `context_.squares` points at it, so every window made below sees the stored
  // register.
  squares_.Load(SquareRegisterPath(folders_));

  context_.clock = &clock;
  context_.random.SeedFromClock();
  context_.squares = &squares_;
  // Both lambdas read `language_` when called, not now, so they already follow the language that
  // `LoadStartLanguage` picks below.
  context_.texts = [this](int id) { return language_.LanguageText(id); };
  context_.translate = [this](QWidget* window) { TranslateWindow(window, language_); };
  context_.commandLineArgument = std::move(commandLineArgument);
  context_.language = &language_;

  // The windows, in the order their steps of the start make them; each
  // stage marks one more dot on the splash.
  main_ = std::make_unique<MainWindow>(context_);
  // Created after the main window, destroyed before it: its end writes the settings.
  settings_ = std::make_unique<SettingsDialog>(SettingsFilePath(folders_), context_.translate, [&clock] { return clock.Now(); },
                                                   main_.get());
  // Needs `settings_` first for the saved language index; the result is kept so that `afterShow`
  // can report a missing file or a fallback once the window is up.
  languageStart_ = LoadStartLanguage(language_, settings_->settings().languageIndex);
  // Follows the index actually in use, which after a fallback differs from the one the settings
  // asked for.
  UseQtTranslations(language_.LanguageIndex());
  settings_->offerUpdateCheck(!folders_.IsInstalled());
  // The argument is the count of stages done so far, so the jump from 2 to 5 also counts the three
  // stages whose windows are only made when first opened.
  stagesDone(2);
  // The solution, pause, about and solved-puzzles windows follow in the
  // order of the start's stages, but each is made when it is first opened:
  // the first sight of the main window needs none of them.
  stagesDone(5);

  help_ = std::make_unique<HelpLibrary>(HelpLibraryFile(folders_.Program()));
  main_->game().SetBestTime(settings_->settings().bestTime);
  connectWindows();
  // The settings reach the game at the start and at every change.
  pushSettings();
}

// Passes the current settings and language so the topic opens in the player's language.
void Program::showHelp(int topic) { help_->showTopic(topic, settings_->settings(), language_.LanguageIndex()); }

void Program::pushSettings() {
  // The game's checking options and the window's display options come from the same dialog but go
  // to two receivers.
  main_->game().SetOptions({.singleSolution = settings_->singleSolution(), .strictCheck = settings_->strictCheck()});
  main_->applySettings({.uniqueSquares = settings_->uniqueSquares(),
                        .playerName = settings_->playerName(),
                        .digitHighlight = settings_->digitHighlight(),
                        .marksFollowEntries = settings_->marksFollowEntries(),
                        .markConflicts = settings_->markConflicts()});
}

void Program::connectWindows() {
  MainWindow* main = main_.get();
  // The main window is the context object of each connection, so all of them end when it is
  // destroyed.
  QObject::connect(settings_.get(), &SettingsDialog::changed, main, Guarded(this, &Program::pushSettings));
  QObject::connect(settings_.get(), &SettingsDialog::helpRequested, main, Guarded(this, &Program::showHelp));
  QObject::connect(main, &MainWindow::helpRequested, main, Guarded(this, &Program::showHelp));
  // The help library is released with the settings while the main window is closing, before
  // `destroyWindows` resets it.
  QObject::connect(main, &MainWindow::closing, main, Guarded([this] { help_->release(settings_->settings()); }));
  QObject::connect(main, &MainWindow::aboutRequested, main, Guarded([this] { aboutWindow().exec(); }));
  QObject::connect(main, &MainWindow::settingsRequested, main, Guarded([this] { settings_->exec(); }));
  QObject::connect(main, &MainWindow::historyRequested, main, Guarded([this] {
    historyWindow().setCurrentGameName(main_->game().GameType().name);
    historyWindow().exec();
  }));
  QObject::connect(main, &MainWindow::statisticsRequested, main, Guarded([this] {
    const GameTypeSetup& type = main_->game().GameType();
    // The game counts difficulty from 0 and the statistics window from 1: Easy, index 0, is passed
    // as level 1.
    statisticsWindow().setCurrentGame(type.gameTypeId, type.name, main_->game().Difficulty() + 1);
    statisticsWindow().exec();
  }));
  QObject::connect(main, &MainWindow::gameTypeEditorRequested, main, Guarded([this] { gameTypeEditor().exec(); }));
  QObject::connect(main, &MainWindow::gameWon, main, Guarded([this](const SolvedGame& solved) {
    // The best time goes into the settings at once, so it is kept even if the program later ends
    // without `destroyWindows`.
    settings_->settings().bestTime = main_->game().BestTime();
    AppendHistoryRecord(HistoryFilePath(folders_), HistoryRecordOf(solved));
  }));
  QObject::connect(main, &MainWindow::updateCheckRequested, main,
                   Guarded(this, &Program::checkForUpdates));
  QObject::connect(main, &MainWindow::firstShown, main, Guarded([this] {
    // An installed copy is updated by the package manager: nothing of the
    // update check runs in it.
    if (folders_.IsInstalled()) return;
    Settings& s = settings_->settings();
    // Fills the hash cache fields of the settings; it runs at every first show of a copy that is
    // not installed, whether or not a check is due.
    update::BuildFileHashCache(folders_.Program(), ToStdString(context_.commandLineArgument), s.fileHashCache, s.hashCacheBuilt);
    // The weekly check runs once the window is on screen, so that the start
    // never waits for the network.
    if (update::UpdateCheckDueAtStart(settings_->checkUpdates(), s.lastExit, context_.clock->Now()))
      QTimer::singleShot(0, main_.get(), Guarded([this] { checkForUpdates(false); }));
  }));
}

void Program::checkForUpdates(bool fromMenu) {
  // An installed copy only gets the notice; no `UpdateCheck` is ever made for it.
  if (folders_.IsInstalled()) {
    QMessageBox box(QMessageBox::Information, ToQString(languageText(text_id::update::QuestionCaption)),
                    ToQString(languageText(text_id::update::NotOffered)), QMessageBox::Ok, main_.get());
    box.setObjectName(object_name::main_dialogs::kUpdateNotOfferedMessage);
    box.exec();
    return;
  }
  // Made once and reused, so its help signal is connected only once.
  if (!updates_) {
    updates_ = std::make_unique<UpdateCheck>(*main_, context_, settings_->settings());
    QObject::connect(updates_.get(), &UpdateCheck::helpRequested, main_.get(), Guarded(this, &Program::showHelp));
  }
  updates_->checkForUpdates(fromMenu);
}

// The first call creates the window and its help connection; later calls return the same window.
AboutWindow& Program::aboutWindow() {
  if (!about_) {
    about_ = std::make_unique<AboutWindow>(context_.translate, main_.get());
    QObject::connect(about_.get(), &AboutWindow::helpRequested, main_.get(), Guarded(this, &Program::showHelp));
  }
  return *about_;
}

HistoryWindow& Program::historyWindow() {
  if (!history_) {
    history_ = std::make_unique<HistoryWindow>(HistoryFilePath(folders_), context_.translate, context_.texts, main_.get());
    QObject::connect(history_.get(), &HistoryWindow::helpRequested, main_.get(), Guarded(this, &Program::showHelp));
  }
  return *history_;
}

StatisticsWindow& Program::statisticsWindow() {
  if (!statistics_) {
    statistics_ = std::make_unique<StatisticsWindow>(HistoryFilePath(folders_), context_.translate, context_.texts,
                                                     main_.get());
    QObject::connect(statistics_.get(), &StatisticsWindow::helpRequested, main_.get(),
                     Guarded(this, &Program::showHelp));
  }
  return *statistics_;
}

GameTypeEditor& Program::gameTypeEditor() {
  if (!editor_) {
    editor_ = std::make_unique<GameTypeEditor>(folders_, context_.translate, context_.texts, main_.get());
    QObject::connect(editor_.get(), &GameTypeEditor::helpRequested, main_.get(), Guarded(this, &Program::showHelp));
    // The game-type menu lists a saved type at once.
    QObject::connect(editor_.get(), &GameTypeEditor::gameTypeSaved, main_.get(),
                     Guarded([this] { main_->reloadGameTypes(); }));
  }
  return *editor_;
}

Program::~Program() {
  // Windows first, so their final writes reach the settings before the program finishes; the
  // register last.
  destroyWindows();
  saveRegister();
}

void Program::destroyWindows() {
  // `main_` is reset at the end, so a second call does nothing.
  if (!main_) return;
  updates_.reset();
  // Copied before `settings_` is reset, since the dialog's end writes the settings file.
  settings_->settings().bestTime = main_->game().BestTime();
  settings_->settings().languageIndex = language_.LanguageIndex();
  statistics_.reset();
  editor_.reset();
  history_.reset();
  about_.reset();
  help_.reset();
  // Created after the main window and its child, so it goes before it.
  settings_.reset();
  main_.reset();
}

void Program::saveRegister() {
  // Marked before the write, so a failed save is not tried again on a later call.
  if (registerSaved_) return;
  registerSaved_ = true;
  try {
    squares_.Save(SquareRegisterPath(folders_));
  } catch (const InOutError&) {
    // The register is only a convenience; a full disk must not turn an
    // orderly end into a crash.
  }
}

void Program::showMainWindow(std::optional<std::vector<GameTypeItem>> checkedTypes) {
  // When given, the already checked game types replace the main window's own list.
  if (checkedTypes) main_->useCheckedGameTypes(std::move(*checkedTypes));
  main_->show();
  // Deferred so the start messages open over a main window already on screen.
  QTimer::singleShot(0, main_.get(), Guarded([this] { afterShow(); }));
}

void Program::afterShow() {
  const LanguageLoadResult& loaded = languageStart_.loaded;
  if (loaded.file_missing) {
    QMessageBox::critical(main_.get(), ToQString(kMissingLanguageFileCaption),
                          ToQString(MissingLanguageFileText(loaded.file_name)));
    // The window is closed and no other start message is shown.
    main_->close();
    return;
  }
  if (languageStart_.fell_back) {
    // Said once: the language now in use is the one the settings keep.
    languageStart_.fell_back = false;
    const std::string notice = language_.FormatText(
        text_id::LanguageFallback,
        {languageStart_.wanted_file, LanguageItemCaption(language_.LanguageIndex())});
    QMessageBox box(QMessageBox::Warning, ToQString(languageText(text_id::GameTypeUnreadableCaption)),
                    ToQString(notice), QMessageBox::Ok, main_.get());
    box.setObjectName(object_name::main_dialogs::kLanguageFallbackMessage);
    box.exec();
  }
  // What the updater did, said once.
  const std::optional<update::UpdateOutcome> outcome =
      folders_.IsInstalled() ? std::nullopt : update::TakeUpdateOutcome(folders_.Program());
  if (outcome) {
    // Only a successful installation is informational; every other outcome shows as a warning.
    QMessageBox box(*outcome == update::UpdateOutcome::Installed ? QMessageBox::Information : QMessageBox::Warning,
                    ToQString(languageText(text_id::update::QuestionCaption)),
                    ToQString(languageText(update::UpdateOutcomeText(*outcome))), QMessageBox::Ok, main_.get());
    box.setObjectName(object_name::main_dialogs::kUpdateOutcomeMessage);
    box.exec();
  }
  // Offered last, after every start message has been dismissed.
  main_->offerRecoveryCopy();
}

void Program::keepRecoveryCopy() {
  // After `destroyWindows` `main_` is null, so a request that arrives then does nothing.
  if (main_) main_->keepRecoveryCopy();
}

}  // namespace pexo::ui
