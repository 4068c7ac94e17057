#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sstream>

#include "gui/GuiTestSupport.h"
#include "gui/settings/RememberedSettings.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "ui/Language.h"
#include "ui/Tool.h"
#include "ui/UserChoices.h"

namespace kv8::gui::testing {
namespace {

// The user's settings file in the temporary XDG_CONFIG_HOME of the test process, removed before
// each test; and a tool on a machine without serial ports to hand the settings to.
class RememberedSettingsTest : public ::testing::Test {
 protected:
  RememberedSettingsTest() {
    TheApplication();
    QFileInfo file(RememberedSettingsFile());
    QDir(file.absolutePath()).removeRecursively();
    QDir().mkpath(file.absolutePath());
  }

  static void WriteFile(const QByteArray& bytes) {
    QFile file(RememberedSettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  ui::Tool& StartedTool() {
    tool.Start();
    return tool;
  }

  static platform::PosixPortRoots NoPorts(const QTemporaryDir& folder) {
    return platform::PosixPortRoots::AllIn(folder.path().toStdString());
  }

  QTemporaryDir empty;
  platform::RealClock clock;
  platform::PosixSerialSystem serial{NoPorts(empty)};
  platform::FixedHostInfo host{std::string("WORKSHOP-PC")};
  ui::Tool tool{{clock, serial, host}};
  std::ostringstream notes;
};

TEST_F(RememberedSettingsTest, LiveInTheUsersConfigFolderNeverTheRealOne) {
  const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(configHome.isEmpty());
  EXPECT_EQ(RememberedSettingsFile(), configHome + QStringLiteral("/kv8/kv8-tool.ini"));
}

TEST_F(RememberedSettingsTest, WhatTheWindowShowedAtTheEndIsWhatTheNextRunStartsWith) {
  // The user's choices in one run, as the window shows them at its end.
  ui::UserChoices chosen;
  chosen.port = "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";  // no longer plugged in
  chosen.lineSettings = {"19200", "7", "odd", "2"};
  chosen.node = "12";
  chosen.language = ui::kEnglish;
  chosen.fastLink = true;
  ui::ApplyUserChoices(StartedTool(), chosen);
  RememberedSettings written;
  written.choices = ui::CurrentUserChoices(tool);
  EXPECT_EQ(written.choices, chosen);
  written.mainWindowGeometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6);
  written.logWindowPlace = QRect(900, 40, 600, 450);
  WriteRememberedSettings(written, notes);
  EXPECT_TRUE(QFileInfo::exists(RememberedSettingsFile()));

  const RememberedSettings read = ReadRememberedSettings(notes);
  EXPECT_EQ(read.choices, chosen);
  EXPECT_EQ(read.mainWindowGeometry, written.mainWindowGeometry);
  EXPECT_EQ(read.logWindowPlace, written.logWindowPlace);
  EXPECT_EQ(notes.str(), "");

  // The next run: a fresh tool shows them, the port as it was typed though the system lists none.
  platform::PosixSerialSystem nextSerial{NoPorts(empty)};
  ui::Tool next{{clock, nextSerial, host}};
  next.Start();
  ui::ApplyUserChoices(next, read.choices);
  EXPECT_EQ(ui::CurrentUserChoices(next), chosen);
  EXPECT_EQ(next.application.Get("ComboBox1").Text(), *chosen.port);
  EXPECT_EQ(next.application.Get("Button1").Caption(), "Connect ");
  // Ticked as by a click: the link runs at the pace the box shows.
  EXPECT_TRUE(next.link.pace.Fast());
}

// Absent, or a word that is not a setting's truth value: the fast link stays off, as the tool
// starts.
TEST_F(RememberedSettingsTest, TheFastLinkIsOnOnlyWhenRememberedSo) {
  struct Case {
    const char* line;  // of the [link] section
    bool fast;
  };
  const Case cases[] = {
      {"", false},       {"fast=false", false}, {"fast=yes", false},
      {"fast=1", false}, {"fast=true", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFile(QByteArray("[link]\nnode=5\n") + c.line + "\n");
    const RememberedSettings read = ReadRememberedSettings(notes);
    platform::PosixSerialSystem caseSerial{NoPorts(empty)};
    ui::Tool started{{clock, caseSerial, host}};
    started.Start();
    ui::ApplyUserChoices(started, read.choices);
    EXPECT_EQ(started.application.Get("CheckBox17").Checked(), c.fast);
    EXPECT_EQ(started.link.pace.Fast(), c.fast);
  }
  EXPECT_EQ(notes.str(), "");
}

TEST_F(RememberedSettingsTest, AFileThatIsNoSettingsFileIsIgnoredWithANote) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"a section header cut short", "[link\nport=/dev/ttyUSB0\nnode=5\n"},
      {"zeros, as a power cut leaves a file", QByteArray(64, '\0')},
      {"binary garbage", QByteArray("\x7f"
                                    "ELF\x02\x01\xff\xfe\xfd=\xc3",
                                    11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.bytes);
    std::ostringstream caseNotes;
    const RememberedSettings read = ReadRememberedSettings(caseNotes);
    EXPECT_EQ(read.choices, ui::UserChoices{});
    EXPECT_TRUE(read.mainWindowGeometry.isEmpty());
    EXPECT_NE(caseNotes.str().find("ignoring the settings in"), std::string::npos)
        << caseNotes.str();
  }
}

TEST_F(RememberedSettingsTest, AnUnreadableFileIsIgnoredWithANote) {
  // A folder where the file should be: unreadable as a file, even for root.
  QDir().mkpath(RememberedSettingsFile());
  const RememberedSettings read = ReadRememberedSettings(notes);
  EXPECT_EQ(read.choices, ui::UserChoices{});
  EXPECT_NE(notes.str().find("cannot be read"), std::string::npos) << notes.str();
}

TEST_F(RememberedSettingsTest, RememberedValuesTheWindowDoesNotOfferKeepTheStartUpValues) {
  WriteFile(
      "[link]\nbaud=12345\nbyteSize=8\nparity=mark\nstopBits=1\nnode=abc\nport=/dev/ttyUSB3\n"
      "[window]\nlanguage=7\n");
  const RememberedSettings read = ReadRememberedSettings(notes);
  EXPECT_EQ(notes.str(), "");
  ui::Tool& started = StartedTool();
  const ui::UserChoices before = ui::CurrentUserChoices(started);
  ui::ApplyUserChoices(started, read.choices);
  ui::UserChoices expected = before;
  expected.port = "/dev/ttyUSB3";
  EXPECT_EQ(ui::CurrentUserChoices(started), expected);
  EXPECT_EQ(started.application.Get("ComboBox3").Text(), "9600");
  EXPECT_EQ(started.application.Get("Edit1").Text(), "1");
}

}  // namespace
}  // namespace kv8::gui::testing
