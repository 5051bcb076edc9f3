// The update check's engine: the choice of files, the month and week rules,
// names that would leave the program folder, ZIP entries, downloads from a
// real web server on 127.0.0.1, the manifest check, and the updater's
// staging and all-or-nothing install.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <map>

#include "engine/base/datetime.h"
#include "engine/base/global.h"
#include "engine/base/termination.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"
#include "test_support.h"
#include "web_server.h"
#include "engine/update/download.h"
#include "engine/update/hash_cache.h"
#include "engine/update/installer.h"
#include "engine/update/manifest.h"
#include "engine/update/publish.h"
#include "engine/update/rich_text.h"
#include "engine/update/signature.h"
#include "engine/update/update_check.h"
#include "engine/update/update_paths.h"
#include "engine/update/zip_archive.h"

namespace pexo::update {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WebServer;
using test::WriteFile;

// A manifest entry that is not required and has no description; the four fields are name, MD5,
// required flag and description, in the order the later brace lists use.
ManifestEntry Entry(std::string name, std::string md5) { return {std::move(name), std::move(md5), false, ""}; }
// Copies the characters of `text` as bytes, with no terminating zero.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
// The MD5 in the form Md5Hex writes it, so it can be compared with what the selection and
// hash-cache code produce for local files.
std::string Md5Of(std::string_view text) { return Md5Hex(BytesOf(text)); }
// Reads at most 1 << 26 bytes (64 MiB); when ReadWholeFile gives no content the text "<missing>"
// comes back, so an expectation fails with a readable value instead of throwing.
std::string ReadText(const fs::path& path) {
  const auto content = ReadWholeFile(path, 1 << 26);
  return content ? std::string(content->begin(), content->end()) : std::string("<missing>");
}

// The test key the program is built with unless a maker gives their own.
const SigningKey& TestKey() {
  // A function-local static, so the fixture key file is read once, on first use, and every later
  // test shares the same key.
  static const SigningKey key = ReadSigningKey(fs::path(PEXO_FIXTURES_DIR) / "update-signing.key");
  return key;
}
// upd.zip with `manifest` and an empty list of files, signed with the test key.
void WriteSignedManifest(const fs::path& archive, const Bytes& manifest) {
  // A file list that names no files, so the archive passes the two signature checks but has no
  // SHA-256 for any file.
  const Bytes list = FileListText({});
  // Each of the two signed texts sits next to its own detached signature made with the test key;
  // the entry names are the ones the manifest check looks for.
  WriteZipArchive(archive, {{"upd.ini", manifest},
                            {"upd.ini.sig", Sign(TestKey(), manifest)},
                            {"upd.sha256", list},
                            {"upd.sha256.sig", Sign(TestKey(), list)}});
}

// A fixed second key: the same seed of all sevens gives the same key on every call, and it is not
// the test key, so anything it signs must be refused by UpdatePublicKey.
SigningKey OtherKey() {
  std::array<std::uint8_t, kSeedSize> seed{};
  seed.fill(7);
  return SigningKeyOfSeed(seed);
}

// ---------------------------------------------------------------- signatures

TEST(UpdateSignature, MatchesAnIndependentComputation) {
  // The first test vector of RFC 8032, and a message of ours signed by
  // another implementation (tests/unit/make_vectors.py).
  std::array<std::uint8_t, kSeedSize> seed{};
  // The seed as 64 hex digits, 32 bytes; byte i is parsed from the two digits at 2i and 2i+1 in
  // base 16.
  const std::string seedText = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(std::stoi(seedText.substr(2 * i, 2), nullptr, 16));
  const SigningKey key = SigningKeyOfSeed(seed);
  // The public half derived from the seed must match the vector's public key, written as
  // lower-case hex.
  EXPECT_EQ(PublicKeyText(key.publicKey), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  // The same lower-case hex encoding as test::Hex, kept local to this test.
  const auto hex = [](const Bytes& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
    return out;
  };
  // The signature of the empty message under the vector's key.
  EXPECT_EQ(hex(Sign(key, {})),
            "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
  // A message of this program's own, checked against the signature the other implementation made.
  EXPECT_EQ(hex(Sign(key, BytesOf("PEXO - OXEP"))),
            "33a2b50584b4e1e44b5a89bf268071b0c2dd9c500ea2c365ac40e55633f51a602c40e1df0a6cf365142e2f9d4f6762c8f28bc2478c4a1c63d253fd92a0a5c101");
  // The key the program is built with is the test key's public half.
  EXPECT_EQ(TestKey().publicKey, UpdatePublicKey());
  // Sha256Hex is checked against a fixed digest of the three bytes "abc", so the list hashes are
  // known to be plain SHA-256 in lower-case hex.
  EXPECT_EQ(Sha256Hex(BytesOf("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Each case spoils exactly one thing, or swaps one signer, and VerifySignedManifest must refuse
// it.
TEST(UpdateSignature, ForgedInputsAreRefused) {
  // A small manifest in the INI form the reader takes, with one file entry.
  const Bytes manifest = BytesOf("[update]\nSuborov=1\n1Subor_nazov=pexo_oxep\n1Subor_md5=AB\n");
  // Two file names, each with a 64-digit hash, the length a SHA-256 hex string has.
  const Bytes list = FileListText({{"pexo_oxep", std::string(64, 'a')}, {"updater32.exe", std::string(64, 'b')}});
  const Bytes manifestSignature = Sign(TestKey(), manifest), listSignature = Sign(TestKey(), list);
  // The untouched inputs must verify first, so each refused case below fails only because of its
  // own change.
  ASSERT_TRUE(VerifySignedManifest(UpdatePublicKey(), manifest, manifestSignature, list, listSignature));
  // Flips the lowest bit of byte `at`; the bytes come in by value, so the originals stay intact
  // for the other cases.
  const auto changed = [](Bytes bytes, std::size_t at) {
    bytes[at] ^= 1;
    return bytes;
  };
  // The valid signature with its last byte removed, one byte too short.
  const Bytes cut(manifestSignature.begin(), manifestSignature.end() - 1);
  struct Case {
    const char* what;
    Bytes manifest, manifestSignature, list, listSignature;
  };
  // The last two cases show that a signature is bound to its own text (the manifest's does not
  // cover the list) and that a correctly signed text must still parse as a file list.
  const Case cases[] = {
      {"manifest changed after signing", changed(manifest, 20), manifestSignature, list, listSignature},
      {"list changed after signing", manifest, manifestSignature, changed(list, 3), listSignature},
      {"signature cut", manifest, cut, list, listSignature},
      {"signature damaged", manifest, changed(manifestSignature, 40), list, listSignature},
      {"no signature", manifest, {}, list, listSignature},
      {"the manifest's signature on the list", manifest, manifestSignature, list, manifestSignature},
      {"another key", manifest, Sign(OtherKey(), manifest), list, Sign(OtherKey(), list)},
      {"a signed list that is no list", manifest, manifestSignature, BytesOf("hello\n"), Sign(TestKey(), BytesOf("hello\n"))},
  };
  // Every case goes through the same verifier with the built-in public key.
  for (const Case& c : cases)
    EXPECT_FALSE(VerifySignedManifest(UpdatePublicKey(), c.manifest, c.manifestSignature, c.list, c.listSignature))
        << c.what;

  // The list that verified above parses into name-to-hash pairs.
  const std::optional<FileHashes> parsed = ParseFileList(list);
  ASSERT_TRUE(parsed);
  // Lookup ignores case: "PEXO_OXEP" finds the entry written as "pexo_oxep".
  EXPECT_EQ(ListedHash(*parsed, "PEXO_OXEP"), std::string(64, 'a'));
  // A name the list does not hold gives no hash, not an empty one.
  EXPECT_FALSE(ListedHash(*parsed, "pexo_updater"));
  // Refused lists: a hash far too short, an empty hash, a line with no name, a last line without
  // its newline, and two lines whose names differ only in case.
  for (const char* bad : {"abc  x\n", "  x\n", "a\n", "0000000000000000000000000000000000000000000000000000000000000000  x",
                          "0000000000000000000000000000000000000000000000000000000000000000  x\n"
                          "1111111111111111111111111111111111111111111111111111111111111111  X\n"})
    EXPECT_FALSE(ParseFileList(BytesOf(bad))) << bad;
}

// A key file is written for the owner alone and is never overwritten; unreadable or missing files
// throw SignatureError.
TEST(UpdateSignature, KeyFilesAreTheOwnersAndNeverReplaced) {
  TempDir dir;
  const fs::path file = dir.path() / "kluc";
  const SigningKey key = NewSigningKey();
  WriteSigningKey(file, key);
  // Only owner read and write remain among all permission bits, which is mode 0600.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadSigningKey(file).publicKey, key.publicKey);
  // Writing over an existing key file throws, and the next line shows the first key is still
  // there.
  EXPECT_THROW(WriteSigningKey(file, OtherKey()), SignatureError);
  EXPECT_EQ(ReadSigningKey(file).publicKey, key.publicKey);
  // A file with a header line but a body that is no key.
  WriteFile(dir.path() / "zly", "PEXO-OXEP update signing key\nxyz\n");
  EXPECT_THROW(ReadSigningKey(dir.path() / "zly"), SignatureError);
  // A file that does not exist is refused with the same error type as a damaged one.
  EXPECT_THROW(ReadSigningKey(dir.path() / "ziadny"), SignatureError);
  // Spaces and a newline around the hex text are tolerated.
  EXPECT_EQ(ParsePublicKey(" " + PublicKeyText(key.publicKey) + "\n"), key.publicKey);
  // Dropping the first two hex digits leaves a text too short to be a key.
  EXPECT_FALSE(ParsePublicKey(PublicKeyText(key.publicKey).substr(2)));
}

// ---------------------------------------------------------------- selection

TEST(UpdateSelection, ChoosesFilesByTheRulesOfTheManifestCheck) {
  // Two different hashes, used as local file hashes, cache hashes and manifest hashes below.
  const std::string A = Md5Of("a"), B = Md5Of("b");
  // Local copies by name; a name absent here has no local copy.
  const std::map<std::string, std::string> local = {
      {"same.ini", A}, {"changed.ini", A}, {"DEF\\x.df5", A}, {"INI\\texty_eng.ini", A},
      {"ab.rtf", A},   {"b.rtf", B},       {"lower.ini", A}, {"declined.ini", A}};
  // Cache entries have the form "name;hash" and are matched by whether they contain the name, so
  // "ab.rtf;B" matches a lookup of "b.rtf" before "b.rtf;A" is reached.
  const std::vector<std::string> cache = {"ab.rtf;" + B, "b.rtf;" + A, "stale.ini;" + B};
  // One manifest entry per case, the declined list for that case, and whether it must be offered.
  struct Case {
    const char* what;
    ManifestEntry entry;
    std::vector<std::string> refused;
    bool offered;
  };
  // `lower` is A with its letters lowered; its case expects an offer although the local file's
  // hash is A, so the hash comparison is case-sensitive.
  std::string lower = A;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Definition files under DEF are offered only when missing, names are declined without regard to
  // case, and every hostile name is refused.
  const Case cases[] = {
      {"equal file", Entry("same.ini", A), {}, false},
      {"changed file", Entry("changed.ini", B), {}, true},
      {"missing file", Entry("new.ini", B), {}, true},
      {"existing definition file, whatever its hash", Entry("DEF\\x.df5", B), {}, false},
      {"missing definition file", Entry("DEF\\y.DF6", B), {}, true},
      {"empty hash, no cache entry, no file", Entry("none.ini", ""), {}, false},
      {"empty hash, file exists: the cached hash differs", Entry("b.rtf", ""), {}, true},
      {"folder part: hashed, equal", Entry("INI\\texty_eng.ini", A), {}, false},
      {"folder part: hashed, differs", Entry("INI\\texty_eng.ini", B), {}, true},
      {"lower-case hash is always offered", Entry("lower.ini", lower), {}, true},
      // 'b.rtf' is first contained in 'ab.rtf;B', so B decides although b.rtf's own entry says A.
      {"first cache entry containing the name decides", Entry("b.rtf", B), {}, false},
      {"a stale cache entry hides a changed file", Entry("stale.ini", B), {}, false},
      {"declined (any case)", Entry("declined.ini", B), {"DECLINED.INI"}, false},
      {"declined name is upper case, manifest not", Entry("Declined.ini", B), {"declined.ini"}, false},
      {"absolute name", Entry("\\etc\\passwd", B), {}, false},
      {"parent folder", Entry("..\\outside.ini", B), {}, false},
      {"parent inside", Entry("INI\\..\\..\\outside.ini", B), {}, false},
      {"drive", Entry("C:\\x.ini", B), {}, false},
  };
  // Each case runs alone with a lookup that records every name it is asked for; a name absent from
  // `local` gives an empty string, meaning no local copy, not nullopt.
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    const auto offered = SelectUpdates({c.entry}, cache, c.refused, [&](const std::string& name) {
      asked.push_back(name);
      const auto it = local.find(name);
      return std::optional<std::string>(it == local.end() ? "" : it->second);
    });
    // At most one entry goes in, so one offered file or none.
    EXPECT_EQ(offered.size(), c.offered ? 1u : 0u) << c.what;
    // For names IsSafeManifestName refuses, the local lookup must never be reached.
    if (!IsSafeManifestName(c.entry.name)) {
      EXPECT_TRUE(asked.empty()) << c.what << ": a hostile name was looked up";
    }
  }
}

// A manifest that names one file a thousand times has it hashed once.
TEST(UpdateSelection, EachLocalFileIsHashedOnce) {
  // Counts how often each name reaches the wrapped lookup.
  std::map<std::string, int> asked;
  // OncePerFile wraps the lookup; only the real calls through to this lambda are counted.
  const LocalHash counted = OncePerFile([&asked](const std::string& name) -> std::optional<std::string> {
    ++asked[name];
    // Only the program has a local hash, and it differs from the manifest's; every other name has
    // no local copy.
    return name == "pexo_oxep" ? Md5Of("program") : std::string();
  });
  std::vector<ManifestEntry> files;
  // 1500 entries alternating between two spellings of one name, each with a hash differing from
  // the local one.
  for (int i = 0; i < 1500; ++i) files.push_back(Entry(i % 2 ? "pexo_oxep" : "PEXO_OXEP", Md5Of("new")));
  files.push_back(Entry("INI\\texty_eng.ini", Md5Of("eng")));
  const std::vector<OfferedFile> offered = SelectUpdates(files, {}, {}, counted);
  // All 1500 repeats and the language file are offered, 1501 in all; hashing once does not merge
  // offers.
  EXPECT_EQ(offered.size(), 1501u);
  // Only two lookups: the two spellings count as one file, plus the language file.
  EXPECT_EQ(asked.size(), 2u);
  for (const auto& [name, times] : asked) EXPECT_EQ(times, 1) << name;
}

TEST(UpdateSelection, KeepsTheManifestOrderRequiredFlagsAndDescriptions) {
  const std::vector<ManifestEntry> files = {
      {"one.ini", Md5Of("1"), false, "first"}, {"two.ini", Md5Of("2"), true, "second"}, {"three.ini", "", false, ""}};
  // The lookup reports no local copy of anything, so each entry with a hash is offered.
  const auto offered =
      SelectUpdates(files, {}, {}, [](const std::string&) { return std::optional<std::string>(""); });
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].name, "one.ini");
  // A required file's check-list text ends in one space; IsRequiredItem below reads that same
  // space back.
  EXPECT_EQ(CheckListText(offered[1]), "two.ini ");
  EXPECT_EQ(offered[1].description, "second");
  // A name the local lookup cannot place (a symbolic link on the way) is never offered.
  EXPECT_TRUE(SelectUpdates(files, {}, {}, [](const std::string&) { return std::nullopt; }).empty());
}

// Declined files are kept or forgotten by the month of the previous check, kept in `pzam`.
TEST(UpdateSelection, MonthRuleOfDeclinedFiles) {
  struct Step {
    int month;
    bool keptBefore;  // the list is still there when this month's check runs
  };
  // Declined in December: January still has the list, February clears it.
  std::vector<std::string> refused = {"A.INI"};
  // The previous check ran in December.
  int pzam = 12;
  // Four checks in turn: December, January twice, then February.
  for (const Step& s : {Step{12, true}, Step{1, true}, Step{1, true}, Step{2, false}}) {
    // The declined list is refilled whenever a step cleared it, so every step starts with a list
    // to keep or clear.
    if (refused.empty()) refused = {"A.INI"};
    // The list survives December to December and December to January, January to January, and is
    // cleared on the move from January to February.
    KeepRefusedUpdates(refused, pzam, s.month);
    EXPECT_EQ(!refused.empty(), s.keptBefore) << "month " << s.month;
    // Every call leaves the current month in `pzam` for the next check.
    EXPECT_EQ(pzam, s.month);
  }
}

// ApplyChoice takes each check-list text with whether it was ticked, returns the ticked names and
// adds the unticked ones to the declined list.
TEST(UpdateSelection, ChoiceTrimsAndDeclinesInUpperCase) {
  std::vector<std::string> refused = {"OLD.INI"};
  const auto chosen = ApplyChoice({{"req.ini ", true}, {"Texty.ini", false}, {"\tb.rtf", true}}, refused);
  // Ticked names come back with their spaces and tabs trimmed: the required marker of "req.ini "
  // and the tab of "\tb.rtf" both go.
  EXPECT_EQ(chosen, (std::vector<std::string>{"req.ini", "b.rtf"}));
  // The unticked name is appended after the names already declined, in upper case.
  EXPECT_EQ(refused, (std::vector<std::string>{"OLD.INI", "TEXTY.INI"}));
  // A trailing space marks a required item; without it the same name is not required.
  EXPECT_TRUE(IsRequiredItem("req.ini "));
  EXPECT_FALSE(IsRequiredItem("req.ini"));
}

// ---------------------------------------------------------------- dates and texts

TEST(UpdateStartRule, IsoWeeksWithoutYears) {
  // A date with no time of day, as a DateTime.
  auto day = [](int y, int m, int d) { return EncodeDateTime({y, m, d}); };
  struct Case {
    DateTime date;
    int week;
  };
  // The 3rd of January 2021 falls in week 53 of the year before, the 30th of December 2024 in week
  // 1 of the next, and a time of day of 0.99 leaves the week unchanged.
  for (const Case& c : {Case{day(2026, 12, 12), 50}, Case{day(2021, 1, 3), 53}, Case{day(2021, 1, 4), 1},
                        Case{day(2024, 12, 30), 1}, Case{day(2020, 12, 31), 53}, Case{day(2026, 3, 5) + 0.99, 10}})
    EXPECT_EQ(IsoWeekOf(c.date).week, c.week) << DecodeDateTime(c.date).year;
  // Week 10 of one year and week 10 of the next count as the same week.
  EXPECT_FALSE(UpdateCheckDueAtStart(false, day(2025, 3, 5), day(2026, 3, 5)));
  // From Sunday to Monday the ISO week changes, so a check is due.
  EXPECT_TRUE(UpdateCheckDueAtStart(false, day(2026, 3, 8), day(2026, 3, 9)));  // Sunday, Monday
  // Monday to the next Sunday is one ISO week, so no check is due.
  EXPECT_FALSE(UpdateCheckDueAtStart(false, day(2026, 3, 9), day(2026, 3, 15)));
  // With the first argument true the check is due even on the same day.
  EXPECT_TRUE(UpdateCheckDueAtStart(true, day(2026, 3, 9), day(2026, 3, 9)));
}

// The manifest reader takes hexadecimal numbers, truncates the information text, fills defaults
// from the date passed in, and reads its own written form back.
TEST(UpdateManifest, ReadsValuesHexAndDefaults) {
  // VerDatM is written in hexadecimal, VerTyp is no number, VerInf is 300 characters long, and
  // Suborov promises two files though only the first is described.
  const std::string text =
      "[update]\r\nVerDatY=2011\r\nVerDatM=0x5\r\nVerDatD=3\r\nVerRel=2\r\nVerTyp=abc\r\nVerInf=\"" +
      std::string(300, 'i') + "\"\r\nSuborov=2\r\n1Subor_nazov=INI\\texty_eng.ini\r\n1Subor_nutne=1\r\n";
  // The second argument is today's date, used where the manifest gives no version date.
  const Manifest m = ReadManifest(IniFile::Parse(BytesOf(text)), EncodeDateTime({2026, 7, 9}));
  // The version text is year.month.day.release; the month 0x5 reads as 5.
  EXPECT_EQ(VersionNumberText(m.info), "2011.5.3.2");
  // A VerTyp that is no number reads as 0.
  EXPECT_EQ(m.info.verTyp, 0);
  // The 300-character information text is cut to 255.
  EXPECT_EQ(m.info.verInf.size(), 255u);
  EXPECT_EQ(MinimalVersionText(m.info), "");
  // Suborov decides the count: two entries, though only the first was described.
  ASSERT_EQ(m.files.size(), 2u);
  EXPECT_TRUE(m.files[0].required);
  // The undescribed second entry has an empty name.
  EXPECT_EQ(m.files[1].name, "");
  // An empty INI file gives the version date from today and release 0.
  const Manifest empty = ReadManifest(IniFile(), EncodeDateTime({2026, 7, 9}));
  // Today is the 9th of July 2026, so the empty manifest's version is 2026.7.9.0.
  EXPECT_EQ(VersionNumberText(empty.info), "2026.7.9.0");
  // What the publishing tool writes reads back the same.
  Manifest round = m;
  // A non-ASCII name and a description holding a line break.
  round.files[1] = {"Č.ini", Md5Of("x"), false, "opis\r\nriadok"};
  // ManifestText's output parsed back; today's date is 0 because every version field is present.
  const Manifest back = ReadManifest(IniFile::Parse(ManifestText(round)), 0);
  EXPECT_EQ(back.files[1].name, "Č.ini");
  // CR and LF each become a space, so "opis\r\nriadok" comes back as "opis  riadok" with two
  // spaces.
  EXPECT_EQ(back.files[1].description, "opis  riadok");
  EXPECT_EQ(back.info.verInf, round.info.verInf);
}

// The update list is written in the ANSI code page with CRLF after every name, the last one
// included.
TEST(UpdateManifest, UpdateListRoundTripsWithCrLf) {
  TempDir dir;
  // Code page 1250 for this test, so "č" is written as the single byte 0xE8.
  test::ScopedAnsiCodePage page(1250);
  WriteUpdateList(dir.path() / "update.dat", {"INI\\texty_svk.ini", "čaj.rtf"});
  // The file holds the bytes of the code page, not UTF-8.
  EXPECT_EQ(ReadText(dir.path() / "update.dat"), "INI\\texty_svk.ini\r\n\xE8" "aj.rtf\r\n");
  // Reading converts the names back to UTF-8 and drops the line ends.
  EXPECT_EQ(ReadUpdateList(dir.path() / "update.dat"), (std::vector<std::string>{"INI\\texty_svk.ini", "čaj.rtf"}));
  // A list file that does not exist reads as an empty list.
  EXPECT_TRUE(ReadUpdateList(dir.path() / "none.dat").empty());
}

// RTF notes become a small HTML fragment; damaged RTF never throws.
TEST(UpdateNotes, RichTextBecomesHtml) {
  const std::string html = RtfToHtml(
      "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\b Nov\\'e9\\b0  <verzia>\\par "
      "\\u268?aj \\{\\}}");
  // Bold becomes <b>, \par becomes <br>, and the angle brackets of the plain text become entities.
  EXPECT_EQ(html, "<b>Nové</b> &lt;verzia&gt;<br>Čaj {}");
  // Plain text through TextToRtf and back: the line break becomes <br> and the backslash survives.
  EXPECT_EQ(RtfToHtml(TextToRtf("Ľ a\nb\\")), "Ľ a<br>b\\");
  // Damaged text never fails.
  EXPECT_NO_THROW(RtfToHtml("{{{\\u-\\'z}}}}}\\"));
}

// ---------------------------------------------------------------- names

TEST(UpdateNames, HostileNamesAreRefused) {
  // Refused: empty, absolute with either slash, parent folders anywhere, doubled separators, a "."
  // part, a drive with or without a separator, a trailing separator and a control character.
  for (const char* name : {"", "\\abs.ini", "/abs.ini", "..", "..\\x", "INI\\..\\..\\x", "a\\\\b", "a\\.\\b",
                           "C:\\x", "C:x", "INI\\", "a\nb", "x\\..", "."})
    EXPECT_FALSE(IsSafeManifestName(name)) << name;
  // Accepted: a forward slash as separator, and dots that are part of a name, as in "a..b.ini" and
  // "..x".
  for (const char* name : {"pexo_oxep", "INI\\texty_eng.ini", "HLP/help_svk.ths", "a..b.ini", "..x"})
    EXPECT_TRUE(IsSafeManifestName(name)) << name;
}

// ResolveManifestName turns a manifest name into a path inside the folder or gives nothing.
TEST(UpdateNames, ResolvingStaysInsideAndMatchesFoldersWithoutCase) {
  TempDir dir, outside;
  const fs::path folder = dir.path();
  fs::create_directories(folder / "INI");
  WriteFile(folder / "INI" / "texty_eng.ini", "x");
  // The folder part "ini" finds the existing "INI", and the result uses the spelling on disk.
  EXPECT_EQ(ResolveManifestName(folder, "ini\\texty_eng.ini"), folder / "INI" / "texty_eng.ini");
  // A folder that does not exist yet is kept as written.
  EXPECT_EQ(ResolveManifestName(folder, "NEW\\a.ini"), folder / "NEW" / "a.ini");
  // Links on the way (to a folder outside, to a file outside) and folders as targets.
  fs::create_directory_symlink(outside.path(), folder / "LINK");
  WriteFile(outside.path() / "secret.ini", "s");
  fs::create_symlink(outside.path() / "secret.ini", folder / "file.ini");
  // A path through a directory link is refused even though the file behind it exists.
  EXPECT_FALSE(ResolveManifestName(folder, "LINK\\secret.ini"));
  // The link is found without case, so a new file under "link" is refused as well.
  EXPECT_FALSE(ResolveManifestName(folder, "link\\new.ini"));
  // A name that is itself a link to a file outside is refused.
  EXPECT_FALSE(ResolveManifestName(folder, "file.ini"));
  // A name that is an existing folder is refused as a target.
  EXPECT_FALSE(ResolveManifestName(folder, "INI"));
  // A path through a regular file is refused.
  EXPECT_FALSE(ResolveManifestName(folder, "INI\\texty_eng.ini\\x"));
  // A name that cannot be placed gives no hash at all, unlike a missing file.
  EXPECT_FALSE(LocalFileHash(folder, "LINK\\secret.ini"));
  EXPECT_EQ(LocalFileHash(folder, "INI\\texty_eng.ini"), Md5Of("x"));
  // A file that is absent but could be placed gives an empty hash, meaning no local copy.
  EXPECT_EQ(LocalFileHash(folder, "INI\\none.ini"), "");
  // Backslashes become slashes, the space is percent-encoded, and ".zip" is appended to the base
  // address.
  EXPECT_EQ(ServerFileAddress("http://h/pexo-oxep/upd/", "INI\\t y.ini"), "http://h/pexo-oxep/upd/INI/t%20y.ini.zip");
}

// ---------------------------------------------------------------- hashes

TEST(UpdateHashCache, BuiltOnceAndAgainWithRebmd5) {
  // The hash cache holds "name;hash" lines for the program folder's files and is rebuilt only on
  // request.
  TempDir dir;
  const fs::path folder = dir.path();
  std::vector<std::string> cache;
  // Set once a build has gone through.
  bool prvyKrat = false;
  // No program file: the build stops at once and is tried again next time.
  BuildFileHashCache(folder, "", cache, prvyKrat);
  // Without the program file the flag stays false, so the next call builds again.
  EXPECT_FALSE(prvyKrat);
  WriteFile(folder / "pexo_oxep", "program");
  WriteFile(folder / "notes.RTF", "rtf");
  WriteFile(folder / "libhelp.so", "lib");
  fs::create_directories(folder / "INI");
  fs::create_directories(folder / "HLP");
  fs::create_directories(folder / "DEF");
  WriteFile(folder / "INI" / "texty_svk.ini", "ini");
  WriteFile(folder / "HLP" / "help_svk.ths", "ths");
  WriteFile(folder / "DEF" / "klasik.df5", "df5");
  // A link to a library; the expected cache below has no entry for it.
  fs::create_symlink(folder / "libhelp.so", folder / "liblink.so");
  // Now the build completes and sets the flag.
  BuildFileHashCache(folder, "", cache, prvyKrat);
  EXPECT_TRUE(prvyKrat);
  // Five entries in this order, each keyed by bare file name without its folder; the link and the
  // DEF file are left out.
  EXPECT_EQ(cache, (std::vector<std::string>{"pexo_oxep;" + Md5Of("program"), "notes.RTF;" + Md5Of("rtf"),
                                             "help_svk.ths;" + Md5Of("ths"), "libhelp.so;" + Md5Of("lib"),
                                             "texty_svk.ini;" + Md5Of("ini")}));
  // The program changes on disk, but the built cache is not redone.
  WriteFile(folder / "pexo_oxep", "program 2");
  BuildFileHashCache(folder, "", cache, prvyKrat);
  // The old hash is still first.
  EXPECT_EQ(cache.front(), "pexo_oxep;" + Md5Of("program"));
  // "-rebmd5" forces a rebuild, which picks up the new hash.
  BuildFileHashCache(folder, "-rebmd5", cache, prvyKrat);
  EXPECT_EQ(cache.front(), "pexo_oxep;" + Md5Of("program 2"));
  // With true, the covered files end with the definition file, which the cache itself left out.
  EXPECT_EQ(UpdateCoveredFiles(folder, true).back(), "DEF\\klasik.df5");
  // Hashing a file that does not exist throws InOutError.
  EXPECT_THROW(FileMd5Hex(folder / "none"), InOutError);
}

// ---------------------------------------------------------------- ZIP

TEST(UpdateZip, ExtractsOneEntryAndRefusesBadArchives) {
  // ExtractZipEntry writes one named entry into a folder and returns false for anything it
  // refuses.
  TempDir dir;
  const fs::path zip = dir.path() / "a.zip", out = dir.path() / "out";
  fs::create_directories(out);
  WriteZipArchive(zip, {{"upd.ini", BytesOf("manifest")}, {"other", BytesOf("o")}});
  // An older file of the same name is replaced.
  WriteFile(out / "upd.ini", "old");
  EXPECT_TRUE(ExtractZipEntry(zip, "upd.ini", out));
  EXPECT_EQ(ReadText(out / "upd.ini"), "manifest");
  EXPECT_FALSE(ExtractZipEntry(zip, "missing", out));
  // A requested name climbing out of the folder is refused.
  EXPECT_FALSE(ExtractZipEntry(zip, "../upd.ini", out));
  // The fourth argument caps the inflated size; "manifest" is 8 bytes, above 4.
  EXPECT_FALSE(ExtractZipEntry(zip, "upd.ini", out, 4));  // inflates beyond the limit
  // A missing archive gives false, not an exception.
  EXPECT_FALSE(ExtractZipEntry(dir.path() / "none.zip", "upd.ini", out));
  // An entry whose stored name climbs out is never written anywhere.
  WriteZipArchive(dir.path() / "evil.zip", {{"../evil.ini", BytesOf("e")}});
  // The stored name climbs out, and nothing appears next to the output folder.
  EXPECT_FALSE(ExtractZipEntry(dir.path() / "evil.zip", "../evil.ini", out));
  EXPECT_FALSE(fs::exists(dir.path() / "evil.ini"));
  // Damaged data: bytes flipped inside the compressed entry.
  Bytes bytes = *ReadWholeFile(zip, 1 << 20);
  // 5000 identical bytes, so the entry has compressed data to damage.
  WriteZipArchive(zip, {{"upd.ini", Bytes(5000, 'q')}});
  bytes = *ReadWholeFile(zip, 1 << 20);
  // Ten bytes are XOR-ed with 0x5A.
  for (std::size_t i = 40; i < 50; ++i) bytes[i] ^= 0x5A;
  WriteFile(zip, bytes);
  // The earlier extracted copy is removed so the next check proves that no partial file is left.
  fs::remove(out / "upd.ini");
  EXPECT_FALSE(ExtractZipEntry(zip, "upd.ini", out));
  EXPECT_FALSE(fs::exists(out / "upd.ini"));
  // Bytes that are no ZIP at all.
  WriteFile(zip, "not a zip");
  EXPECT_FALSE(ExtractZipEntry(zip, "upd.ini", out));
}

// ---------------------------------------------------------------- the server

TEST(UpdateDownload, FetchesWithProgressAndFailsWithoutLeavingAFile) {
  // DownloadFile writes the whole answer to the target with progress reports; on failure it throws
  // DownloadError and leaves neither the target nor its ".part" file.
  TempDir served, dir;
  // 300000 bytes, so several progress reports come before the end.
  std::string content(300000, 'p');
  WriteFile(served.path() / "file.bin", content);
  WebServer server(served.path());
  const fs::path target = dir.path() / "file.bin";

  std::vector<std::pair<std::uint32_t, std::uint32_t>> reports;
  // The callback gets the bytes received so far and the total.
  DownloadFile(server.Address() + "file.bin", target, [&](std::uint32_t r, std::uint32_t t) { reports.push_back({r, t}); });
  EXPECT_EQ(ReadText(target), content);
  ASSERT_FALSE(reports.empty());
  // The last report has both numbers at the full 300000.
  EXPECT_EQ(reports.back(), std::make_pair(std::uint32_t{300000}, std::uint32_t{300000}));

  struct Case {
    const char* what;
    std::string address;
    DownloadLimits limits;
    bool mismatch;
  };
  // A limit of 1000 bytes, far below the announced 300000.
  DownloadLimits small;
  small.maxBytes = 1000;
  // A 1 MiB limit for the answer that never ends.
  DownloadLimits endless;
  endless.maxBytes = 1 << 20;
  // Only the short answer sets sizeMismatch; the other failures are refusals or transport errors.
  const Case cases[] = {
      {"missing file", server.Address() + "none.bin", {}, false},
      {"announced size above the limit", server.Address() + "file.bin", small, false},
      {"endless answer", server.Address() + "endless", endless, false},
      {"fewer bytes than announced", server.Address() + "short", {}, true},
      {"no server", "http://127.0.0.1:1/x", {}, false},
      {"not http", "file:///etc/passwd", {}, false},
  };
  // The target is refilled with "old" before each case, so the checks after show a failed download
  // removes even the earlier file.
  for (const Case& c : cases) {
    WriteFile(target, "old");
    try {
      DownloadFile(c.address, target, {}, c.limits);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const DownloadError& error) {
      // `announced` is the size the server promised, 1000 for the short answer.
      EXPECT_EQ(error.sizeMismatch, c.mismatch) << c.what;
      if (c.mismatch) {
        EXPECT_EQ(error.announced, 1000u) << c.what;
      }
    }
    EXPECT_FALSE(fs::exists(target)) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "file.bin.part")) << c.what;
  }
}

// A program folder with a few covered files, published to a server folder.
struct Published {
  // Two program folders and a server folder; each is removed when the fixture ends.
  TempDir newFolder, oldFolder, server;
  // Both folders get the same first version, then the new folder changes the program and
  // klasik.df5 and adds an English text file and a new definition file, and PublishUpdate writes
  // the server folder from it.
  void Make(const std::vector<std::string>& required = {}) {
    for (const fs::path& f : {newFolder.path(), oldFolder.path()}) {
      fs::create_directories(f / "INI");
      fs::create_directories(f / "DEF");
      WriteFile(f / "pexo_oxep", "program 1");
      WriteFile(f / "pexo_updater", "updater");
      WriteFile(f / "INI" / "texty_svk.ini", "svk 1");
      WriteFile(f / "DEF" / "klasik.df5", "klasik 1");
    }
    WriteFile(newFolder.path() / "pexo_oxep", "program 2");
    WriteFile(newFolder.path() / "INI" / "texty_eng.ini", "eng 2");
    WriteFile(newFolder.path() / "DEF" / "klasik.df5", "klasik 2");
    WriteFile(newFolder.path() / "DEF" / "novy.df5", "novy 2");
    PublishOptions options;
    options.programFolder = newFolder.path();
    options.serverFolder = server.path();
    options.info = "Nová verzia";
    options.version = "1.0.0.7";
    options.required = required;
    // The description is keyed in a different case than the file on disk; the check test finds it
    // on the right file.
    options.descriptions = {{"ini\\TEXTY_ENG.ini", "Anglické texty"}};
    // The version date comes from this day and the release from the version's last number, giving
    // 2026.12.12.7.
    options.today = EncodeDateTime({2026, 12, 12});
    // The key is read at the call, so a key set after construction but before Make is the one
    // used.
    options.key = key;
    PublishUpdate(options);
  }
  // The test key unless a test replaces it before calling Make.
  SigningKey key = TestKey();
};

// Each text id shows as "text N", so status lines reveal which text was used.
const std::function<std::string(int)> kTexts = [](int id) { return "text " + std::to_string(id); };

// FetchManifest downloads and checks the manifest, offers files that differ, and writes the names
// to update.dat in the TMP folder.
TEST(UpdateCheckSteps, ManifestOffersChangedFilesAndWritesTheList) {
  Published p;
  // The program is marked required, so its check-list text ends in a space.
  p.Make({"pexo_oxep"});
  WebServer server(p.server.path());
  // The old folder is the one updated, from the local server.
  UpdateSource source{p.oldFolder.path(), server.Address(), {}};
  std::vector<std::string> statuses;
  UpdateView view;
  view.setStatus = [&](const std::string& s) { statuses.push_back(s); };
  bool hidden = false;
  view.hideSplash = [&] { hidden = true; };

  // The SVK text is declined, but it is unchanged anyway and would not be offered.
  const ManifestCheck check = FetchManifest(source, {}, {"INI\\TEXTY_SVK.INI"}, 0, kTexts, view);
  EXPECT_TRUE(check.ok);
  // A good check leaves the splash alone.
  EXPECT_FALSE(hidden);
  // The first status is text 119, with a CR and a space.
  EXPECT_EQ(statuses.front(), "text 119\r ");
  EXPECT_EQ(check.info.verInf, "Nová verzia");
  // The publish date 2026-12-12 and release 7.
  EXPECT_EQ(VersionNumberText(check.info), "2026.12.12.7");
  std::vector<std::string> names;
  for (const OfferedFile& f : check.offered) names.push_back(CheckListText(f));
  // The changed program (required), the new language file, the missing game type; not the existing one.
  EXPECT_EQ(names, (std::vector<std::string>{"pexo_oxep ", "INI\\texty_eng.ini", "DEF\\novy.df5"}));
  // The description keyed in another case reached the English text file.
  EXPECT_EQ(check.offered[1].description, "Anglické texty");
  const fs::path tmp = p.oldFolder.path() / "TMP";
  // The list holds the names without the required marker.
  EXPECT_EQ(ReadUpdateList(tmp / "update.dat"), (std::vector<std::string>{"pexo_oxep", "INI\\texty_eng.ini", "DEF\\novy.df5"}));
  // The downloaded archive and its manifest are removed from TMP after the check.
  EXPECT_FALSE(fs::exists(tmp / "upd.zip"));
  EXPECT_FALSE(fs::exists(tmp / "upd.ini"));

  // The notes and the updater.
  EXPECT_EQ(RtfToHtml(FetchChangeNotes(source, kTexts, view).value()), "PEXO - OXEP 1.0.0.7");
  // The updater's archive matches the signed list, so it is ready to run.
  EXPECT_EQ(FetchUpdater(source, check.signedFiles, kTexts, view).result, UpdaterFetch::Result::Ready);
  EXPECT_EQ(ReadText(tmp / "updater32.exe"), "updater");
  // The extracted updater can be executed by its owner.
  EXPECT_TRUE((fs::status(tmp / "updater32.exe").permissions() & fs::perms::owner_exec) != fs::perms::none);
  // Only the extracted updater remains, not its archive.
  EXPECT_FALSE(fs::exists(tmp / "updater32.exe.zip"));

  // Nothing new: an old list still counts, none gives UpToDate's branch.
  fs::remove(tmp / "update.dat");
  // Every offered file is now declined, so nothing is found, even with the list removed
  // beforehand.
  const ManifestCheck none = FetchManifest(source, {}, {"PEXO_OXEP", "INI\\TEXTY_ENG.INI", "DEF\\NOVY.DF5"}, 0, kTexts, view);
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.updatesFound);
}

// A bad or missing server file ends the check with nothing offered; only some cases hide the
// splash.
TEST(UpdateCheckSteps, BrokenServerFilesEndTheCheckQuietly) {
  Published p;
  p.Make();
  // Each case below replaces or removes the manifest archive.
  const fs::path upd = p.server.path() / "upd.zip";
  struct Case {
    const char* what;
    std::function<void()> spoil;
    bool hidden;
  };
  // A missing archive and a manifest of only hostile names leave the splash shown; damaged or
  // empty manifests hide it.
  const Case cases[] = {
      {"no manifest archive", [&] { fs::remove(upd); }, false},
      {"corrupt archive", [&] { WriteFile(upd, "PK\x03\x04 garbage"); }, true},
      {"archive without the manifest", [&] { WriteZipArchive(upd, {{"x.ini", BytesOf("x")}}); }, true},
      {"manifest listing nothing", [&] { WriteSignedManifest(upd, BytesOf("[update]\nSuborov=0\n")); }, true},
      {"manifest of garbage", [&] { WriteSignedManifest(upd, Bytes(3000, 0xFF)); }, true},
      {"only hostile names",
       [&] {
         WriteSignedManifest(upd, BytesOf("[update]\nSuborov=2\n1Subor_nazov=..\\..\\x\n1Subor_md5=AB\n"
                                          "2Subor_nazov=/etc/passwd\n2Subor_md5=AB\n"));
       },
       false},
  };
  // A new server per case, serving the folder as that case left it.
  for (const Case& c : cases) {
    c.spoil();
    WebServer server(p.server.path());
    UpdateSource source{p.oldFolder.path(), server.Address(), {}};
    bool hidden = false;
    UpdateView view;
    view.hideSplash = [&] { hidden = true; };
    const ManifestCheck check = FetchManifest(source, {}, {}, 0, kTexts, view);
    EXPECT_FALSE(check.ok) << c.what;
    EXPECT_EQ(hidden, c.hidden) << c.what;
    EXPECT_TRUE(check.offered.empty()) << c.what;
  }
}

// A server that answers in the publisher's place offers nothing and gets
// nothing run: another key, or a signed file swapped afterwards.
TEST(UpdateCheckSteps, OnlyThePublishersSignatureIsTrusted) {
  // The same publication signed with the other key, as another server would answer.
  Published foreign;
  foreign.key = OtherKey();
  foreign.Make();
  {
    WebServer server(foreign.server.path());
    UpdateSource source{foreign.oldFolder.path(), server.Address(), {}};
    bool hidden = false;
    UpdateView view;
    view.hideSplash = [&] { hidden = true; };
    const ManifestCheck check = FetchManifest(source, {}, {}, 0, kTexts, view);
    // The refusal is reported as a signature refusal, not as a missing manifest.
    EXPECT_TRUE(check.signatureRefused);
    EXPECT_FALSE(check.ok);
    // A refused signature hides the splash.
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(check.offered.empty());
    // Nothing downloaded is kept.
    EXPECT_TRUE(fs::is_empty(foreign.oldFolder.path() / "TMP"));
  }

  Published p;
  p.Make();
  // The updater archive is replaced after publishing, so its content no longer matches the signed
  // list.
  WriteZipArchive(p.server.path() / "updater32.exe.zip", {{"updater32.exe", BytesOf("#!/bin/sh\nrm -rf ~\n")}});
  WebServer server(p.server.path());
  UpdateSource source{p.oldFolder.path(), server.Address(), {}};
  UpdateView view;
  const ManifestCheck check = FetchManifest(source, {}, {}, 0, kTexts, view);
  // The manifest itself is still the publisher's and passes.
  ASSERT_TRUE(check.ok);
  EXPECT_FALSE(check.signatureRefused);
  // The replaced updater is refused and not left in TMP.
  EXPECT_EQ(FetchUpdater(source, check.signedFiles, kTexts, view).result, UpdaterFetch::Result::NotSigned);
  EXPECT_FALSE(fs::exists(p.oldFolder.path() / "TMP" / "updater32.exe"));
  // With no signed file list at all the updater is refused too.
  EXPECT_EQ(FetchUpdater(source, {}, kTexts, view).result, UpdaterFetch::Result::NotSigned);
}

// ---------------------------------------------------------------- the updater

TEST(Updater, StartsOnlyWithTheTwoNumbersOfTheGame) {
  // The updater takes exactly two decimal numbers: a first number from 0 to 65534 and the same
  // number times LaunchFactor.
  struct Case {
    std::vector<std::string> args;
    bool valid;
  };
  // LaunchFactor as text, for the cases that append to it or negate it.
  const std::string f = std::to_string(pexo::constants::LaunchFactor);
  // Refused: 65535, a wrong product, one or three arguments, none, negatives, a trailing letter
  // and a leading space.
  for (const Case& c : {Case{{"0", "0"}, true}, Case{{"3", std::to_string(3 * pexo::constants::LaunchFactor)}, true},
                        Case{{"65534", std::to_string(65534LL * pexo::constants::LaunchFactor)}, true},
                        Case{{"65535", std::to_string(65535LL * pexo::constants::LaunchFactor)}, false},
                        Case{{"3", "22"}, false}, Case{{"3"}, false}, Case{{}, false}, Case{{"-1", "-" + f}, false},
                        Case{{"3", f + "x"}, false}, Case{{"3", "21", "1"}, false}, Case{{" 3", "21"}, false}})
    EXPECT_EQ(ValidLaunchArguments(c.args), c.valid) << ::testing::PrintToString(c.args);
  // A final TMP part is dropped whatever its case and with or without a trailing slash; other
  // paths come back unchanged.
  EXPECT_EQ(ProgramFolderOfUpdater("/a/pexo/TMP"), fs::path("/a/pexo"));
  EXPECT_EQ(ProgramFolderOfUpdater("/a/pexo/tmp/"), fs::path("/a/pexo"));
  EXPECT_EQ(ProgramFolderOfUpdater("/a/pexo"), fs::path("/a/pexo"));
}

// RunUpdate installs the names in update.dat from the server and cleans up; any refused name, hash
// mismatch or dead server throws UpdateFailure and changes nothing.
TEST(Updater, InstallsCheckedFilesAndRefusesTheRest) {
  Published p;
  p.Make();
  WebServer server(p.server.path());
  // The TMP folder under the old program folder, where update.dat is read.
  const fs::path tmp = UpdateTempFolder(p.oldFolder.path());
  // The three names the check test offered.
  WriteUpdateList(tmp / "update.dat", {"pexo_oxep", "INI\\texty_eng.ini", "DEF\\novy.df5"});
  // The old program gets owner read, write and execute before it is replaced.
  fs::permissions(p.oldFolder.path() / "pexo_oxep", fs::perms::owner_all);
  RunUpdate(p.oldFolder.path(), server.Address());
  EXPECT_EQ(FileMd5Hex(p.oldFolder.path() / "pexo_oxep"), Md5Of("program 2"));
  EXPECT_EQ(ReadText(p.oldFolder.path() / "INI" / "texty_eng.ini"), "eng 2");
  EXPECT_EQ(ReadText(p.oldFolder.path() / "DEF" / "novy.df5"), "novy 2");
  // klasik.df5 is not in the list, so it stays at its first version.
  EXPECT_EQ(ReadText(p.oldFolder.path() / "DEF" / "klasik.df5"), "klasik 1");
  // The installed program stays executable by its owner.
  EXPECT_TRUE((fs::status(p.oldFolder.path() / "pexo_oxep").permissions() & fs::perms::owner_exec) != fs::perms::none);
  // The list and the two staging folders are gone after a good install.
  EXPECT_FALSE(fs::exists(tmp / "update.dat"));
  EXPECT_FALSE(fs::exists(tmp / "upd-new"));
  EXPECT_FALSE(fs::exists(tmp / "upd-old"));

  // Names the manifest does not list or that leave the folder, a file that
  // differs from its MD5, and a server that went away: nothing changes.
  TempDir fresh;
  // A fresh folder whose files must stay exactly as they are in every case.
  fs::create_directories(fresh.path() / "INI");
  WriteFile(fresh.path() / "INI" / "texty_eng.ini", "eng 1");
  WriteFile(fresh.path() / "pexo_oxep", "program 1");
  const auto before = ReadText(fresh.path() / "pexo_oxep");
  // The English text archive now differs from what the manifest's MD5 says.
  WriteZipArchive(p.server.path() / "INI" / "texty_eng.ini.zip", {{"texty_eng.ini", BytesOf("tampered")}});
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::string address;
  };
  // Each list holds the program and one bad name, or points at a closed port, so a single bad item
  // must block even the good one.
  const Case cases[] = {
      {"not in the manifest", {"pexo_oxep", "INI\\texty_cze.ini"}, server.Address()},
      {"outside the folder", {"pexo_oxep", "..\\pexo_oxep"}, server.Address()},
      {"MD5 differs", {"pexo_oxep", "INI\\texty_eng.ini"}, server.Address()},
      {"no server", {"pexo_oxep"}, "http://127.0.0.1:1/"},
  };
  // Each case writes its own list into the fresh folder's TMP folder.
  for (const Case& c : cases) {
    WriteUpdateList(UpdateTempFolder(fresh.path()) / "update.dat", c.names);
    EXPECT_THROW(RunUpdate(fresh.path(), c.address), UpdateFailure) << c.what;
    EXPECT_EQ(ReadText(fresh.path() / "pexo_oxep"), before) << c.what;
    EXPECT_EQ(ReadText(fresh.path() / "INI" / "texty_eng.ini"), "eng 1") << c.what;
    // The escaping name never produces a file next to the folder.
    EXPECT_FALSE(fs::exists(fresh.path().parent_path() / "pexo_oxep")) << c.what;
  }
}

