// Moving between maps, reordering, inserting, copying and deleting them at
// the ends of the list and at its 255-map limit, and the creature slots.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "editor/creature_picker.h"
#include "editor/map_tools.h"
#include "editor_fixture.h"
#include "headless/temp_dir.h"
#include "levels/journal_home.h"
#include "support/other_user.h"

namespace {

using MapListTest = EditorTest;
using Ids = std::vector<int>;

TEST_F(MapListTest, MovingAMapKeepsItCurrentAndStopsAtTheEnds) {
  AddMaps(3, 1);
  MoveMapBack(state);
  EXPECT_EQ((Ids{1, 0, 2}), MapOrder());
  EXPECT_EQ(0, state.currentMap);
  MoveMapForward(state);
  EXPECT_EQ((Ids{0, 1, 2}), MapOrder());
  EXPECT_EQ(1, state.currentMap);

  // At the ends nothing happens, not even to the undo history.
  for (auto [current, move] : {std::pair{0, MoveMapBack}, {2, MoveMapForward}}) {
    state.currentMap = current;
    ArriveAtMap(state);
    state.CurrentMap()->tiles[0] = 4;
    state.undo->Record(state.CurrentMap()->tiles);
    move(state);
    EXPECT_EQ((Ids{0, 1, 2}), MapOrder());
    EXPECT_EQ(current, state.currentMap);
    EXPECT_EQ(1, state.undo->Current());
  }
}

TEST_F(MapListTest, PreviousAndNextWrapAndResetTheHistory) {
  AddMaps(3);
  state.CurrentMap()->tiles[0] = 4;
  state.undo->Record(state.CurrentMap()->tiles);
  PreviousMap(state);
  EXPECT_EQ(2, state.currentMap);
  EXPECT_EQ(0, state.undo->Current());
  state.undo->Undo(state.CurrentMap()->tiles);
  EXPECT_EQ(2, state.CurrentMap()->tiles[0]);  // undo never reaches another map
  NextMap(state);
  EXPECT_EQ(0, state.currentMap);
  EXPECT_EQ(4, state.CurrentMap()->tiles[0]);
}

TEST_F(MapListTest, InsertCopyAndDelete) {
  AddMaps(5, 2);
  ASSERT_TRUE(InsertMap(state));
  EXPECT_EQ(3, state.currentMap);
  EXPECT_EQ(6, state.MapCount());
  EXPECT_EQ(20, state.minimumCreatures);
  EXPECT_EQ(40, state.startingCreatures);
  EXPECT_EQ(0, state.CurrentMap()->tiles[100]);
  EXPECT_EQ(3, state.maps[4]->minimumCreatures);
  EXPECT_EQ(4, state.maps[5]->minimumCreatures);

  state.maps.resize(3);
  state.currentMap = 0;
  ArriveAtMap(state);
  state.slotIds[0] = 9;
  state.maps[0]->creatureIds[5] = 13;  // stale, beyond the count, copied all the same
  ASSERT_TRUE(CopyMap(state));
  EXPECT_EQ(3, state.currentMap);
  EXPECT_EQ(4, state.MapCount());
  const MapRecord& copy = *state.maps[3];
  const MapRecord& source = *state.maps[0];
  EXPECT_EQ(0, std::memcmp(copy.tiles, source.tiles, kMapTiles));
  EXPECT_EQ(0, std::memcmp(copy.creatureIds, source.creatureIds, kCreatureSlots));
  EXPECT_EQ(1, copy.creatureCount);
  EXPECT_EQ(9, copy.creatureIds[0]);
  EXPECT_EQ(source.minimumCreatures, copy.minimumCreatures);
  EXPECT_EQ(source.startingCreatures, copy.startingCreatures);

  // Deleting the last of four makes map 2 current; map 1 of four, the one
  // after it at the same index.
  DeleteMap(state);
  EXPECT_EQ((Ids{0, 1, 2}), MapOrder());
  EXPECT_EQ(2, state.currentMap);
  state.currentMap = 1;
  DeleteMap(state);
  EXPECT_EQ((Ids{0, 2}), MapOrder());
  EXPECT_EQ(1, state.currentMap);
  EXPECT_EQ(102, state.startingCreatures);

  DeleteMap(state);
  DeleteMap(state);
  ASSERT_EQ(1, state.MapCount());
  EXPECT_EQ(0, state.currentMap);
  EXPECT_EQ(0, state.minimumCreatures);
  EXPECT_EQ(0, state.startingCreatures);
  EXPECT_EQ(0, state.CurrentMap()->tiles[500]);
}

TEST_F(MapListTest, A255MapListRefusesInsertAndCopyAndStillSaves) {
  AddMaps(kMaxMaps, 254);
  state.slotIds[3] = 7;
  EXPECT_FALSE(InsertMap(state));
  EXPECT_FALSE(CopyMap(state));
  EXPECT_EQ(kMaxMaps, state.MapCount());
  EXPECT_EQ(254, state.currentMap);
  EXPECT_EQ(7, state.slotIds[3]);  // nothing else was touched

  TempDir dir;
  const std::string file = dir.File("maps.dat");
  StoreSlots(state);
  ASSERT_TRUE(SaveMaps(state.maps, file.c_str()));
  EXPECT_EQ(1u + 255u * kMapRecordBytes, std::filesystem::file_size(file));
  MapList read;
  ASSERT_TRUE(ReadMaps(read, file.c_str()));
  EXPECT_EQ(255u, read.size());

  // One below the limit, both work once more.
  state.maps.pop_back();
  state.currentMap = 0;
  EXPECT_TRUE(CopyMap(state));
  state.maps.pop_back();
  state.currentMap = 0;
  EXPECT_TRUE(InsertMap(state));
  EXPECT_EQ(kMaxMaps, state.MapCount());
}

TEST_F(MapListTest, SlotsArePackedWhenStoredAndLoadedUpToEight) {
  AddMaps(2);
  state.slotIds[0] = 4;
  state.slotIds[2] = 11;
  state.slotIds[5] = 0;
  state.maps[0]->creatureIds[6] = 15;
  state.minimumCreatures = 30;
  state.startingCreatures = 50;
  NextMap(state);
  const MapRecord& stored = *state.maps[0];
  EXPECT_EQ(3, stored.creatureCount);
  EXPECT_EQ(4, stored.creatureIds[0]);
  EXPECT_EQ(11, stored.creatureIds[1]);
  EXPECT_EQ(0, stored.creatureIds[2]);
  EXPECT_EQ(15, stored.creatureIds[6]);  // positions after the count are kept
  EXPECT_EQ(30, stored.minimumCreatures);
  EXPECT_EQ(50, stored.startingCreatures);
  EXPECT_EQ(kEmptySlot, state.slotIds[0]);

  // From outside the editor: a count above 8, the dummy and an unknown id.
  MapRecord& odd = *state.maps[1];
  odd.creatureCount = 12;
  const uint8_t ids[8] = {22, 200, 3, 3, 3, 3, 3, 15};
  std::memcpy(odd.creatureIds, ids, 8);
  ArriveAtMap(state);
  EXPECT_EQ(22, state.slotIds[0]);
  EXPECT_EQ(56, state.slotPictures[0]);
  EXPECT_EQ(200, state.slotIds[1]);
  EXPECT_NE(0, state.slotPictures[1]);  // shown as filled
  EXPECT_EQ(15, state.slotIds[7]);
  EXPECT_EQ(101, state.slotPictures[7]);
  PreviousMap(state);
  EXPECT_EQ(8, state.maps[1]->creatureCount);
  EXPECT_EQ(200, state.maps[1]->creatureIds[1]);
}

TEST_F(MapListTest, SavingAndLoadingReproducesEveryByte) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  AddMaps(3);
  for (int i = 0; i < 3; ++i) {
    MapRecord& map = *state.maps[i];
    map.creatureCount = static_cast<uint8_t>(i);
    for (int k = 0; k < 8; ++k) map.creatureIds[k] = static_cast<uint8_t>(k * 2 + i);
    map.tiles[TileIndex(3, 4)] = static_cast<uint8_t>(4 - i);
  }
  ASSERT_TRUE(SaveMaps(state.maps, file.c_str()));
  const std::vector<uint8_t> first = EncodeMaps(state.maps);

