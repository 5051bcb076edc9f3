// Reading one definition file: decipher, check, inflate, copy the record.
#include <benchmark/benchmark.h>

#include "engine/formats/definition_container.h"

namespace {

void BM_ReadDefinitionFile(benchmark::State& state) {
  pexo::DefinitionBytes record{};
  for (std::size_t i = 0; i < 200; ++i) record[328 + i] = static_cast<std::uint8_t>(i);
  const pexo::Bytes file = pexo::EncodeDefinition(record);
  pexo::DefinitionBytes out{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(pexo::DecodeDefinition(file, out));
  }
}
BENCHMARK(BM_ReadDefinitionFile)->Unit(benchmark::kMicrosecond);

}  // namespace
