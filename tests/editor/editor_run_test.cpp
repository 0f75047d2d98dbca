// Runs editor-headless with button scripts as a level designer would, and
// checks the maps file it leaves, the state it reports and when it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/world/levels_file.h"
#include "headless/temp_dir.h"
#include "support/headless_run.h"

namespace {

// Path of the headless editor binary under the build directory; every test starts it as a separate
// process.
const std::string kEditor = std::string(ZV_BINARY_DIR) + "/editor-headless";
// Script() appends a bare file name to this, so the trailing slash is needed.
const std::string kScripts = std::string(ZV_SOURCE_DIR) + "/tests/scripts/";

// `fileSizeLimit` (bytes, 0 = none) stands in for a full disk.
ProgramRun RunEditor(const std::vector<std::string>& arguments, std::uint64_t fileSizeLimit = 0) {
  // Every test checks the returned status first and prints the returned errors (stderr), so a
  // crashed run fails with what it printed. A limit of 0 is passed through and means no limit.
  return RunProgram(kEditor, arguments, fileSizeLimit);
}

// Two maps: map 0 with no creatures, minimum 20 and starting 40, a wall
// along its top row; map 1 with two creatures and ids beyond its count.
MapList TwoMaps() {
  MapList maps;
  auto first = std::make_unique<MapRecord>();
  first->minimumCreatures = 20;
  first->startingCreatures = 40;
  // Every column of row 0 becomes kind 3. The paint test keeps this wall in its expected maps, so
  // a save that lost tiles nobody edited would not match.
  for (int c = 0; c < kMapColumns; ++c) first->tiles[TileIndex(c, 0)] = 3;
  auto second = std::make_unique<MapRecord>();
  second->minimumCreatures = 10;
  second->startingCreatures = 90;
  // The count is 2, but all eight ids are set. Ids past the count (7, 7, 7, 7, 7, 9) must survive
  // a load and save byte for byte.
  second->creatureCount = 2;
  const uint8_t ids[kCreatureSlots] = {13, 2, 7, 7, 7, 7, 7, 9};
  std::copy(ids, ids + kCreatureSlots, second->creatureIds);
  second->tiles[TileIndex(20, 14)] = 4;
  maps.push_back(std::move(first));
  maps.push_back(std::move(second));
  return maps;
}

// Builds the --input argument pair that names a script under kScripts.
std::vector<std::string> Script(const char* name) {
  return {"--input", kScripts + name};
}

// a is taken by value so it can be appended to and returned. For example, Join({"--dir", d},
// Script("x.txt")) gives --dir d --input followed by the script's path.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EditorRunTest, PaintedAndSavedMapsAreWhatTheGameReads) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  // The maps file must exist before the editor starts; without it the editor opens on the
  // load-failed menu, as the next tests show.
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const ProgramRun run = RunEditor(Join({"--dir", dir.Path(), "--state", dir.File("state.json")},
                                        Script("editor_paint_save.txt")));
  ASSERT_EQ(0, run.status) << run.errors;

  // The expected result is TwoMaps with the script's edits applied by hand to map 0: tile (2,2) of
  // kind 2, one creature with id 4, and minimum 30. Map 1 must come back untouched.
  MapList expected = TwoMaps();
  MapRecord& edited = *expected[0];
  edited.tiles[TileIndex(2, 2)] = 2;
  edited.creatureCount = 1;
  edited.creatureIds[0] = 4;
  edited.minimumCreatures = 30;
  MapList read;
  ASSERT_TRUE(ReadMaps(read, file.c_str()));
  // Comparing encodings rather than single fields checks every byte, including the ids past a
  // map's count.
  EXPECT_EQ(EncodeMaps(expected), EncodeMaps(read));
  // The file's size must equal the encoding's, so nothing trails the maps.
  EXPECT_EQ(EncodeMaps(expected).size(), ReadWholeFile(file).size());
  EXPECT_EQ((std::vector<std::string>{"maps.dat", "state.json"}),
            FilesIn(dir.Path()));  // no temporary file left behind

