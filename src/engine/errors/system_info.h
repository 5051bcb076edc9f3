// System data for the error report: the operating system, the processor,
// the memory and the loaded modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pexo {

// "System   : Linux Debian GNU/Linux 12 (bookworm), Version: 6.1, Build: 9C, "#1 SMP ...""
std::string SystemLine();

struct ProcessorFeatures {
  bool fdivBug = false, mmxEx = false, mmx = false, sse = false, sse2 = false, sse3 = false, ssse3 = false,
       sse4a = false, sse41 = false, sse42 = false, amd3dNowEx = false, amd3dNow = false, longMode = false,
       dep = false;
};

struct ProcessorInfo {
  std::string vendor;
  std::string name;
  int mhz = 0;
  ProcessorFeatures features;
};

ProcessorInfo QueryProcessor();
// "Processor: GenuineIntel, Intel(R) Xeon(R) ..., 2400 MHz MMX SSE SSE2 ..."
std::string ProcessorLine(const ProcessorInfo& processor);

// "Memory: 24034; free 20011" in MiB.
std::string MemoryLine();

struct LoadedModule {
  std::uint64_t base = 0;
  // The address the module's header asks for; 0 for position-independent code.
  std::uint64_t preferredBase = 0;
  std::string path;
};

// The modules of the process, sorted by base address.
std::vector<LoadedModule> LoadedModules();

}  // namespace pexo
