/*
 * Gathers the system lines of the error report from the kernel and the CPU. It reads uname and
 * /etc/os-release for the system, CPUID leaves and /proc/cpuinfo for the processor, sysinfo and
 * /proc/meminfo for memory, and the dynamic loader for the module list. QueryProcessor fills a
 * ProcessorInfo, which ProcessorLine then formats; the other functions return their line or list
 * directly. A source that cannot be read leaves zeros, empty fields or a fixed text.
 */
#include "engine/errors/system_info.h"

#include <algorithm>
#include <cpuid.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace pexo {
namespace {

struct Registers {
  unsigned a = 0, b = 0, c = 0, d = 0;
};

Registers Cpuid(unsigned leaf) {
  Registers r;
  // __get_cpuid refuses leaves above the highest supported one; such a leaf reads as all zeros,
  // which clears every feature bit taken from it.
  if (!__get_cpuid(leaf, &r.a, &r.b, &r.c, &r.d)) return {};
  return r;
}

bool Bit(unsigned value, int bit) { return (value >> bit) & 1u; }

// The value of the first "key : value" line of a /proc file whose key is `key`.
std::string ProcField(const char* file, std::string_view key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Lines without a colon are skipped, and the key is compared after trailing blanks and tabs
    // are removed, so "cpu MHz", tab, ": 2893.437" yields "2893.437".
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name != key) continue;
    const std::size_t value = line.find_first_not_of(" \t", colon + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return {};
}

std::string Trimmed(std::string text) {
  // Only spaces are trimmed, and an all-space string gives an empty one.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string OsEdition() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string value = line.substr(12);
      // A quoted PRETTY_NAME loses its surrounding quotes; an unquoted value is kept as it is.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
  return {};
}

// The classic Pentium division check: exact hardware gives 0.
bool FailsDivisionCheck() {
  // volatile keeps the compiler from folding the division at compile time, so the processor's own
  // result is what gets checked.
  volatile double x = 4195835.0, y = 3145727.0;
  return x - (x / y) * y > 1.0;
}

}  // namespace

std::string SystemLine() {
  utsname names{};
  if (uname(&names) != 0) return "System   : unknown";
  int major = 0, minor = 0, build = 0;
  // A release such as "5.15.133-generic" gives 5, 15 and 133, and parts that fail to parse stay 0.
  // The build is printed in hex, so 133 shows as 85.
  std::sscanf(names.release, "%d.%d.%d", &major, &minor, &build);
  char line[1024];
  std::snprintf(line, sizeof line, "System   : %s %s, Version: %d.%d, Build: %X, \"%s\"", names.sysname,
                OsEdition().c_str(), major, minor, build, names.version);
  return line;
}

ProcessorInfo QueryProcessor() {
  ProcessorInfo info;
  const Registers leaf0 = Cpuid(0);
  char vendor[13] = {};
  // The vendor string is the bytes of EBX, EDX and ECX of leaf 0 in that order; the 13th byte
  // stays zero as the terminator.
  std::memcpy(vendor, &leaf0.b, 4);
  std::memcpy(vendor + 4, &leaf0.d, 4);
  std::memcpy(vendor + 8, &leaf0.c, 4);
  info.vendor = vendor;

  const unsigned maxExtended = Cpuid(0x80000000u).a;
  // The 48-byte brand string needs extended leaves up to 0x80000004; each of the three leaves
  // gives 16 bytes in register order a, b, c, d.
  if (maxExtended >= 0x80000004u) {
    char brand[49] = {};
    for (unsigned i = 0; i < 3; ++i) {
      const Registers r = Cpuid(0x80000002u + i);
      std::memcpy(brand + 16 * i, &r, 16);
    }
    info.name = Trimmed(brand);
  }
  // The current clock as the kernel measured it, rounded to whole MHz.
  info.mhz = static_cast<int>(std::atof(ProcField("/proc/cpuinfo", "cpu MHz").c_str()) + 0.5);

  ProcessorFeatures& f = info.features;
  const Registers leaf1 = Cpuid(1);
  // Without leaf 0x80000001, every extended bit reads 0.
  const Registers ext = maxExtended >= 0x80000001u ? Cpuid(0x80000001u) : Registers{};
  // The MMX extensions, SSE4A and both 3DNow! flags count only on AMD; long mode and DEP come from
  // the same extended leaf for every vendor.
  const bool amd = info.vendor == "AuthenticAMD";
  f.fdivBug = FailsDivisionCheck();
  f.mmxEx = amd && Bit(ext.d, 22);
  f.mmx = Bit(leaf1.d, 23);
  f.sse = Bit(leaf1.d, 25);
  f.sse2 = Bit(leaf1.d, 26);
  f.sse3 = Bit(leaf1.c, 0);
  f.ssse3 = Bit(leaf1.c, 9);
  f.sse4a = amd && Bit(ext.c, 6);
  f.sse41 = Bit(leaf1.c, 19);
  f.sse42 = Bit(leaf1.c, 20);
  f.amd3dNowEx = amd && Bit(ext.d, 30);
  f.amd3dNow = amd && Bit(ext.d, 31);
  f.longMode = Bit(ext.d, 29);
  f.dep = Bit(ext.d, 20);
  return info;
}

