#pragma once

// An independent Modbus RTU slave: libmodbus serving a register mapping on a serial device path,
// in a thread of its own.

#include <errno.h>
#include <modbus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace kv8::testing {

class LibmodbusSlave {
 public:
  // Pseudo-terminals hold no parity: the slave runs at 8N1.
  LibmodbusSlave(const std::string& path, int node, int holdingCount, int inputCount) {
    context_ = modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1);
    mapping_ = modbus_mapping_new(0, 0, holdingCount, inputCount);
    if (context_ == nullptr || mapping_ == nullptr) return;
    if (modbus_set_slave(context_, node) != 0 || modbus_connect(context_) != 0) return;
    // Wake up now and then to notice the end of the test.
    modbus_set_indication_timeout(context_, 0, 100'000);
    started_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  ~LibmodbusSlave() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (mapping_ != nullptr) modbus_mapping_free(mapping_);
    if (context_ != nullptr) {
      modbus_close(context_);
      modbus_free(context_);
    }
  }
  LibmodbusSlave(const LibmodbusSlave&) = delete;
  LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

  bool Started() const { return started_; }

  void SetHolding(int address, uint16_t value) {
    std::lock_guard lock(mutex_);
    mapping_->tab_registers[address] = value;
  }
  void SetInput(int address, uint16_t value) {
    std::lock_guard lock(mutex_);
    mapping_->tab_input_registers[address] = value;
  }
  uint16_t Holding(int address) {
    std::lock_guard lock(mutex_);
    return mapping_->tab_registers[address];
  }

 private:
  void Serve() {
    uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
      // 0: a request for another node; -1: the indication timeout or a damaged frame.
      const int length = modbus_receive(context_, request);
      if (length <= 0) continue;
      std::lock_guard lock(mutex_);
      modbus_reply(context_, request, length, mapping_);
    }
  }

  modbus_t* context_ = nullptr;
  modbus_mapping_t* mapping_ = nullptr;
  bool started_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace kv8::testing
