/*
 * Gives a file dialog text for a folder and maps the dialog's answer back to bytes. The
 * constructor first tries the decoded path. Only when encoding it back does not give the same
 * bytes does it open the folder and use /proc/self/fd/N, keeping the descriptor until destruction.
 */
#include "ui/app/dialog_folder.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace pexo::ui {
namespace {

QByteArray Bytes(const std::filesystem::path& path) {
  return QByteArray(path.native().data(), static_cast<qsizetype>(path.native().size()));
}

std::filesystem::path PathOf(const QByteArray& bytes) {
  return std::filesystem::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

DialogFolder::DialogFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
  const QByteArray bytes = Bytes(folder_);
  text_ = QFile::decodeName(bytes);
  // A path that survives a decode and encode round trip is used as text directly, with fd_ left at
  // -1.
  if (QFile::encodeName(text_) == bytes) return;
  fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // If open fails, text_ keeps the lossy decoding.
  if (fd_ >= 0) text_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

DialogFolder::~DialogFolder() {
  if (fd_ >= 0) ::close(fd_);
}

QString DialogFolder::fileText(const std::filesystem::path& fileName) const {
  // Only the file's last component is used, whatever folder part the name carries.
  return text_ + QLatin1Char('/') + QFile::decodeName(Bytes(fileName.filename()));
}

std::filesystem::path DialogFolder::fromDialog(const QString& chosen) const {
  const QString prefix = text_ + QLatin1Char('/');
  // Only an answer under the descriptor's path is rebased onto the real bytes of folder_; any
  // other path is encoded as it stands.
  if (fd_ >= 0 && chosen.startsWith(prefix)) return folder_ / PathOf(QFile::encodeName(chosen.mid(prefix.size())));
  return PathOf(QFile::encodeName(chosen));
}

}  // namespace pexo::ui
