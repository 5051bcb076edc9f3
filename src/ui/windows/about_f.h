// The about window: the program's icon, name and version, and its web page.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace pexo::ui {

class TForm_about : public QDialog {
  Q_OBJECT

 public:
  // `translate` runs when the window is shown.
  TForm_about(std::function<void(QWidget*)> translate, QWidget* owner = nullptr);

  void Label1Click();

 signals:
  // The help item (F1): the help library shows this topic.
  void helpRequested(int topic = 6);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(QWidget*)> translate_;
  QLabel* Version = nullptr;
  QLabel* Label1 = nullptr;
};

}  // namespace pexo::ui
