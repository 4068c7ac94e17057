#pragma once

#include <functional>

#include "connection/ConnectionState.h"
#include "connection/LinkStatus.h"
#include "drive/DriveReads.h"
#include "drive/LineOpening.h"
#include "forms/Application.h"
#include "language/Language.h"
#include "link/Link.h"

namespace kv8::connection {

// The controls the connect and disconnect use.
struct SerialPanelControls {
  forms::Control& portBox;
  forms::Control& baudRateBox;
  forms::Control& byteSizeBox;
  forms::Control& parityBox;
  forms::Control& stopBitsBox;
  forms::Control& masterSettings;
  forms::Control& portLamp;
  forms::Control& fastLinkBox;
  forms::Control& nodeIdEdit;
  forms::Control& nodeLamp;
  forms::Control& hardwareVersion;
  forms::Control& softwareMajor;
  forms::Control& softwareMinor;
  forms::Control& modelDesignation;
  forms::Control& connectButton;
  forms::Control& disconnectButton;
  forms::Control& operatingModel;  // the model above the operating panel
  forms::Control& pcControlBox;
  forms::Control& statusLine;      // below the buttons: the outcome of connecting, a lost link
  forms::Control& linkLostNote;    // in the operating panel's traffic box
  forms::Control& linkLostBanner;  // across the top of every panel

  static SerialPanelControls Find(forms::Application& application);
};

// "Connetti" and "Disconnetti" of the serial configuration panel, the port box and the node id.
// Binds its own handlers when built.
class Connection {
 public:
  Connection(forms::Application& application, link::Link& link, ConnectionState& state,
             const language::Language& language);

  // Reads the drive's parameters at the end of a successful connect; bound by the tool to the
  // parameter panel.
  std::function<void()> ReadParameters;
  // Drops what the motion commands hold for the drive, so that nothing of this session goes out
  // in the next one, and the compare window no longer writes; bound by the tool to both.
  std::function<void()> Disconnected;
  // Runs first on "Disconnetti", while the port still carries: the poll cycle takes the drive out
  // of test mode.
  std::function<void()> BeforeDisconnect;

  void Button1Click();
  void Button3Click();
  void ComboBox1Change();
  void ComboBox1DropDown();
  void Edit1KeyPress(char& key);
  // "Collegamento veloce": the link's pace follows the box at once, connected or not.
  void CheckBox17Click();

  // Called first on every tick: while the port in use is lost, tries once to open it again with
  // the stored line settings. True when the link can carry traffic.
  bool KeepLinkUp();
  // Writes the status line again in the current caption language.
  void ShowStatus();
  // The drive came back after the link was lost or it fell silent: reads its identity; the same
  // drive gets its parameters read again and PC control written again, another drive is set up
  // as a connect does and the status line says so. A drive still silent stays expected.
  void IdentifyAgain();
  // Says `line` on the status line, in the current caption language.
  void ShowStatus(LinkStatusLine line);

 private:
  void ShowLinkLost(bool lost);
  // The port chosen on the panel with the line settings taken at connect.
  drive::LineSetup LineSetupOfPanel() const;
  void TakePanelSettings();
  void MarkNodeAbsent();
  // The connect's steps from the model look-up on, for the identity just read.
  void ShowIdentifiedDrive(const drive::DriveIdentity& identity, LinkStatus outcome);
  void ClearIdentity();
  void ClearPcControl();

  forms::Application& application_;
  SerialPanelControls controls_;
  link::Link& link_;
  ConnectionState& state_;
  const language::Language& language_;
  // What the status line said before the link was lost, shown again when it comes back.
  LinkStatusLine statusBeforeLoss_;
};

}  // namespace kv8::connection
