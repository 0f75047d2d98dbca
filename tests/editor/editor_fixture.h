// A fresh editor state with numbered maps, and buttons pressed and let go
// frame by frame through the virtual console.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "editor/editor_main.h"
#include "editor/editor_menu.h"
#include "editor/editor_state.h"
#include "editor/map_list.h"
#include "platform/backends/headless/headless.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/test_program.h"

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTestProgramKind(ProgramKind::Editor);
    CGraphics::Instance()->SetProgramKind(ProgramKind::Editor);
    CGraphics::Instance()->ClearScreen();
    headless::ReleaseAllButtons();
    input->Poll();
    input->Poll();
    EditorMenu::Instance()->Reset();
  }

  // Map i has minimum i, starting 100 + i and its tiles all i, so every map
  // can be told from the others after reordering.
  static std::unique_ptr<MapRecord> NumberedMap(int i) {
    auto map = std::make_unique<MapRecord>();
    map->minimumCreatures = static_cast<uint8_t>(i);
    map->startingCreatures = static_cast<uint8_t>(100 + i);
    for (uint8_t& tile : map->tiles) tile = static_cast<uint8_t>(i);
    return map;
  }

  void AddMaps(int count, int current = 0) {
    for (int i = 0; i < count; ++i) state.maps.push_back(NumberedMap(i));
    state.currentMap = current;
    ArriveAtMap(state);
  }

  // Which numbered maps the list holds, in order.
  std::vector<int> MapOrder() const {
    std::vector<int> order;
    for (const auto& map : state.maps) order.push_back(map->minimumCreatures);
    return order;
  }

  // One frame with exactly these buttons held.
  void Frame(std::initializer_list<int> held = {}) {
    headless::ReleaseAllButtons();
    for (int bit : held) headless::SetButton(bit, true);
    input->Poll();
    HandleInput(*input, state);
  }
  // A press of one frame and its release on the next.
  void Click(int bit) {
    Frame({bit});
    Frame();
  }

  CInput* input = CInput::Instance();
  EditorState state;
};
