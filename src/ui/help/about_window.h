// The about window: the program's icon, name and version, and its web page.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace pexo::ui {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  // `translate` runs when the window is shown.
  AboutWindow(std::function<void(QWidget*)> translate, QWidget* owner = nullptr);

  void onWebLinkClicked();

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = 6);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(QWidget*)> translate_;
  QLabel* versionLabel_ = nullptr;
  QLabel* webLinkLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace pexo::ui
