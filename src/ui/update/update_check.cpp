/*
 * Runs one update check from the main window: it locks the main window's menu bar, central widget
 * and close request, shows a splash window with status and download progress, asks the engine's
 * update code for the manifest, fills the new-version window, asks the player, fetches the updater
 * and starts it detached before closing the main window. Every return from checkForUpdates passes
 * through finish() via a scope guard, which deletes the splash, unlocks the main window and
 * empties the override-cursor stack. The engine reports back through the UpdateView callbacks from
 * makeView, which pump the event loop so windows repaint during blocking downloads.
 */
#include "ui/update/update_check.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QThread>

#include "engine/base/termination.h"
#include "ui/app/qt_text.h"
#include "ui/update/new_version_window.h"
#include "engine/update/update_check.h"
#include "engine/update/update_paths.h"
#include "ui/app/splash_window.h"
#include "ui/app/object_names.h"

namespace pexo::ui {
namespace {

void Pump() { QApplication::processEvents(); }

// Pumping before the sleep paints the current status; pumping after handles what queued during it.
void Wait250() {
  Pump();
  QThread::msleep(250);
  Pump();
}

}  // namespace

UpdateCheck::UpdateCheck(QMainWindow& main, AppContext& context, Settings& settings)
    : main_(main), context_(context), settings_(settings) {
  // By default the program is started detached; tests swap this function.
  startProgram = [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
  // The filter sees the main window's close events; eventFilter holds them while closeLocked_ is
  // set.
  main_.installEventFilter(this);
}

UpdateCheck::~UpdateCheck() {
  main_.removeEventFilter(this);
  // The QPointer is null if the splash is already gone, and deleting null does nothing.
  delete splash_.data();
}

NewVersionWindow& UpdateCheck::window() {
  // Created once, owned here with the main window as parent; its help requests are forwarded.
  if (!window_) {
    window_ = std::make_unique<NewVersionWindow>(context_.translate, &main_);
    connect(window_.get(), &NewVersionWindow::helpRequested, this, &UpdateCheck::helpRequested);
  }
  return *window_;
}

bool UpdateCheck::eventFilter(QObject* watched, QEvent* event) {
  // The main window's close command is greyed while the check downloads.
  if (watched == &main_ && event->type() == QEvent::Close && closeLocked_) {
    // Returning true with the event ignored keeps the close from reaching the main window.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void UpdateCheck::lockMain(bool locked) {
  // No command of the main window (a second check among them) can start
  // while the check lets the window system run.
  if (main_.menuBar()) main_.menuBar()->setEnabled(!locked);
  if (main_.centralWidget()) main_.centralWidget()->setEnabled(!locked);
}

void UpdateCheck::enableClose(bool enabled) { closeLocked_ = !enabled; }

void UpdateCheck::finish() {
  // finish can run more than once in a check: after the first delete the QPointer is null, and the
  // cursor loop stops at an empty stack.
  delete splash_.data();
  enableClose(true);
  lockMain(false);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  running_ = false;
}

update::UpdateView UpdateCheck::makeView() {
  update::UpdateView view;
  // Each callback checks splash_, which is null once the splash is deleted.
  view.setStatus = [this](const std::string& text) {
    if (splash_) splash_->setStatus(ToQString(text));
    Pump();
  };
  view.showSplash = [this] {
    if (splash_) splash_->show();
    Pump();
  };
  view.hideSplash = [this] {
    if (splash_) splash_->hide();
  };
  view.keepPainted = [] { Pump(); };
  view.progress = [this](std::uint32_t received, std::uint32_t total) {
    if (splash_) splash_->onDownloadProgress(received, total);
  };
  return view;
}

void UpdateCheck::checkForUpdates(bool fromMenu) {
  // A second call during a check returns before the guard exists, so it never runs finish on the
  // running check.
  if (running_) return;
  running_ = true;
  struct Finish {
    UpdateCheck* check;
    ~Finish() { check->finish(); }
  } finishAtEnd{this};

  // Without a texts function every text is an empty string.
  const auto texts = [this](int id) { return context_.texts ? context_.texts(id) : std::string(); };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  enableClose(false);
  lockMain(true);
  // The window is made before the check so its notes can be cleared right away.
  NewVersionWindow& nv = window();

  auto* splash = new SplashWindow(context_.texts, &main_);
  splash_ = splash;
  // Progress (0, 0) resets the bar before the first download.
  splash->onDownloadProgress(0, 0);
  splash->setStatus(ToQString(texts(text_id::update::Checking)));
  splash->show();
  Pump();
  nv.clearNotes();

  const update::UpdateView view = makeView();
  const update::UpdateSource source{context_.folders.Program(), update::UpdateBaseAddress(), limits};
  // The context's clock, when given, replaces the system time.
  const DateTime now = context_.clock ? context_.clock->Now() : Now();

  const update::ManifestCheck check = update::FetchManifest(source, settings_.fileHashCache, settings_.refusedUpdates,
                                                           now, texts, view, publicKey);
  // A termination signal stops the downloads; the program ends, nothing more is shown.
  if (TerminationRequested()) return;
  if (check.signatureRefused) {
    QApplication::restoreOverrideCursor();
    showNotSigned();
    return;
  }
  // Not ok with updatesFound means the server failed; without it nothing is new. At start-up only
  // the status flashes for 250 ms before finish deletes the splash.
  if (!check.ok) {
    QApplication::restoreOverrideCursor();
    view.setStatus(texts(check.updatesFound ? text_id::update::ServerUnavailable : text_id::update::UpToDate));
    Wait250();
    if (fromMenu) {
      // The player asked: the answer stays until it is read.
      if (splash_) splash_->hide();
      QMessageBox box(
          check.updatesFound ? QMessageBox::Warning : QMessageBox::Information,
          ToQString(texts(text_id::update::QuestionCaption)),
          ToQString(texts(check.updatesFound ? text_id::update::ServerUnreachable : text_id::update::NothingNew)),
          QMessageBox::Ok, &main_);
      box.setObjectName(object_name::main_dialogs::kUpdateCheckResultMessage);
      box.exec();
    }
    return;
  }
  update::KeepRefusedUpdates(settings_.refusedUpdates, settings_.updateCheckMonth, DecodeDateTime(now).month);
  const std::filesystem::path tmp = update::UpdateTempFolder(context_.folders.Program());
  const std::filesystem::path list = tmp / update::kUpdateList;
  std::error_code ec;
  // Without the update list on disk nothing can be offered, so the check ends after a status line.
  if (!std::filesystem::exists(list, ec)) {
    QApplication::restoreOverrideCursor();
    view.setStatus(texts(text_id::update::ListMissing));
    Wait250();
    return;
  }
  nv.setOffered(check.offered);
  nv.setInfo(check.info);
  // When the notes cannot be fetched, one line of text stands in the notes pane.
  if (const std::optional<std::string> notes = update::FetchChangeNotes(source, texts, view))
    nv.setNotesRtf(*notes);
  else
    nv.addNotesLine(ToQString(texts(text_id::update::NotesUnavailable)));
  if (TerminationRequested()) {
    // The list is deleted on termination so no later run finds it.
    std::filesystem::remove(list, ec);
    return;
  }
  Pump();
  // The main window may be closed again while the new-version window is open; its menus stay
  // disabled.
  enableClose(true);
  // No offered files: the check ends quietly.
  if (nv.itemCount() == 0) return;

  if (splash_) splash_->hide();
  // exec is skipped when the window is already showing, so it is never entered twice.
  if (!nv.isVisible()) nv.exec();
  std::filesystem::remove(list, ec);
  // The list on disk is gone by now; it is rewritten only with the files the player kept.
  const std::vector<std::string> chosen = update::ApplyChoice(nv.checkList(), settings_.refusedUpdates);
  if (chosen.empty()) return;
  update::WriteUpdateList(list, chosen);
  QApplication::restoreOverrideCursor();

  const auto answer = QMessageBox(QMessageBox::Information, ToQString(texts(text_id::update::QuestionCaption)),
                                  ToQString(texts(text_id::update::Question)), QMessageBox::Yes | QMessageBox::No,
                                  &main_)
                          .exec();
  // Any answer but Yes deletes the list and keeps the program running.
  if (answer != QMessageBox::Yes) {
    std::filesystem::remove(list, ec);
    return;
  }
  if (!fetchUpdater(check.signedFiles)) {
    // No update can follow: the program stays open.
    std::filesystem::remove(list, ec);
    return;
  }
  context_.random.SeedFromClock();
  // The second argument is computed in 64 bits, so r times LaunchFactor cannot overflow 32 bits.
  const std::uint32_t r = context_.random.Below(65535);
  const QString updater = ToQString((tmp / update::kUpdaterEntry).string());
  // startProgram runs only when the updater file exists in the temporary folder.
  if (std::filesystem::exists(tmp / update::kUpdaterEntry, ec) &&
      !startProgram(updater, {QString::number(r), QString::number(static_cast<qint64>(r) * constants::LaunchFactor)})) {
    // finish runs first so the splash is gone and the cursor restored before the error message.
    finish();
    QMessageBox(QMessageBox::Critical, ToQString(texts(text_id::update::ErrorCaption)),
                ToQString(texts(text_id::update::UpdaterNotStarted)), QMessageBox::Ok, &main_)
        .exec();
    return;
  }
  // Unlocking first lets the main window's close pass the event filter; the guard's later finish
  // then has nothing left to do.
  finish();
  main_.close();
}

void UpdateCheck::showNotSigned() {
  const auto texts = [this](int id) { return context_.texts ? context_.texts(id) : std::string(); };
  QMessageBox box(QMessageBox::Critical, ToQString(texts(text_id::update::ErrorCaption)),
                  ToQString(texts(text_id::update::NotSigned)), QMessageBox::Ok,
                  splash_ && splash_->isVisible() ? static_cast<QWidget*>(splash_.data()) : &main_);
  box.setObjectName(object_name::main_dialogs::kUpdateNotSignedMessage);
  box.exec();
}

bool UpdateCheck::fetchUpdater(const update::FileHashes& signedFiles) {
  const auto texts = [this](int id) { return context_.texts ? context_.texts(id) : std::string(); };
  // This pushes one override cursor, which the restore after the fetch pops again.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lockMain(true);
  Pump();
  const update::UpdateView view = makeView();
  const update::UpdateSource source{context_.folders.Program(), update::UpdateBaseAddress(), limits};
  const update::UpdaterFetch fetch = update::FetchUpdater(source, signedFiles, texts, view);
  QApplication::restoreOverrideCursor();
  // On termination the fetch ends with no message.
  if (TerminationRequested()) return false;
  if (fetch.result == update::UpdaterFetch::Result::NotSigned) {
    showNotSigned();
    return false;
  }
  if (fetch.result == update::UpdaterFetch::Result::Missing ||
      fetch.result == update::UpdaterFetch::Result::Incomplete) {
    QMessageBox(QMessageBox::Critical, ToQString(texts(text_id::update::Caption)),
                ToQString(update::UpdaterFetchMessage(fetch, texts)), QMessageBox::Ok,
                splash_ ? static_cast<QWidget*>(splash_.data()) : &main_)
        .exec();
    return false;
  }
  // Any other result than Ready also gives false, without a message.
  return fetch.result == update::UpdaterFetch::Result::Ready;
}

}  // namespace pexo::ui
