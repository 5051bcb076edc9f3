// The maker's side of an update: a server folder built from a new program
// folder, as the game's check and the updater read it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/datetime.h"
#include "engine/update/signature.h"

namespace pexo::update {

class PublishError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PublishOptions {
  std::filesystem::path programFolder;
  std::filesystem::path serverFolder;
  // VerInf: one line about the new version.
  std::string info;
  // The change notes: a rich-text file (.rtf) taken as it is, any other
  // file as plain UTF-8 text; empty: a line naming the version.
  std::filesystem::path notes;
  // Manifest names (any case) of files that cannot be declined.
  std::vector<std::string> required;
  // Manifest names and their descriptions.
  std::vector<std::pair<std::string, std::string>> descriptions;
  // The version "a.b.c.d" of the build; the release number is its last part.
  std::string version;
  DateTime today = 0;
  // The publisher's key: the manifest and the list of every offered file's
  // SHA-256 (the updater's among them) are signed with it.
  SigningKey key;
};

// Writes into serverFolder: upd.zip (upd.ini listing every covered file of
// the program folder, definition files included, with its MD5; the list
// upd.sha256 of the SHA-256 of those files and of the updater; and the
// signatures upd.ini.sig and upd.sha256.sig), updi.zip
// (updi.rtf), updater32.exe.zip (the updater pexo_updater of the program
// folder as updater32.exe) and each listed file zipped under its manifest
// name. Returns the listed names. Throws PublishError for a name given to
// --required or --describe that is not listed, a missing updater or program
// file, and files that cannot be read or written.
std::vector<std::string> PublishUpdate(const PublishOptions& options);

}  // namespace pexo::update
