// Where the desktop programs keep maps.dat and zentravok.cfg, and what they
// say when there is no maps.dat to be had.
#include "platform/backends/sdl/desktop_files.h"

#include <gtest/gtest.h>

namespace {

using desktop::ChooseProgramFiles;
using desktop::FileFacts;

// The installed path is always filled in, so messages can name it, but installedLevels is set only
// when that copy exists.
FileFacts Facts(bool here, bool installed) {
  FileFacts facts;
  facts.workingDir = "/home/ann/games";
  facts.levelsHere = here;
  facts.installedWhere = "/usr/local/share/zentravok/maps.dat";
  if (installed) facts.installedLevels = facts.installedWhere;
  facts.configDir = "/home/ann/.config/zentravok";
  return facts;
}

TEST(DesktopFiles, InAFolderWithMapsDatBothFilesStayThereAsOnTheConsole) {
  for (ProgramKind kind : {ProgramKind::Game, ProgramKind::Editor}) {
    for (bool installed : {false, true}) {
      // Empty levels and settings paths mean nothing is overridden, and the program uses the
      // working folder as the console build does.
      const desktop::FileChoice choice = ChooseProgramFiles(kind, "p", Facts(true, installed));
      EXPECT_EQ(choice.levels, "");
      EXPECT_EQ(choice.settings, "");
      EXPECT_FALSE(choice.needsConfigDir);
      EXPECT_EQ(choice.message, "");
    }
  }
}

TEST(DesktopFiles, AnInstalledGameElsewherePlaysTheInstalledLevelsAndKeepsSettingsInXdg) {
  const desktop::FileChoice choice =
      ChooseProgramFiles(ProgramKind::Game, "game", Facts(false, true));
  // The installed levels file is taken by its full path.
  EXPECT_EQ(choice.levels, "/usr/local/share/zentravok/maps.dat");
  EXPECT_EQ(choice.settings, "/home/ann/.config/zentravok/zentravok.cfg");
  EXPECT_TRUE(choice.needsConfigDir);
  EXPECT_EQ(choice.message, "");
}

TEST(DesktopFiles, WithoutAnyMapsDatOneLineNamesWhatWasLookedForAndWhereToGetOne) {
  const desktop::FileChoice game =
      ChooseProgramFiles(ProgramKind::Game, "game", Facts(false, false));
  EXPECT_EQ(game.levels, "");  // the rules' own behaviour follows
  EXPECT_EQ(game.settings, "");
  // rfind with position 0 tests that the message begins with this text.
  EXPECT_EQ(game.message.rfind("game: no /home/ann/games/maps.dat nor "
                               "/usr/local/share/zentravok/maps.dat",
                               0),
            0u)
      << game.message;
  EXPECT_NE(game.message.find("cmake --install"), std::string::npos);

  // The editor never edits the installed copy; it says where it is.
  for (bool installed : {false, true}) {
    const desktop::FileChoice editor =
        ChooseProgramFiles(ProgramKind::Editor, "editor", Facts(false, installed));
    EXPECT_EQ(editor.levels, "");
    EXPECT_EQ(editor.message.rfind("editor: no /home/ann/games/maps.dat", 0), 0u);
    // The editor names the installed copy only when one exists.
    EXPECT_EQ(editor.message.find("/usr/local/share/zentravok/maps.dat") != std::string::npos,
              installed);
  }
  EXPECT_EQ(game.message.find('\n'), std::string::npos);
}

TEST(DesktopFiles, ALevelsFileNamedOnTheCommandLineIsTakenAsItIs) {
  // The settings stay in a game folder, and go to the configuration folder
  // from anywhere else (without one, the console's place is all there is).
  const struct {
    bool here;
    const char* configDir;
    const char* settings;
  } cases[] = {
      {true, "/home/ann/.config/zentravok", ""},
      {false, "/home/ann/.config/zentravok", "/home/ann/.config/zentravok/zentravok.cfg"},
      {false, "", ""},
  };
  for (ProgramKind kind : {ProgramKind::Game, ProgramKind::Editor}) {
    for (bool installed : {false, true}) {
      for (const auto& c : cases) {
        FileFacts facts = Facts(c.here, installed);
        facts.levelsNamed = true;
        facts.configDir = c.configDir;
        const desktop::FileChoice choice = ChooseProgramFiles(kind, "p", facts);
        EXPECT_EQ(choice.levels, "");
        EXPECT_EQ(choice.settings, c.settings) << c.here << c.configDir;
        // needsConfigDir is true exactly when a settings path in the configuration folder was
        // chosen.
        EXPECT_EQ(choice.needsConfigDir, c.settings[0] != '\0');
        EXPECT_EQ(choice.message, "");
      }
    }
  }
}

TEST(DesktopFiles, TheConfigurationFolderFollowsTheXdgConvention) {
  const struct {
    const char* xdg;
    const char* home;
    const char* dir;
  } cases[] = {
      {"/cfg", "/home/ann", "/cfg/zentravok"},
      {nullptr, "/home/ann", "/home/ann/.config/zentravok"},
      {"", "/home/ann", "/home/ann/.config/zentravok"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/zentravok"},  // not absolute: ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::ConfigDir(c.xdg, c.home), c.dir)
        << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
