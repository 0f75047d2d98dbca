// zv-assets: writes the built-in assets out for review.
//
//   zv-assets sheet -o FILE.png    every image enlarged and labelled
//   zv-assets images -o DIR        DIR/image-000.png ... image-116.png, 1:1
//   zv-assets sounds -o DIR        DIR/sound-00.wav ... sound-21.wav
//   zv-assets scene -o FILE.png    the arena with every sprite, as the game draws it
//   zv-assets icon -o FILE.png     the programs' icon (installed with them)
//
// sheet and scene take `--view grey` or `--view deuteranopia` after the file
// name: the picture as a player sees it in grey or with red-green colour
// blindness.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/png_writer.h"
#include "platform/program_icon.h"
#include "tools/assets/arena_scene.h"
#include "tools/assets/colour_views.h"
#include "tools/assets/contact_sheet.h"
#include "tools/assets/sound_files.h"

namespace {

struct Command {
  const char* name;
  const char* usage;
  int (*run)(const std::string& output);
  bool takesView;  // sheet and scene can be written as seen in grey or colour-blind
};

ColourView view = ColourView::Normal;

int WritePicture(Sheet picture, const std::string& output) {
  for (uint16_t& pixel : picture.pixels) pixel = SeenPixel(pixel, view);
  if (!WritePng(output.c_str(), picture.width, picture.height, picture.pixels.data())) {
    std::fprintf(stderr, "zv-assets: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

int WriteSheet(const std::string& output) {
  return WritePicture(BuildContactSheet(), output);
}

int WriteScene(const std::string& output) {
  return WritePicture(BuildArenaScene(), output);
}

int WriteImages(const std::string& output) {
  if (mkdir(output.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "zv-assets: cannot create %s: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  for (int index = 0; index < kImageCount; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "/image-%03d.png", index);
    const std::string path = output + name;
    const Image& image = *kImageTable[index];
    if (!WritePng(path.c_str(), image.width, image.height, image.pixels)) {
      std::fprintf(stderr, "zv-assets: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int WriteIcon(const std::string& output) {
  std::vector<uint32_t> pixels(kProgramIconSize * kProgramIconSize);
  DrawProgramIcon(pixels.data());
  if (!WritePngArgb(output.c_str(), kProgramIconSize, kProgramIconSize, pixels.data())) {
    std::fprintf(stderr, "zv-assets: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}

const Command kCommands[] = {
    {"sheet", "sheet -o FILE.png [--view grey|deuteranopia]  contact sheet of every image",
     WriteSheet, true},
    {"images", "images -o DIR        every image as DIR/image-NNN.png", WriteImages, false},
    {"sounds", "sounds -o DIR        every sound as DIR/sound-NN.wav", WriteSounds, false},
    {"scene", "scene -o FILE.png [--view grey|deuteranopia]  the arena with every sprite",
     WriteScene, true},
    {"icon", "icon -o FILE.png     the programs' icon, 64 x 64 with transparency", WriteIcon,
     false},
};

int Usage() {
  std::fprintf(stderr, "usage:\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  zv-assets %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 6) || std::strcmp(argv[2], "-o") != 0 || argv[3][0] == '\0') {
    return Usage();
  }
  if (argc == 6) {
    if (std::strcmp(argv[4], "--view") != 0) return Usage();
    if (std::strcmp(argv[5], "grey") == 0) {
      view = ColourView::Grey;
    } else if (std::strcmp(argv[5], "deuteranopia") == 0) {
      view = ColourView::Deuteranopia;
    } else {
      return Usage();
    }
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    if (argc == 6 && !c.takesView) return Usage();
    return c.run(argv[3]);
  }
  return Usage();
}