std::string ProcessorLine(const ProcessorInfo& processor) {
  std::string line = "Processor: " + processor.vendor + ", " + processor.name + ", " +
                     std::to_string(processor.mhz) + " MHz";
  const ProcessorFeatures& f = processor.features;
  // SSE4B is SSE4.1; the further SSE level is SSE4.2.
  const std::pair<bool, const char*> tags[] = {
      {f.fdivBug, " [FDIV Bug]"}, {f.mmxEx, " MMXex"},        {f.mmx, " MMX"},         {f.sse, " SSE"},
      {f.sse2, " SSE2"},          {f.sse3, " SSE3"},          {f.ssse3, " SSSE3"},     {f.sse4a, " SSE4A"},
      {f.sse41, " SSE4B"},        {f.sse42, " SSE4.2"},       {f.amd3dNowEx, " 3DNow!ex"}, {f.amd3dNow, " 3DNow!"},
      {f.longMode, " 64 bits"},   {f.dep, " DEP"}};
  // Tags follow in table order, each with its leading space; MMX, SSE and SSE2 alone give "...
  // 2893 MHz MMX SSE SSE2".
  for (const auto& [present, tag] : tags)
    if (present) line += tag;
  return line;
}

std::string MemoryLine() {
  struct sysinfo memory {};
  if (sysinfo(&memory) != 0) return "Memory: 0; free 0";
  // Sizes are in MiB: the page count times the unit, shifted right by 20.
  const std::uint64_t total = static_cast<std::uint64_t>(memory.totalram) * memory.mem_unit >> 20;
  // What can be had without swapping; older kernels only know the free pages.
  std::uint64_t available = static_cast<std::uint64_t>(memory.freeram) * memory.mem_unit >> 20;
  const std::string kib = ProcField("/proc/meminfo", "MemAvailable");
  // MemAvailable is in kB, so shifting by 10 gives MiB: "16303444 kB" gives 15921, since strtoull
  // stops at the space before "kB".
  if (!kib.empty()) available = std::strtoull(kib.c_str(), nullptr, 10) >> 10;
  return "Memory: " + std::to_string(total) + "; free " + std::to_string(available);
}

std::vector<LoadedModule> LoadedModules() {
  std::vector<LoadedModule> modules;
  // dl_iterate_phdr calls the lambda once per loaded object, and returning 0 lets it go on to the
  // next one.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& list = *static_cast<std::vector<LoadedModule>*>(data);
        std::uint64_t lowest = UINT64_MAX;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<std::uint64_t>(lowest, info->dlpi_phdr[i].p_vaddr);
        // The lowest PT_LOAD address is the link-time start; an object with no loadable segment is
        // skipped.
        if (lowest == UINT64_MAX) return 0;
        LoadedModule module;
        module.preferredBase = lowest;
        // dlpi_addr is the load offset, so the runtime start is the offset plus the link address;
        // a position-independent object links at 0 and keeps preferredBase 0.
        module.base = info->dlpi_addr + lowest;
        module.path = info->dlpi_name ? info->dlpi_name : "";
        // The main program has an empty name and is named through /proc/self/exe.
        if (module.path.empty()) {
          std::error_code ec;
          module.path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        }
        list.push_back(std::move(module));
        return 0;
      },
      &modules);
  // Sorted by runtime base, lowest address first.
  std::sort(modules.begin(), modules.end(),
            [](const LoadedModule& a, const LoadedModule& b) { return a.base < b.base; });
  return modules;
}

}  // namespace pexo
