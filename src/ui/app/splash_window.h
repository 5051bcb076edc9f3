// The splash window: a borderless black panel with the logo, the product
// name, a progress bar and a status line, shown while the program starts and
// while a download runs.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;

namespace pexo::ui {

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  // `texts` gives language texts by number (the progress label).
  explicit SplashWindow(std::function<std::string(int)> texts, QWidget* owner = nullptr);

  // The progress handler of every download.
  void onDownloadProgress(std::uint32_t received, std::uint32_t total);
  // The total the last progress report announced; 0 when none was.
  std::uint32_t downloadTotal() const { return downloadTotal_; }
  // The status line under the progress bar.
  void setStatus(const QString& text);
  QString status() const;
  // `count` more dots of the start-up progress, painted at once.
  void appendDot(int count = 1);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<std::string(int)> texts_;
  QLabel* statusLabel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  std::uint32_t downloadTotal_ = 0;
};

}  // namespace pexo::ui
