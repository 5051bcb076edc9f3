/*
 * Maps the names a manifest lists to server addresses of their archives, to relative paths in a
 * server folder, and to files inside the program folder. Every function splits a name the same
 * way, on either "\" or "/", so "INI\texty_eng.ini" and "INI/texty_eng.ini" give the same
 * components. ResolveManifestName checks a name's spelling with IsSafeManifestName before walking
 * it. It then refuses symbolic links and the wrong kind of file on the way, so the spelling is not
 * the only guard that keeps a name inside the folder.
 */
#include "engine/update/update_paths.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/base/folders.h"
#include "engine/base/global.h"
#include "engine/base/streams.h"

namespace pexo::update {
namespace {

// The parts of a name from the manifest, which may separate folders either way.
std::vector<std::string> Components(std::string_view name) { return Split(name, "\\/"); }

}  // namespace

std::string UpdateBaseAddress() {
  const char* value = std::getenv("PEXO_UPDATE_URL");
  // A variable that is set but empty counts as unset, so the built-in address is used.
  std::string address = value && *value ? value : std::string(constants::UpdateBaseAddress);
  // The trailing "/" lets ServerFileAddress append a name's components directly.
  if (address.back() != '/') address += '/';
  return address;
}

std::filesystem::path UpdateTempFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path folder = programFolder / folders::Tmp;
  std::error_code ec;
  // A failure to create the folder is ignored and the path is returned anyway; whoever writes into
  // it meets the error then.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

bool IsSafeManifestName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ':') return false;
  // Each component is checked on its own: an empty one, "." and ".." are refused wherever they
  // stand.
  for (const std::string& part : Components(name))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> ResolveManifestName(const std::filesystem::path& programFolder,
                                                        std::string_view name) {
  if (!IsSafeManifestName(name)) return std::nullopt;
  const std::vector<std::string> parts = Components(name);
  std::filesystem::path path = programFolder;
  std::error_code ec;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::filesystem::path next = path / parts[i];
    // The folder is listed only when the exact spelling is missing. A component that matches
    // nothing keeps the spelling the name gives it, so a file not yet present still resolves.
    if (!std::filesystem::exists(std::filesystem::symlink_status(next, ec))) {
      // Folder names are matched without regard to case: take the spelling
      // that exists.
      for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (SameTextIgnoringCase(entry.path().filename().string(), parts[i])) {
          next = entry.path();
          break;
        }
    }
    const auto status = std::filesystem::symlink_status(next, ec);
    const bool last = i + 1 == parts.size();
    // symlink_status does not follow links, so a link anywhere on the way rejects the name, even
    // one that points back inside the folder.
    if (std::filesystem::is_symlink(status)) return std::nullopt;
    if (std::filesystem::exists(status)) {
      if (!last && !std::filesystem::is_directory(status)) return std::nullopt;
      // A component that does not exist passes both checks; only existing ones must be folders on
      // the way and a regular file at the end.
      if (last && !std::filesystem::is_regular_file(status)) return std::nullopt;
    }
    path = next;
  }
  return path;
}

// For "INI\texty_eng.ini" this is "texty_eng.ini", the entry name inside that file's server
// archive.
std::string ManifestBaseName(std::string_view name) { return Components(name).back(); }

std::string ServerFileAddress(std::string_view baseAddress, std::string_view name) {
  std::string address(baseAddress);
  for (const std::string& part : Components(name)) {
    // Percent-encode everything but the unreserved characters.
    for (unsigned char c : part) {
      // For the component "a b" this gives "a%20b"; separators never reach here, since Components
      // has already removed them.
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
          c == '_' || c == '~') {
        address += static_cast<char>(c);
      } else {
        address += '%';
        address += HexOf(std::span(&c, 1), true);
      }
    }
    address += '/';
  }
  // Drops the "/" added after the last component, so the suffix goes on the file's own name, e.g.
  // base + "INI/texty_eng.ini.zip".
  address.pop_back();
  return address + std::string(kServerFileSuffix);
}

std::filesystem::path ServerFilePath(std::string_view name) {
  std::filesystem::path path;
  for (const std::string& part : Components(name)) path /= part;
  // Using += rather than /= appends ".zip" to the last component instead of adding a new one.
  path += kServerFileSuffix;
  return path;
}

}  // namespace pexo::update
