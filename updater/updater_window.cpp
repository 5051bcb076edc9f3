#include "updater_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <thread>

#include "engine/base/datetime.h"
#include "engine/formats/settings_store.h"
#include "engine/update/update_check.h"
#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "ui/app/qt_text.h"
#include "ui/app/object_names.h"

namespace pexo::updater {

namespace names = ui::object_name::updater_window;
namespace {

constexpr int kMargin = 12;
constexpr int kWidth = 380;
// Two lines of the step: a long file name goes on a line of its own.
constexpr int kStepHeight = 36;
constexpr int kBarHeight = 17;
// The bar counts in thousandths of the total.
constexpr int kBarSteps = 1000;

}  // namespace

void LoadGameLanguage(Language& language, const std::filesystem::path& programFolder) {
  const SettingsLoadResult settings = LoadSettings(SettingsFilePath(Folders::Portable(programFolder)), Now());
  LoadStartLanguage(language, settings.settings.languageIndex);
}

UpdaterWindow::UpdaterWindow(const Language& language)
    // No close button: the window goes when the work is done.
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), language_(language) {
  setObjectName(names::kUpdaterWindow);
  setWindowTitle(languageText(text_id::update::QuestionCaption));
  setFont(ui::PixelFont(13));
  setFixedSize(kWidth, kMargin + kStepHeight + 6 + kBarHeight + kMargin);

  step_ = new QLabel(this);
  step_->setObjectName(names::kStep);
  step_->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kStepHeight);
  step_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  step_->setWordWrap(true);

  bar_ = new QProgressBar(this);
  bar_->setObjectName(names::kBar);
  bar_->setGeometry(kMargin, kMargin + kStepHeight + 6, kWidth - 2 * kMargin, kBarHeight);
  bar_->setTextVisible(false);
  bar_->setRange(0, 0);
  // A screen reader names the bar by the window's caption.
  bar_->setAccessibleName(windowTitle());

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

QString UpdaterWindow::languageText(int id) const {
  const std::string text = language_.LanguageText(id);
  return text == kMissingText ? QString() : ui::ToQString(text);
}

void UpdaterWindow::showStep(update::UpdateStep step, const std::string& name, std::uint64_t done,
                             std::uint64_t total) {
  QString text;
  switch (step) {
    case update::UpdateStep::Waiting: text = languageText(text_id::update::UpdaterWaiting); break;
    case update::UpdateStep::Downloading: {
      // A name too long for a line loses its middle.
      const QString shown = step_->fontMetrics().elidedText(ui::ToQString(name), Qt::ElideMiddle, step_->width());
      text = ui::ToQString(FillPlaceholders(ui::ToStdString(languageText(text_id::update::UpdaterDownloading)),
                                            {ui::ToStdString(shown)}));
      break;
    }
    case update::UpdateStep::Installing: text = languageText(text_id::update::UpdaterInstalling); break;
  }
  if (step_->text() != text) step_->setText(text);
  // Without a total the bar shows that the work goes on.
  if (total == 0) {
    bar_->setRange(0, 0);
    return;
  }
  bar_->setRange(0, kBarSteps);
  bar_->setValue(static_cast<int>(static_cast<double>(std::min(done, total)) / static_cast<double>(total) * kBarSteps));
}

void UpdaterWindow::run(const UpdaterWork& work) {
  const update::UpdateProgress report = [this](update::UpdateStep step, const std::string& name, std::uint64_t done,
                                               std::uint64_t total) {
    QMetaObject::invokeMethod(
        this, [this, step, name, done, total] { showStep(step, name, done, total); }, Qt::QueuedConnection);
  };
  QEventLoop loop;
  std::exception_ptr failure;
  working_ = true;
  show();
  std::thread worker([&] {
    try {
      work(report);
    } catch (...) {
      failure = std::current_exception();
    }
    // Behind every step the work reported.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  working_ = false;
  close();
  if (failure) std::rethrow_exception(failure);
}

void UpdaterWindow::closeEvent(QCloseEvent* event) {
  if (working_)
    event->ignore();
  else
    QWidget::closeEvent(event);
}

void RunWithWindow(const std::filesystem::path& programFolder, const char* programName, const UpdaterWork& work) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    work({});
    return;
  }
  // The window systems Qt would try, then the offscreen one, so that a
  // display that does not answer never keeps the update from running. Given
  // as an argument, the choice does not reach the game the updater starts.
  std::string platforms = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  if (platforms.empty()) platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
  platforms += ";offscreen";
  std::string name(programName), option("-platform");
  char* arguments[] = {name.data(), option.data(), platforms.data(), nullptr};
  int count = 3;
  QApplication application(count, arguments);
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    work({});
    return;
  }
  ui::LoadProgramFonts();
  QApplication::setWindowIcon(ui::ProgramIcon());
  Language language(programFolder);
  LoadGameLanguage(language, programFolder);
  UpdaterWindow window(language);
  window.run(work);
}

}  // namespace pexo::updater
