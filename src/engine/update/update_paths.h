// Where the files of the update check live: on the server, in TMP, and the
// mapping of a manifest's file names ("INI\texty_eng.ini") to paths inside
// the program folder, which a name can never leave.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pexo::update {

// Names on the wire and in TMP, exactly as the server and the updater use them.
inline constexpr std::string_view kManifestArchive = "upd.zip";
inline constexpr std::string_view kManifestEntry = "upd.ini";
inline constexpr std::string_view kNotesArchive = "updi.zip";
inline constexpr std::string_view kNotesEntry = "updi.rtf";
inline constexpr std::string_view kUpdaterArchive = "updater32.exe.zip";
inline constexpr std::string_view kUpdaterEntry = "updater32.exe";
inline constexpr std::string_view kUpdateList = "update.dat";
// Each listed file F is held on the server zipped as F + ".zip" (backslashes
// as slashes in the address), the archive holding one entry named by F's
// last component.
inline constexpr std::string_view kServerFileSuffix = ".zip";

// This platform's program file and the updater built beside it.
inline constexpr std::string_view kProgramFileName = "pexo_oxep";
inline constexpr std::string_view kUpdaterFileName = "pexo_updater";

// The server's address with a trailing "/": PEXO_UPDATE_URL when it is set
// and not empty, else constants::UpdateBaseAddress.
std::string UpdateBaseAddress();

// The working folder TMP of `programFolder`, created when missing.
std::filesystem::path UpdateTempFolder(const std::filesystem::path& programFolder);

// Whether a manifest name stays inside the program folder by its spelling:
// not empty, relative, components separated by "\" (or "/"), none of them
// empty, "." or "..", no drive colon and no control characters.
bool IsSafeManifestName(std::string_view name);

// The path of a manifest name inside `programFolder`, each component matched
// without regard to case against what exists. nullopt when the name is not
// safe, when an existing component is a symbolic link (or anything but a
// folder on the way), or when the file itself is a folder.
std::optional<std::filesystem::path> ResolveManifestName(const std::filesystem::path& programFolder,
                                                        std::string_view name);

// The last component of a manifest name.
std::string ManifestBaseName(std::string_view name);

// The address of a listed file's archive on the server.
std::string ServerFileAddress(std::string_view baseAddress, std::string_view name);
// The relative path of that archive inside a server folder.
std::filesystem::path ServerFilePath(std::string_view name);

}  // namespace pexo::update
