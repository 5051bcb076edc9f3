// Writes a game-type file whose container is right (markers and cipher) but
// whose compressed record is damaged, so decoding it raises an error.
//
//   damaged_definition <file>
#include <cstdio>

#include "engine/formats/definition_container.h"
#include "engine/base/file_io.h"
#include "engine/base/streams.h"

using namespace pexo;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: damaged_definition <file>\n");
    return 2;
  }
  Bytes stream = {'B', 'Z', 'h', '9'};
  stream.insert(stream.end(), 200, 0x55);
  stream.push_back('T');
  stream.push_back('M');
  HashedKeyCipher(BlockCipherKind::Aes256, ContainerKeyString(stream.size())).Encipher(stream);
  WriteFileReplacing(argv[1], stream);
  return 0;
}
