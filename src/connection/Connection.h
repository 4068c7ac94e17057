#pragma once

#include <functional>

#include "connection/ConnectionState.h"
#include "forms/Application.h"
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

  static SerialPanelControls Find(forms::Application& application);
};

// "Connetti" and "Disconnetti" of the serial configuration panel, the port box and the node id.
// Binds its own handlers when built.
class Connection {
 public:
  Connection(forms::Application& application, link::Link& link, ConnectionState& state);

  // Reads the drive's parameters at the end of a successful connect; bound by the tool to the
  // parameter panel.
  std::function<void()> ReadParameters;
  // Drops what the motion commands hold for the drive, so that nothing of this session goes out
  // in the next one; bound by the tool to the motion commands.
  std::function<void()> Disconnected;

  void Button1Click();
  void Button3Click();
  void ComboBox1Change();
  void Edit1KeyPress(char& key);

 private:
  void TakePanelSettings();
  void MarkNodeAbsent();
  void ClearIdentity();
  void ClearPcControl();

  forms::Application& application_;
  SerialPanelControls controls_;
  link::Link& link_;
  ConnectionState& state_;
};

}  // namespace kv8::connection
