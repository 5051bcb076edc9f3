// Paths through the file dialogs. The file system names files in bytes, Qt in
// text: a folder whose path is not valid UTF-8 (a program folder copied from
// an older system) has no text that leads back to it. The dialogs then reach
// it through the name the kernel gives a folder this process holds open
// (/proc/self/fd/N), and a chosen file is mapped back to its bytes, so the
// file written is the one in the folder the dialog showed.
#pragma once

#include <QString>
#include <filesystem>

namespace pexo::ui {

class DialogFolder {
 public:
  explicit DialogFolder(std::filesystem::path folder);
  ~DialogFolder();
  DialogFolder(const DialogFolder&) = delete;
  DialogFolder& operator=(const DialogFolder&) = delete;

  // The folder as the dialog is given it.
  const QString& folderText() const { return text_; }
  // A file inside the folder, for the dialog's proposed name.
  QString fileText(const std::filesystem::path& fileName) const;
  // The file a dialog returned, as the file system names it.
  std::filesystem::path fromDialog(const QString& chosen) const;

 private:
  std::filesystem::path folder_;
  QString text_;
  int fd_ = -1;
};

}  // namespace pexo::ui
