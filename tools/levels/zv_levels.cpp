// zv-levels: turns the text maps of levels/ into maps.dat and back, and checks
// a maps.dat for what would break the game; lists the creature kinds a map
// can name, for scripts.
#include <cstring>
#include <iostream>
#include <string>

#include "tools/levels/levels_commands.h"

namespace {

int Usage() {
  std::cerr << "usage: zv-levels pack DIR -o maps.dat     pack DIR/*.map (in name order)\n"
               "       zv-levels unpack maps.dat -o DIR   write DIR/01.map, 02.map, ...\n"
               "       zv-levels check maps.dat           report what would break the game\n"
               "       zv-levels kinds                    the creature kinds: id, faction, name\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[3], "-o") == 0) {
    if (std::strcmp(argv[1], "pack") == 0) return PackLevels(argv[2], argv[4], std::cerr);
    if (std::strcmp(argv[1], "unpack") == 0) return UnpackLevels(argv[2], argv[4], std::cerr);
  }
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
    return CheckLevels(argv[2], std::cout, std::cerr);
  }
  if (argc == 2 && std::strcmp(argv[1], "kinds") == 0) return ListKinds(std::cout);
  return Usage();
}
