#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "forms/Application.h"
#include "forms/Control.h"

namespace kv8::forms {

using ControlEvent = std::function<void()> Control::Handlers::*;

inline constexpr ControlEvent kClick = &Control::Handlers::onClick;
inline constexpr ControlEvent kMouseDown = &Control::Handlers::onMouseDown;
inline constexpr ControlEvent kMouseUp = &Control::Handlers::onMouseUp;
inline constexpr ControlEvent kChange = &Control::Handlers::onChange;
inline constexpr ControlEvent kExpand = &Control::Handlers::onExpand;
inline constexpr ControlEvent kExit = &Control::Handlers::onExit;
inline constexpr ControlEvent kClose = &Control::Handlers::onClose;
inline constexpr ControlEvent kDropDown = &Control::Handlers::onDropDown;

// One event of one control and the part's handler for it. Every part binds its handlers from a
// table of these, so the events a part answers are read in one place.
template <typename Part>
struct HandlerBinding {
  using Plain = void (Part::*)();
  using KeyPress = void (Part::*)(char& key);
  using CanClose = void (Part::*)(bool& canClose);

  constexpr HandlerBinding(std::string_view control, ControlEvent event, Plain handler)
      : control(control), event(event), plain(handler) {}
  constexpr HandlerBinding(std::string_view control, KeyPress handler)
      : control(control), keyPress(handler) {}
  // A file dialog's confirmation.
  constexpr HandlerBinding(std::string_view control, CanClose handler)
      : control(control), canClose(handler) {}

  std::string_view control;
  ControlEvent event = nullptr;
  Plain plain = nullptr;
  KeyPress keyPress = nullptr;
  CanClose canClose = nullptr;
};

// Binds every row; a name no window declares throws UnknownControl here, when the tool is built.
template <typename Part>
void BindHandlers(Application& application, Part& part,
                  std::span<const HandlerBinding<Part>> bindings) {
  for (const HandlerBinding<Part>& binding : bindings) {
    Control::Handlers& handlers = application.Get(binding.control).handlers;
    if (binding.keyPress != nullptr) {
      handlers.onKeyPress = [&part, handler = binding.keyPress](char& key) {
        (part.*handler)(key);
      };
    } else if (binding.canClose != nullptr) {
      handlers.onCanClose = [&part, handler = binding.canClose](bool& canClose) {
        (part.*handler)(canClose);
      };
    } else {
      handlers.*binding.event = [&part, handler = binding.plain] { (part.*handler)(); };
    }
  }
}

}  // namespace kv8::forms