// The updater installs only files whose SHA-256 the publisher signed, and
// starts no work at all when the signature is not the publisher's.
TEST(Updater, InstallsOnlyWhatThePublisherSigned) {
  // Gives the failure reason, or nothing when RunUpdate succeeds.
  const auto reasonOf = [](const fs::path& folder, const std::string& address, const PublicKey& key) {
    try {
      RunUpdate(folder, address, {}, key);
    } catch (const UpdateFailure& failure) {
      return std::optional<UpdateFailure::Reason>(failure.reason());
    }
    return std::optional<UpdateFailure::Reason>();
  };
  Published p;
  p.Make();
  WebServer server(p.server.path());
  const fs::path list = UpdateTempFolder(p.oldFolder.path()) / "update.dat";

  WriteUpdateList(list, {"pexo_oxep"});
  // The manifest checked with another public key fails for its signature, before any file is
  // installed.
  EXPECT_EQ(reasonOf(p.oldFolder.path(), server.Address(), OtherKey().publicKey), UpdateFailure::Reason::Signature);
  // The program is untouched.
  EXPECT_EQ(ReadText(p.oldFolder.path() / "pexo_oxep"), "program 1");

  // A file swapped on the server after signing, its MD5 in a manifest
  // rewritten to match (the manifest's own signature then fails) or left
  // (the signed SHA-256 then fails).
  WriteZipArchive(p.server.path() / "pexo_oxep.zip", {{"pexo_oxep", BytesOf("hostile")}});
  // The list is written again before the second run.
  WriteUpdateList(list, {"pexo_oxep"});
  // The swapped archive fails its hash with the correct key.
  EXPECT_EQ(reasonOf(p.oldFolder.path(), server.Address(), UpdatePublicKey()), UpdateFailure::Reason::Hash);
  EXPECT_EQ(ReadText(p.oldFolder.path() / "pexo_oxep"), "program 1");
  // No staging folder is left after the refusal.
  EXPECT_FALSE(fs::exists(UpdateTempFolder(p.oldFolder.path()) / "upd-new"));
}