  EditorState again;
  ASSERT_TRUE(StartEditing(again, file.c_str()));
  ASSERT_TRUE(SaveMaps(again.maps, file.c_str()));
  EXPECT_EQ(first, EncodeMaps(again.maps));
  EXPECT_EQ(first.size(), std::filesystem::file_size(file));

  EXPECT_FALSE(SaveMaps(state.maps, dir.File("no-such-dir/maps.dat").c_str()));
}

TEST_F(MapListTest, StartingWithoutAFileOrWithAnEmptyOne) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  EXPECT_FALSE(StartEditing(state, file.c_str()));
  EXPECT_EQ(0, state.MapCount());

  MapList none;
  ASSERT_TRUE(WriteMaps(none, file.c_str()));
  ASSERT_TRUE(StartEditing(state, file.c_str()));
  ASSERT_EQ(1, state.MapCount());  // a blank map to start from
  EXPECT_EQ(20, state.minimumCreatures);
  EXPECT_EQ(40, state.startingCreatures);
}

// A save cut short last time (its journal left behind): opening the file
// puts the old maps back, and the menu says so before anything is edited.
TEST_F(MapListTest, StartingOnASaveCutShortRestoresTheOldMapsAndSaysSo) {
  JournalHome home;
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  AddMaps(2);
  ASSERT_TRUE(SaveMaps(state.maps, file.c_str()));
  ASSERT_EQ(0, link(file.c_str(), dir.File("second-name.dat").c_str()));
  const std::vector<uint8_t> old = EncodeMaps(state.maps);
  AddMaps(1);
  const std::vector<uint8_t> next = EncodeMaps(state.maps);
  {
    SaveJournal journal;
    const int fd = open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    std::string why;
    std::vector<unsigned char> oldBytes(old.begin(), old.end());
    ASSERT_TRUE(journal.Begin(fd, file, oldBytes, next.data(), next.size(), &why)) << why;
    ASSERT_EQ(2000, pwrite(fd, next.data(), 2000, 0));  // killed here
    close(fd);
  }
  EditorState again;
  EditorMenu::Instance()->Reset();
  ASSERT_TRUE(StartEditing(again, file.c_str()));
  EXPECT_EQ(old, EncodeMaps(again.maps));
  EXPECT_TRUE(again.menuOpen);
  EXPECT_STREQ("MAPS.DAT: A SAVE WAS CUT SHORT\nTHE MAPS BEFORE IT ARE BACK",
               EditorMenu::Instance()->Message());
  EXPECT_EQ(0u, home.JournalCount());
}

