// The new-version window: the change notes, the offered files with check
// marks (required ones cannot be unchecked), the description of the selected
// file and the new version's number. OK, Esc and the close box work only
// after five seconds, so the notes are seen before the window goes.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "engine/update/manifest.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;

namespace pexo::ui {

class TForm_nv : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_nv(std::function<void(QWidget*)> translate, QWidget* owner = nullptr);

  // The offered files as check-list items and their descriptions.
  void SetOffered(const std::vector<update::OfferedFile>& files);
  // Label3 (VerInf, red for an important update), Label7 and Label8.
  void SetInfo(const update::ManifestInfo& info);
  // The change notes: cleared, given as rich text, or one line.
  void ClearNotes();
  void SetNotesRtf(const std::string& rtf);
  void AddNotesLine(const QString& line);
  // The check list as the user left it.
  std::vector<update::CheckListItem> Items() const;
  int ItemCount() const;

  // The handlers, callable by name from tests as the player's actions.
  void Timer1Timer();
  void SpeedButton1Click();
  void CheckListBox1ClickCheck(QListWidgetItem* item);
  void CheckListBox1Click();

 signals:
  // The help item (F1): help topic 4.
  void helpRequested(int topic = 4);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool locked() const;

  std::function<void(QWidget*)> translate_;
  std::vector<std::string> UpdateDescriptions;
  QTextEdit* RichEdit1 = nullptr;
  QListWidget* CheckListBox1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label8 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QTimer* Timer1 = nullptr;
};

}  // namespace pexo::ui
