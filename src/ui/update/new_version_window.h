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

class NewVersionWindow : public QDialog {
  Q_OBJECT

 public:
  explicit NewVersionWindow(std::function<void(QWidget*)> translate, QWidget* owner = nullptr);

  // The offered files as check-list items and their descriptions.
  void setOffered(const std::vector<update::OfferedFile>& files);
  // versionInfoLabel_ (VerInf, red for an important update), versionNumberLabel_ and minimalVersionLabel_.
  void setInfo(const update::ManifestInfo& info);
  // The change notes: cleared, given as rich text, or one line.
  void clearNotes();
  void setNotesRtf(const std::string& rtf);
  void addNotesLine(const QString& line);
  // The check list as the user left it.
  std::vector<update::CheckListItem> checkList() const;
  int itemCount() const;

  // The handlers, callable by name from tests as the player's actions.
  void onUnlockTimeout();
  void onOkClicked();
  void onFileCheckChanged(QListWidgetItem* item);
  void onFileSelected();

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
  std::vector<std::string> updateDescriptions_;
  QTextEdit* changeNotes_ = nullptr;
  QListWidget* fileList_ = nullptr;
  QPlainTextEdit* fileDescription_ = nullptr;
  QLabel* versionInfoLabel_ = nullptr;
  QLabel* versionNumberCaption_ = nullptr;
  QLabel* versionNumberLabel_ = nullptr;
  QLabel* minimalVersionCaption_ = nullptr;
  QLabel* minimalVersionLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QTimer* unlockTimer_ = nullptr;
};

}  // namespace pexo::ui