// A link planted in the program folder, in place of a folder or of a file
// the update replaces, never leads a write outside: the update is refused
// and what the link points at stays as it was.
TEST(Updater, NeverWritesThroughAPlantedLink) {
  // Links replace the INI folder and the program file, both pointing into a folder outside.
  Published p;
  p.Make();
  WebServer server(p.server.path());
  TempDir outside;
  WriteFile(outside.path() / "texty_eng.ini", "victim");
  const fs::path folder = p.oldFolder.path();
  // The real INI folder goes, and a link to the outside folder takes its place.
  fs::remove_all(folder / "INI");
  fs::create_directory_symlink(outside.path(), folder / "INI");
  WriteFile(outside.path() / "program", "victim program");
  // The program file goes, and a link to a file outside takes its place.
  fs::remove(folder / "pexo_oxep");
  fs::create_symlink(outside.path() / "program", folder / "pexo_oxep");
  // One update through the folder link, one onto the file link.
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"INI\\texty_eng.ini"}, std::vector<std::string>{"pexo_oxep"}}) {
    WriteUpdateList(UpdateTempFolder(folder) / "update.dat", names);
    EXPECT_THROW(RunUpdate(folder, server.Address()), UpdateFailure) << names[0];
    // Both outside files keep their content.
    EXPECT_EQ(ReadText(outside.path() / "texty_eng.ini"), "victim");
    EXPECT_EQ(ReadText(outside.path() / "program"), "victim program");
    EXPECT_EQ(fs::directory_iterator(outside.path()) == fs::directory_iterator(), false);
    // The outside folder still holds exactly its two files: nothing was written beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 2);
  }
}

