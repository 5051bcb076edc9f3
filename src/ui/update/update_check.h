// The update check on the window side: the splash window with its status
// lines, the main window's commands locked while the check runs, the
// new-version window, the question, and the hand-off to the updater.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>

#include "ui/app/app_context.h"
#include "engine/formats/settings_store.h"
#include "engine/update/download.h"
#include "engine/update/update_check.h"

class QMainWindow;

namespace pexo::ui {

class NewVersionWindow;
class SplashWindow;

class UpdateCheck : public QObject {
  Q_OBJECT

 public:
  // `settings` holds the hash cache, the declined files and PZAM.
  UpdateCheck(QMainWindow& main, AppContext& context, Settings& settings);
  ~UpdateCheck() override;

  // One whole check. A call while a check runs does nothing.
  // `fromMenu`: the player asked, so finding nothing new or no server is
  // said in a message; the check at start stays silent then.
  void checkForUpdates(bool fromMenu = false);
  bool running() const { return running_; }

  NewVersionWindow& window();
  // Starts a program file with its arguments, detached; tests replace it.
  std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
  // Download limits; tests shorten the time-outs.
  update::DownloadLimits limits;
  // The publisher's key the update must be signed with; tests give their own.
  update::PublicKey publicKey = update::UpdatePublicKey();

 signals:
  // The update window's help item: the help library shows this topic.
  void helpRequested(int topic);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lockMain(bool locked);
  void enableClose(bool enabled);
  update::UpdateView makeView();
  // Fetches the updater, which must be the one `signedFiles` lists; false
  // (after saying why) when it cannot run.
  bool fetchUpdater(const update::FileHashes& signedFiles);
  // The update does not carry the publisher's signature.
  void showNotSigned();
  void finish();

  QMainWindow& main_;
  AppContext& context_;
  Settings& settings_;
  std::unique_ptr<NewVersionWindow> window_;
  QPointer<SplashWindow> splash_;
  bool running_ = false;
  bool closeLocked_ = false;
};

}  // namespace pexo::ui