// maps.dat planted by another user in a folder everyone shares, pointing at
// a file of the designer's: the save is refused and says why, on the panel
// and in full (naming the link) on stderr; the designer's file is kept.
TEST_F(MapListTest, ALinkPlantedByAnotherUserInASharedFolderIsNotSavedThrough) {
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() != 0 || !FindOtherUser(&uid, &gid)) {
    GTEST_SKIP() << "needs root and a second user (nobody) to plant the link";
  }
  TempDir shared, mine;
  const std::string notes = mine.File("notes.txt");
  std::ofstream(notes) << std::string(52, 'n');
  ASSERT_EQ(0, chmod(shared.Path().c_str(), 01777));
  const std::string link = shared.File("maps.dat");
  ASSERT_EQ(ChildResult::kTrue, InChild([&] { return symlink(notes.c_str(), link.c_str()) == 0; }));
  AddMaps(2);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ("ERROR SAVING MAPS.DAT\nLINK OF ANOTHER USER NOT FOLLOWED",
            SaveAndTell(state, link.c_str()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, said.find(link + " is a link of another user")) << said;
  EXPECT_EQ(52u, std::filesystem::file_size(notes));
  EXPECT_TRUE(HasUnsavedChanges(state));
}

TEST_F(MapListTest, UnsavedChangesAreWhatSavingWouldWriteDifferently) {
  TempDir dir;
  const std::string file = dir.File("maps.dat");
  AddMaps(2);
  state.maps[0]->creatureCount = 1;
  state.maps[0]->creatureIds[0] = 5;
  state.maps[0]->creatureIds[1] = 9;  // a stale id beyond the count
  ASSERT_TRUE(SaveMaps(state.maps, file.c_str()));
  ASSERT_TRUE(StartEditing(state, file.c_str()));
  EXPECT_FALSE(HasUnsavedChanges(state));

  uint8_t* tiles = state.CurrentMap()->tiles;
  tiles[TileIndex(5, 5)] = 3;
  state.undo->Record(tiles);
  EXPECT_TRUE(HasUnsavedChanges(state));
  state.undo->Undo(tiles);
  EXPECT_FALSE(HasUnsavedChanges(state));  // back to what is on disk

  // Slots and numbers count before they are stored into the map, and
  // looking does not store them.
  state.slotIds[1] = 2;
  EXPECT_TRUE(HasUnsavedChanges(state));
  EXPECT_EQ(1, state.CurrentMap()->creatureCount);
  EXPECT_EQ(9, state.CurrentMap()->creatureIds[1]);
  EmptySlot(state, 1);
  state.minimumCreatures += 10;
  EXPECT_TRUE(HasUnsavedChanges(state));

  ASSERT_TRUE(SaveEditedMaps(state, file.c_str()));
  EXPECT_FALSE(HasUnsavedChanges(state));
  state.minimumCreatures += 10;
  EXPECT_FALSE(SaveEditedMaps(state, dir.File("no-such-dir/maps.dat").c_str()));
  EXPECT_TRUE(HasUnsavedChanges(state));  // a failed save saved nothing
  NextMap(state);
  EXPECT_TRUE(HasUnsavedChanges(state));  // the change went into the map it left

  MapList read;
  ASSERT_TRUE(ReadMaps(read, file.c_str()));
  EXPECT_EQ(10, read[0]->minimumCreatures);
  EXPECT_EQ(9, read[0]->creatureIds[1]);  // the stale id is written back as it was
}

}  // namespace