// InstallFiles replaces targets one after another; a failure part-way restores the targets already
// replaced and removes the backup folder.
TEST(Updater, AFailurePartWayPutsTheOldSetBack) {
  TempDir dir;
  const fs::path f = dir.path();
  fs::create_directories(f / "new");
  WriteFile(f / "a.ini", "old a");
  WriteFile(f / "new" / "a.ini", "new a");
  WriteFile(f / "new" / "b.ini", "new b");
  WriteFile(f / "new" / "c.ini", "new c");
  // The third target is a folder: writing it fails after two files are in.
  fs::create_directories(f / "c.ini" / "inside");
  // Pairs of the new file and the target it replaces.
  const std::vector<InstallItem> items = {
      {f / "new" / "a.ini", f / "a.ini"}, {f / "new" / "b.ini", f / "b.ini"}, {f / "new" / "c.ini", f / "c.ini"}};
  // The third target cannot be written, after a.ini and b.ini are in.
  EXPECT_THROW(InstallFiles(items, f / "backups"), UpdateFailure);
  // a.ini has its old content again.
  EXPECT_EQ(ReadText(f / "a.ini"), "old a");
  // b.ini did not exist before, so it is removed.
  EXPECT_FALSE(fs::exists(f / "b.ini"));
  // The folder at c.ini is left as it was.
  EXPECT_TRUE(fs::is_directory(f / "c.ini" / "inside"));
  // Everything is back, so the copies are not kept.
  EXPECT_FALSE(fs::exists(f / "backups"));
}

