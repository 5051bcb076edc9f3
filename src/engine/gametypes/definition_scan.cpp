#include "engine/gametypes/definition_scan.h"

#include "engine/base/global.h"
#include "engine/formats/definition_container.h"

#include <algorithm>
#include <system_error>

namespace pexo {

namespace {

// A name that is only the extension is no definition file.
bool HasDefinitionExtension(const std::string& name) {
  static constexpr std::string_view kExtension = ".df5";
  return name.size() > kExtension.size() && EndsWithIgnoringCase(name, kExtension);
}

// Names compared with ASCII letters folded, as a case-insensitive file
// system lists them; equal folded names (which only a case-sensitive file
// system allows) in byte order.
bool ListingOrder(const std::string& a, const std::string& b) {
  const int folded = CompareTextIgnoringCase(a, b);
  return folded != 0 ? folded < 0 : a < b;
}

// The "*.df5" entries of `folder` that are not folders, hidden ones
// included, in ListingOrder.
std::vector<std::string> DefinitionFileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return {};
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!HasDefinitionExtension(name)) continue;
    std::error_code type_ec;
    if (it->is_directory(type_ec)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), ListingOrder);
  return names;
}

GameTypeItem ItemOf(std::filesystem::path path, GameDefinition definition) {
  GameTypeItem item;
  item.name = definition.name;
  item.path = std::move(path);
  item.tag = GameTypeTag(definition.gameTypeId);
  item.definition = std::move(definition);
  return item;
}

}  // namespace

DefinitionFileError::DefinitionFileError(const std::string& fileName, const std::string& message)
    : std::runtime_error(fileName + ": " + message) {}

std::vector<GameTypeItem> CheckDefinitionsAtStart(const std::vector<std::filesystem::path>& folders) {
  // In the order of the menu, so an error names the first damaged file.
  std::vector<GameTypeItem> items;
  for (const std::filesystem::path& folder : folders) {
    for (const std::string& name : DefinitionFileNames(folder)) {
      try {
        if (const ReadResult<DefinitionBytes> record = ReadDefinitionRecord(folder / name))
          items.push_back(ItemOf(folder / name, GameDefinition::FromRecord(*record)));
      } catch (const std::exception& error) {
        throw DefinitionFileError(name, error.what());
      }
    }
  }
  return items;
}

std::optional<std::size_t> FindSavedGameType(std::string_view definitionPath,
                                             const std::vector<std::filesystem::path>& listed) {
  const std::string_view fileName = definitionPath.substr(definitionPath.find_last_of("/\\") + 1);
  if (fileName.empty()) return std::nullopt;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (SameTextIgnoringCase(listed[i].filename().string(), fileName)) found = i;
  std::error_code ec;
  if (!found || !std::filesystem::exists(listed[*found], ec)) return std::nullopt;
  return found;
}

std::vector<GameTypeItem> ScanDefinitionFolders(const std::vector<std::filesystem::path>& folders) {
  std::vector<GameTypeItem> items;
  for (const std::filesystem::path& folder : folders) {
    for (const std::string& name : DefinitionFileNames(folder)) {
      ReadResult<GameDefinition> definition = ReadGameDefinition(folder / name);
      if (definition) items.push_back(ItemOf(folder / name, std::move(*definition)));
    }
  }
  return items;
}

}  // namespace pexo
