/*
 * Shared setup for the monitor tests: a started scenario world, helpers that dispatch clicks and
 * dialog results to named controls, and a helper that pushes one request and its echo through the
 * framing's monitor hook.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "forms/UiEvent.h"
#include "scenario/ScenarioWorld.h"
#include "unit/link/LinkProbe.h"

namespace kv8::diagnostics {

// A fresh tool with the log window open and its view on; frames are handed to the monitor hook
// as the framing would.
class MonitorFixture : public ::testing::Test {
 protected:
  // The world must be started before any control is dispatched to. The log window is marked open
  // so that replies reach the monitor.
  MonitorFixture() {
    world.Start();
    tool().monitorState.LogWindowOpen = true;
    // This click turns the view on; in the held-view test, a second click holds it.
    Click("Form2.SpeedButton1");
  }

  ui::Tool& tool() { return world.Tool(); }
  forms::Control& Get(std::string_view name) { return tool().application.Get(name); }
  void Click(std::string_view name) {
    ASSERT_TRUE(tool().application.Dispatch(forms::UiEvent::Click(std::string(name))));
  }
  // Opens the file dialog, then accepts it with the path, the same way a user would.
  void ChooseFile(const std::string& path) {
    Click("Form2.SpeedButton9");
    ASSERT_TRUE(
        tool().application.Dispatch(forms::UiEvent::DialogAccept("Form2.OpenDialog3", path)));
  }
  // The control-word write and its echo.
  void PassWriteAndEcho() {
    // Copies the same eight bytes into both frames. Each counter is raised before its MonitorFrame
    // call, matching the order the framing itself uses when a frame goes out or comes in.
    link::RtuFraming& framing = tool().link.framing;
    const uint8_t bytes[] = {0x01, 0x06, 0x00, 0x2A, 0x00, 0x04, 0xA9, 0xC1};
    link::Frame& request = link::LinkProbe::RequestFrame(framing);
    link::Frame& reply = link::LinkProbe::ReplyFrame(framing);
    std::copy(std::begin(bytes), std::end(bytes), request.bytes.begin());
    std::copy(std::begin(bytes), std::end(bytes), reply.bytes.begin());
    request.length = reply.length = 8;
    link::TrafficCounters& counters = link::LinkProbe::Counters(framing);
    ++counters.transmitted;
    framing.MonitorFrame(link::kRequestSent);
    ++counters.received;
    framing.MonitorFrame(link::kReplyReceived);
  }
  const std::string& LastMemoLine() { return Get("Form2.Memo1").Lines().back(); }

  scenario::ScenarioWorld world;
};

}  // namespace kv8::diagnostics