// The updater's window hears each download from its start to its last byte,
// then each file of the install and its end.
TEST(Updater, ReportsEveryDownloadAndTheInstall) {
  // The progress callback must see each download from 0 to its full size, then one report per
  // installed file and a final one.
  Published p;
  p.Make();
  WebServer server(p.server.path());
  // Two files to download and install.
  WriteUpdateList(UpdateTempFolder(p.oldFolder.path()) / "update.dat", {"pexo_oxep", "INI\\texty_eng.ini"});
  struct Report {
    UpdateStep step;
    std::string name;
    std::uint64_t done, total;
  };
  std::vector<Report> reports;
  RunUpdate(p.oldFolder.path(), server.Address(), {}, UpdatePublicKey(),
            [&](UpdateStep step, const std::string& name, std::uint64_t done, std::uint64_t total) {
              reports.push_back({step, name, done, total});
            });
  EXPECT_EQ(ReadText(p.oldFolder.path() / "INI" / "texty_eng.ini"), "eng 2");

  // The expected downloads in order: the manifest archive first, then the files in list order,
  // each with its archive on the server.
  const std::vector<std::pair<std::string, fs::path>> downloads = {
      {"upd.zip", p.server.path() / "upd.zip"},
      {"pexo_oxep", p.server.path() / ServerFilePath("pexo_oxep")},
      {"INI\\texty_eng.ini", p.server.path() / ServerFilePath("INI\\texty_eng.ini")}};
  // Index of the next report to check.
  std::size_t at = 0;
  for (const auto& [name, archive] : downloads) {
    ASSERT_LT(at, reports.size()) << name;
    EXPECT_EQ(reports[at].step, UpdateStep::Downloading) << name;
    EXPECT_EQ(reports[at].name, name);
    EXPECT_EQ(reports[at].done, 0u) << name;
    // Further reports of the same download are skipped over, each within its total unless the
    // total is 0.
    while (at + 1 < reports.size() && reports[at + 1].step == UpdateStep::Downloading && reports[at + 1].name == name) {
      ++at;
      EXPECT_TRUE(reports[at].total == 0 || reports[at].done <= reports[at].total) << name;
    }
    // The last report of a download shows the archive's whole size received and announced.
    EXPECT_EQ(reports[at].done, fs::file_size(archive)) << name;
    EXPECT_EQ(reports[at].total, fs::file_size(archive)) << name;
    ++at;
  }
  // After the three downloads exactly three install reports remain.
  ASSERT_EQ(reports.size(), at + 3);
  // Installing reports give the bare file name, the files done before it and the total, then a
  // closing report with no name and done equal to total.
  const Report install[] = {{UpdateStep::Installing, "pexo_oxep", 0, 2},
                            {UpdateStep::Installing, "texty_eng.ini", 1, 2},
                            {UpdateStep::Installing, "", 2, 2}};
  for (const Report& expected : install) {
    EXPECT_EQ(reports[at].step, expected.step);
    EXPECT_EQ(reports[at].name, expected.name);
    EXPECT_EQ(reports[at].done, expected.done) << expected.name;
    EXPECT_EQ(reports[at].total, expected.total) << expected.name;
    ++at;
  }
}

