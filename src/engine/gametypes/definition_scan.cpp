#include "gametypes/definition_scan.h"

#include <algorithm>
#include <system_error>

namespace pexo {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasDefinitionExtension(const std::string& name) {
  static constexpr std::string_view kExtension = ".df5";
  if (name.size() <= kExtension.size()) return false;
  const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

// Names compared with ASCII letters folded to lower case; equal folded names
// (which only a case-sensitive file system allows) in byte order.
bool ListingOrder(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

std::vector<GameTypeItem> ScanDefinitionFolder(const std::filesystem::path& folder) {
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

  std::vector<GameTypeItem> items;
  for (const std::string& name : names) {
    std::optional<GameDefinition> definition = ReadGameDefinition(folder / name);
    if (!definition) continue;
    GameTypeItem item;
    item.name = definition->name;
    item.fileName = name;
    item.tag = GameTypeTag(definition->gameTypeId);
    item.definition = std::move(*definition);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace pexo