namespace {

// The panel names the file it failed to save and why, cut to the panel; the
// rules' own text stays for maps.dat.
TEST(SaveMessageTest, NamesTheFileAndTheCause) {
  SaveError full;
  full.brief = "No space left on device";
  SaveError none;
  const struct {
    const char* file;
    const SaveError& error;
    bool saved;
    const char* message;
  } cases[] = {
      {"maps.dat", full, true, "MAPS SAVED"},
      {"maps.dat", full, false, "ERROR SAVING MAPS.DAT\nNO SPACE LEFT ON DEVICE"},
      {"/home/me/levels/mine.dat", full, false, "ERROR SAVING MINE.DAT\nNO SPACE LEFT ON DEVICE"},
      {"a-very-long-name-for-a-levels-file.dat", none, false,
       "ERROR SAVING ..E-FOR-A-LEVELS-FILE.DAT\nTHE FILE COULD NOT BE WRITTEN"},
  };
  for (const auto& c : cases) {
    const std::string message = SaveMessage(c.saved, c.file, c.error);
    EXPECT_EQ(c.message, message) << c.file;
    for (size_t start = 0, end; start <= message.size(); start = end + 1) {
      end = std::min(message.find('\n', start), message.size());
      EXPECT_LE(end - start, 38u) << message;
    }
  }
}

}  // namespace
