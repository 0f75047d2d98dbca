/*
 * Decides where the desktop programs read their levels and keep their settings. PlaceProgramFiles
 * gathers the facts from the working directory, the command line, the install place beside the
 * executable and the environment. ChooseProgramFiles picks paths and a message from those facts
 * alone, touching nothing on the machine. PlaceProgramFiles then creates the configuration folder
 * where needed, prints the message and names the chosen files. ConfigDir and MakeConfigDirs are
 * shared with the settings file code.
 */
#include "platform/backends/sdl/desktop_files.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/levels_path.h"
#include "platform/settings_path.h"

namespace desktop {
namespace {

constexpr const char kLevelsName[] = "maps.dat";
constexpr const char kSettingsName[] = "zentravok.cfg";

#ifndef ZV_INSTALLED_DATA_FROM_BIN
// Taken relative to SDL's base path, the executable's folder; a build may define another.
#define ZV_INSTALLED_DATA_FROM_BIN "../share/zentravok"
#endif

bool Readable(const std::string& path) {
  struct stat info;
  // A folder named maps.dat, or a file the user cannot read, counts as absent.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

std::string WorkingDir() {
  char buffer[4096];
  // A working directory too long for the buffer, or gone, gives ".".
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

// "/usr/bin/../share/x" as "/usr/share/x", for the messages.
std::string WithoutParentSteps(std::string path) {
  // Each pass removes one "folder/.." pair: in "/usr/bin/../share/x" `up` is 8 and `start` 4, and
  // erasing 7 characters from 4 leaves "/usr/share/x". A leading "/../" or a relative first folder
  // stops the loop.
  for (size_t up; (up = path.find("/../")) != std::string::npos && up > 0;) {
    const size_t start = path.rfind('/', up - 1);
    if (start == std::string::npos) break;
    path.erase(start, up + 3 - start);
  }
  return path;
}

// Where the installed levels would be, beside the executable's prefix.
std::string InstalledLevelsPath() {
  char* base = SDL_GetBasePath();
  // An unknown base path gives no install place.
  if (base == nullptr) return "";
  std::string path = std::string(base) + ZV_INSTALLED_DATA_FROM_BIN + "/" + kLevelsName;
  SDL_free(base);
  return WithoutParentSteps(path);
}

}  // namespace

bool MakeConfigDirs(const std::string& dir) {
  // Starting at index 1 skips the leading '/'; "/home/u/.config/zentravok" makes /home, /home/u,
  // /home/u/.config and the last in turn, and folders that already exist pass.
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  // EEXIST is also returned for a file of that name, so the last step checks that a folder is
  // really there.
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ConfigDir(const char* xdgConfigHome, const char* home) {
  // A relative or empty XDG_CONFIG_HOME is passed over for HOME.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return std::string(xdgConfigHome) + "/zentravok";
  }
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zentravok";
  return "";
}

FileChoice ChooseProgramFiles(ProgramKind kind, const char* programName, const FileFacts& facts) {
  FileChoice choice;
  // As on the console.
  if (facts.levelsHere) return choice;
  // A levels file named from a folder that is no game folder (a source
  // tree, the home folder): the settings go where the installed game keeps
  // them, not into whatever folder the command was typed in.
  if (facts.levelsNamed) {
    if (!facts.configDir.empty()) {
      choice.settings = facts.configDir + "/" + kSettingsName;
      choice.needsConfigDir = true;
    }
    return choice;
  }
  // Only for the messages, naming the maps.dat that was looked for.
  const std::string here = facts.workingDir + "/" + kLevelsName;
  if (kind == ProgramKind::Editor) {
    // The editor edits the maps.dat of its folder, never the installed one.
    choice.message = std::string(programName) + ": no " + here +
                     ": start the editor in a folder holding maps.dat (the build packs one into "
                     "build/";
    if (!facts.installedLevels.empty()) {
      choice.message += "; or copy the installed " + facts.installedLevels;
    }
    choice.message +=
        std::string("), or name a levels file: ") + programName + " FILE (a new one starts blank)";
    return choice;
  }
  // An installed game plays the installed levels; without a configuration folder the settings path
  // stays empty.
  if (!facts.installedLevels.empty()) {
    choice.levels = facts.installedLevels;
    if (!facts.configDir.empty()) {
      choice.settings = facts.configDir + "/" + kSettingsName;
      choice.needsConfigDir = true;
    }
    return choice;
  }
  // Nothing chosen and only the message: the game runs without levels and settings paths.
  choice.message = std::string(programName) + ": no " + here + " nor " + facts.installedWhere +
                   ": playing the tutorial arena only; start the game in a folder holding "
                   "maps.dat (the build packs one into build/) or install it with cmake --install";
  return choice;
}

void PlaceProgramFiles(const ProgramInfo& program, const char* command) {
  FileFacts facts;
  facts.workingDir = WorkingDir();
  facts.levelsNamed = LevelsFileNamed();
  facts.levelsHere = Readable(kLevelsName);
  facts.installedWhere = InstalledLevelsPath();
  if (!facts.installedWhere.empty() && Readable(facts.installedWhere)) {
    facts.installedLevels = facts.installedWhere;
  }
  facts.configDir = ConfigDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  FileChoice choice = ChooseProgramFiles(program.kind, command, facts);
  // Failure only warns; the program still runs.
  if (choice.needsConfigDir && !MakeConfigDirs(facts.configDir)) {
    std::fprintf(stderr, "%s: cannot create %s (%s): settings will not be saved\n", command,
                 facts.configDir.c_str(), std::strerror(errno));
  }
  if (!choice.message.empty()) std::fprintf(stderr, "%s\n", choice.message.c_str());
  if (!choice.levels.empty()) NameLevelsFile(choice.levels.c_str());
  // Called even with an empty path.
  NameSettingsFile(choice.settings.c_str());
}

}  // namespace desktop
