#pragma once

#include <functional>

#include "connection/ConnectionState.h"
#include "forms/Application.h"
#include "link/Link.h"

namespace kv8::connection {

// "Connetti" and "Disconnetti" of the serial configuration panel, the port box and the node id.
class Connection {
 public:
  Connection(forms::Application& application, link::Link& link, ConnectionState& state)
      : application_(application), link_(link), state_(state) {}

  // Reads the drive's parameters at the end of a successful connect; bound by the parameter set.
  std::function<void()> ReadParameters;

  void Button1Click();
  void Button3Click();
  void ComboBox1Change();
  void Edit1KeyPress(char& key);

 private:
  void TakePanelSettings();
  void MarkNodeAbsent();
  void ClearPcControl();

  forms::Application& application_;
  link::Link& link_;
  ConnectionState& state_;
};

}  // namespace kv8::connection