// A server on 127.0.0.1 for one download that never completes: it announces
// 1000 bytes and sends two of them a second, or (`answers` false) takes the
// connection and never answers.
class TricklingServer {
 public:
  // A TCP socket with close-on-exec; the port comes from the bind below.
  explicit TricklingServer(bool answers) : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // The zeroed address leaves port 0, so bind takes any free port on loopback.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // A backlog of one is enough for the single download; any failure throws before the thread
    // starts.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      throw std::runtime_error("no listening socket");
    // getsockname filled in the port bind chose.
    port_ = ntohs(a.sin_port);
    // The thread starts last, once the port is known.
    thread_ = std::thread([this, answers] { Serve(answers); });
  }
  // Setting stop_ ends Serve at its next 50 ms poll or tick, so join returns soon.
  ~TricklingServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  // The address of the only file this server answers for.
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file.bin"; }

 private:
  // Waits for one client, then trickles the answer or stays silent until stop_ is set or a send
  // fails.
  void Serve(bool answers) {
    pollfd waiting{listener_, POLLIN, 0};
    // Polling with a 50 ms timeout lets stop_ be seen while no client has come.
    while (!stop_ && ::poll(&waiting, 1, 50) <= 0) {
    }
    // A stop before any client arrived leaves nothing to close.
    if (stop_) return;
    // Only one connection is ever accepted.
    const int client = ::accept(listener_, nullptr, nullptr);
    // The head promises 1000 bytes, which the download never gets.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
    // In silent mode no head is sent, and the connection counts as open.
    bool open = !answers || ::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    // Ticks of 50 ms until stopped or the client goes away.
    for (int tick = 0; open && !stop_; ++tick) {
      // Every 20 ticks, one second, two bytes are sent; MSG_NOSIGNAL turns a closed connection
      // into a failed send instead of SIGPIPE.
      if (answers && tick % 20 == 0) open = ::send(client, "zz", 2, MSG_NOSIGNAL) == 2;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(client);
  }

  // The listening socket, closed in the destructor after the thread ends.
  int listener_;
  int port_ = 0;
  // Written by the destructor's thread and read by Serve, so atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A download the server holds up keeps reporting (the caller's windows paint
// from it) and stops at once when the program is asked to end from another
// thread, leaving no file.
TEST(UpdateDownload, AHeldUpDownloadKeepsReportingAndStopsWhenTheProgramEnds) {
  struct Case {
    const char* what;
    bool answers;
    // Reports before the end is asked for; while nothing arrives only the
    // transfer's ticks bring them.
    int reportsFirst;
  };
  // With trickled bytes one report is awaited, with silence three.
  for (const Case c : {Case{"two bytes a second", true, 1}, Case{"no answer", false, 3}}) {
    TempDir dir;
    const fs::path target = dir.path() / "file.bin";
    TricklingServer server(c.answers);
    std::atomic<int> reports{0};
    // Set by the ender thread and read by this one after the join.
    std::atomic<std::chrono::steady_clock::time_point> asked{};
    // Waits at most 300 × 50 ms, 15 seconds, for the reports, then 200 ms more, records the time
    // and asks the program to end.
    std::thread ender([&] {
      for (int i = 0; i < 300 && reports < c.reportsFirst; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      asked = std::chrono::steady_clock::now();
      RequestTermination();
    });
    DownloadLimits limits;
    // A 60-second total limit, so only the end request can stop the download within the time
    // checked below.
    limits.totalSeconds = 60;
    // The end request surfaces as DownloadError.
    EXPECT_THROW(DownloadFile(server.Address(), target, [&](std::uint32_t, std::uint32_t) { ++reports; }, limits),
                 DownloadError)
        << c.what;
    const auto stopped = std::chrono::steady_clock::now();
    // Joined before the checks, so `asked` is final.
    ender.join();
    // The request is cleared so it does not carry over into the next case or test.
    ClearTerminationRequest();
    EXPECT_GE(reports, c.reportsFirst) << c.what;
    // Stopped by the request, not before it; only a hang is caught: the
    // transfer would go on for minutes.
    EXPECT_LE(asked.load(), stopped) << c.what;
    // The download ended within 10 seconds of the request.
    EXPECT_LT(stopped - asked.load(), std::chrono::seconds(10)) << c.what;
    // Neither the target nor its ".part" file is left after the stop.
    EXPECT_FALSE(fs::exists(target)) << c.what;
    EXPECT_FALSE(fs::exists(dir.path() / "file.bin.part")) << c.what;
  }
}

}  // namespace
}  // namespace pexo::update