  // Every key of the state summary, in its place.
  const std::string state = ReadWholeFile(dir.File("state.json"));
  // Fixes the order and values of the leading keys. After message it accepts either a comma
  // followed by anything ([^]* matches any character, newlines included) or the closing brace.
  // Slots with no creature read -1.
  const std::regex layout(
      "\\{\"program\": \"editor\", \"mapCount\": 2, \"currentMap\": 0, \"cursorColumn\": 28, "
      "\"cursorRow\": 29, \"wallKind\": 2, \"slotIds\": \\[4, -1, -1, -1, -1, -1, -1, -1\\], "
      "\"minimumCreatures\": 30, \"startingCreatures\": 40, \"menuOpen\": true, \"menuKind\": 0, "
      "\"pickerOpen\": false, \"message\": \"MAPS SAVED\"[,}][^]*");
  EXPECT_TRUE(std::regex_match(state, layout)) << state;
  // menuSelected comes after message, outside the fixed prefix, so it is read on its own.
  EXPECT_EQ("0", StateValue(state, "menuSelected"));  // back on RESUME EDITING
}

TEST(EditorRunTest, ExitEditorEndsTheRunWithoutSaving) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const std::string before = ReadWholeFile(file);
  const ProgramRun run = RunEditor(
      Join({"--dir", dir.Path(), "--state", dir.File("state.json")}, Script("editor_exit.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(before, ReadWholeFile(file));
  // The state summary is still written when the run ends through the menu's exit.
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("0", StateValue(state, "cursorRow")) << state;  // the last steps never ran
}

TEST(EditorRunTest, WithoutMapsFileOnlyExitIsOffered) {
  TempDir dir;
  // 13 frames: DOWN, UP and SELECT pressed and let go, START pressed but held.
  ProgramRun run = RunEditor(Join({"--dir", dir.Path(), "--frames", "13", "--state",
                                   dir.File("waiting.json"), "--dump", dir.File("frames")},
                                  Script("editor_load_error.txt")));
  // The first run stops at the --frames limit while START is still held, and that still ends with
  // status 0.
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string waiting = ReadWholeFile(dir.File("waiting.json"));
  // With no maps.dat there are 0 maps, and menu kind 1 is open with its first item selected.
  EXPECT_EQ("0", StateValue(waiting, "mapCount"));
  EXPECT_EQ("true", StateValue(waiting, "menuOpen"));
  EXPECT_EQ("1", StateValue(waiting, "menuKind"));
  EXPECT_EQ("0", StateValue(waiting, "menuSelected"));
  EXPECT_EQ("\"ERROR LOADING MAPS.DAT\"", StateValue(waiting, "message"));

  // Both runs dump into frames/. The first stopped at frame 13, so frame-000014.png can only come
  // from this run, which has no frame limit.
  run = RunEditor(
      Join({"--dir", dir.Path(), "--state", dir.File("left.json"), "--dump", dir.File("frames")},
           Script("editor_load_error.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("false", StateValue(ReadWholeFile(dir.File("left.json")), "menuOpen"));
  // It left on the frame START was let go: 14 frames, not the script's 44.
  EXPECT_TRUE(std::filesystem::exists(dir.File("frames/frame-000014.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("frames/frame-000015.png")));
  // Leaving from the load-failed menu creates no maps.dat.
  EXPECT_FALSE(std::filesystem::exists(dir.File("maps.dat")));
}

TEST(EditorRunTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const std::string before = ReadWholeFile(file);
  // The disk takes 1024 bytes of a file at most: the file of two maps
  // (2343 bytes) can be read but not written again.
  const ProgramRun run = RunEditor(
      Join({"--dir", dir.Path(), "--state", dir.File("state.json")}, Script("editor_save.txt")),
      1024);
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  // The rules' text, then the cause; stderr has it in full.
  EXPECT_EQ("\"ERROR SAVING MAPS.DAT\\u000aFILE TOO LARGE\"", StateValue(state, "message"))
      << state;
  // The panel shows the cause in capitals, while stderr keeps the system's own wording.
  EXPECT_NE(std::string::npos, run.errors.find("editor: cannot save maps.dat: File too large"))
      << run.errors;
  EXPECT_EQ(before, ReadWholeFile(file));
  // Exactly two entries, maps.dat and state.json, so no partial or temporary file remains after
  // the failed write.
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.Path()),
                             std::filesystem::directory_iterator()));
}

TEST(EditorRunTest, AWriteProtectedFileIsNotSaved) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), file.c_str()));
  const std::string before = ReadWholeFile(file);
  // 0444 makes maps.dat read-only for its owner, group and others.
  ASSERT_EQ(0, chmod(file.c_str(), 0444));
  const ProgramRun run = RunEditor(
      Join({"--dir", dir.Path(), "--state", dir.File("state.json")}, Script("editor_save.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("\"ERROR SAVING MAPS.DAT\\u000aPERMISSION DENIED\"", StateValue(state, "message"))
      << state;
  EXPECT_EQ(before, ReadWholeFile(file));
  struct stat st = {};
  ASSERT_EQ(0, stat(file.c_str(), &st));
  // 07777 masks off the file-type bits and keeps the permission, setuid, setgid and sticky bits.
  // The failed save must leave them at 0444.
  EXPECT_EQ(0444u, st.st_mode & 07777);
}

// A damaged file is read as far as its maps are whole; the menu says so as
// the editor starts, before anything is saved, and what saving will write.
TEST(EditorRunTest, ADamagedFileIsReportedAtLoadAndSavedWithItsWholeMaps) {
  // The encoded maps as a string, so a case can cut bytes from it or append bytes to it.
  const std::string two = [] {
    const std::vector<uint8_t> bytes = EncodeMaps(TwoMaps());
    return std::string(bytes.begin(), bytes.end());
  }();
  // firstOnly is what a save should write once the cut has damaged map 1. blank is one map with
  // the 20 and 40 that StartEditing also gives an empty file.
  MapList firstOnly = TwoMaps();
  firstOnly.pop_back();
  MapList blank;
  blank.push_back(std::make_unique<MapRecord>());
  blank[0]->minimumCreatures = 20;
  blank[0]->startingCreatures = 40;
  struct Case {
    const char* what;
    std::string file;
    const char* message;
    // A null saved means saving writes both maps as they were.
    const MapList* saved;
  };
  // Cutting 500 bytes leaves map 0 whole and map 1 partial, because a record is 1171 bytes (2343 =
  // 1 + 2 × 1171). A lone byte 3 announces three maps and supplies none. Three trailing bytes
  // follow two whole maps.
  const Case cases[] = {
      {"the second map cut short", two.substr(0, two.size() - 500),
       "MAPS FILE DAMAGED: 1 OF 2 MAPS READ\\u000aSAVE MAPS WRITES ONLY THE 1 MAP READ",
       &firstOnly},
      {"only the count", std::string(1, '\x03'),
       "MAPS FILE DAMAGED: 0 OF 3 MAPS READ\\u000aSAVE MAPS WRITES ONE BLANK MAP", &blank},
      {"bytes after the maps", two + "xyz",
       "MAPS FILE DAMAGED: BYTES AFTER THE MAPS\\u000aSAVE MAPS WRITES ONLY THE 2 MAPS READ",
       nullptr},
  };
  const MapList both = TwoMaps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string file = dir.File("maps.dat");
    {
      // Binary mode keeps the bytes exactly as given, and the inner scope closes the stream before
      // the editor reads the file.
      std::ofstream out(file, std::ios::binary);
      out << c.file;
    }
    // One frame, with no script, is enough to see the menu the editor opens on.
    ProgramRun run = RunEditor({"--dir", dir.Path(), "--frames", "1", "--state",
                                dir.File("start.json"), "--dump", dir.File("frames")});
    ASSERT_EQ(0, run.status) << run.errors;
    const std::string start = ReadWholeFile(dir.File("start.json"));
    EXPECT_EQ("true", StateValue(start, "menuOpen"));
    // Menu kind 0 here, whereas a missing maps.dat opens kind 1.
    EXPECT_EQ("0", StateValue(start, "menuKind"));
    EXPECT_EQ(std::string("\"") + c.message + "\"", StateValue(start, "message"));
    EXPECT_EQ(c.file, ReadWholeFile(file));  // nothing is written until SAVE MAPS

    // This script saves from the menu that is already open at start.
    run = RunEditor(Join({"--dir", dir.Path()}, Script("editor_save_from_open_menu.txt")));
    ASSERT_EQ(0, run.status) << run.errors;
    const std::vector<uint8_t> saved = EncodeMaps(c.saved != nullptr ? *c.saved : both);
    EXPECT_EQ(std::string(saved.begin(), saved.end()), ReadWholeFile(file));
  }
}

TEST(EditorRunTest, ANamedLevelsFileIsEditedInsteadOfMapsDat) {
  TempDir dir;
  // Both files hold the same two maps, so only a byte comparison shows which one was written.
  ASSERT_TRUE(std::filesystem::create_directory(dir.File("campaign")));
  const std::string named = dir.File("campaign/first.dat");
  ASSERT_TRUE(WriteMaps(TwoMaps(), named.c_str()));
  ASSERT_TRUE(WriteMaps(TwoMaps(), dir.File("maps.dat").c_str()));
  const std::string untouched = ReadWholeFile(dir.File("maps.dat"));
  const ProgramRun run =
      RunEditor(Join({"--dir", dir.Path(), "--levels", named, "--state", dir.File("state.json")},
                     Script("editor_paint_save.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ(untouched, ReadWholeFile(dir.File("maps.dat")));
  MapList read;
  ASSERT_TRUE(ReadMaps(read, named.c_str()));
  ASSERT_EQ(2u, read.size());
  EXPECT_EQ(2, read[0]->tiles[TileIndex(2, 2)]);
  EXPECT_EQ(30, read[0]->minimumCreatures);
  const std::string state = ReadWholeFile(dir.File("state.json"));
  EXPECT_EQ("\"MAPS SAVED\"", StateValue(state, "message"));
  // After a successful save nothing counts as unsaved.
  EXPECT_EQ("false", StateValue(state, "unsaved")) << state;
}

TEST(EditorRunTest, ANamedFileNotThereYetStartsBlankAndSavingCreatesIt) {
  TempDir dir;
  const std::string named = dir.File("new.dat");
  // Three frames in: nothing done yet, so nothing is unsaved either.
  ProgramRun run = RunEditor(
      {"--dir", dir.Path(), "--levels", named, "--frames", "3", "--state", dir.File("new.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string fresh = ReadWholeFile(dir.File("new.json"));
  // A named file that does not exist yet starts as one blank map with the menu closed. A missing
  // maps.dat instead opens the load-failed menu with 0 maps.
  EXPECT_EQ("1", StateValue(fresh, "mapCount"));
  EXPECT_EQ("false", StateValue(fresh, "menuOpen"));
  EXPECT_EQ("20", StateValue(fresh, "minimumCreatures"));
  EXPECT_EQ("40", StateValue(fresh, "startingCreatures"));
  EXPECT_EQ("false", StateValue(fresh, "unsaved"));
  // Starting up alone does not create the file.
  EXPECT_FALSE(std::filesystem::exists(named));

  run = RunEditor(Join({"--dir", dir.Path(), "--levels", named, "--state", dir.File("saved.json")},
                       Script("editor_save.txt")));
  ASSERT_EQ(0, run.status) << run.errors;
  EXPECT_EQ("\"MAPS SAVED\"", StateValue(ReadWholeFile(dir.File("saved.json")), "message"));
  MapList expected;
  expected.push_back(std::make_unique<MapRecord>());
  expected[0]->minimumCreatures = 20;
  expected[0]->startingCreatures = 40;
  MapList read;
  ASSERT_TRUE(ReadMaps(read, named.c_str()));
  EXPECT_EQ(EncodeMaps(expected), EncodeMaps(read));
  // Saving to the named file never creates maps.dat beside it.
  EXPECT_FALSE(std::filesystem::exists(dir.File("maps.dat")));
}

TEST(EditorRunTest, ANamedFileThatCannotBeReadIsNeitherStartedNorReplaced) {
  TempDir dir;
  const std::string named = dir.File("folder.dat");  // a folder, not a levels file
  // A directory at the named path cannot be read as a levels file.
  ASSERT_TRUE(std::filesystem::create_directory(named));
  const ProgramRun run = RunEditor(
      {"--dir", dir.Path(), "--levels", named, "--frames", "3", "--state", dir.File("state.json")});
  ASSERT_EQ(0, run.status) << run.errors;
  const std::string state = ReadWholeFile(dir.File("state.json"));
  // The editor falls back to 0 maps and menu kind 1, with the same message as a missing maps.dat.
  EXPECT_EQ("0", StateValue(state, "mapCount"));
  EXPECT_EQ("1", StateValue(state, "menuKind"));
  EXPECT_EQ("\"ERROR LOADING MAPS.DAT\"", StateValue(state, "message"));
  // Still a directory, so nothing replaced it.
  EXPECT_TRUE(std::filesystem::is_directory(named));
}

}  // namespace
