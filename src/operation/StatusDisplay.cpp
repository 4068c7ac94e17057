/*
 * Lights the panel's status and alarm lamps from two bit words. Each lamp row names its lamp, a
 * bit mask and the color it lights in. A row whose bits are clear goes uncolored, and the stale
 * variant paints every lamp one color whatever the words hold.
 */
#include "operation/StatusDisplay.h"

#include "operation/LampTables.h"

namespace kv8::operation {
namespace {

void Paint(forms::Application& application, std::span<const LampRow> lamps, uint32_t word) {
  for (const LampRow& row : lamps) {
    // A mask with several bits lights its lamp when any one of them is set.
    application.Get(row.lamp).SetColor((word & row.mask) != 0 ? row.color : forms::Color::None);
  }
}

void PaintAll(forms::Application& application, std::span<const LampRow> lamps, forms::Color color) {
  for (const LampRow& row : lamps)
    application.Get(row.lamp).SetColor(color);
}

}  // namespace

void ShowStatusLamps(forms::Application& application, uint32_t statusWord, uint32_t alarmWord) {
  Paint(application, StatusLamps(), statusWord);
  Paint(application, AlarmLamps(), alarmWord);
}

void ShowStaleLamps(forms::Application& application) {
  PaintAll(application, StatusLamps(), forms::Color::BtnFace);
  PaintAll(application, AlarmLamps(), forms::Color::BtnFace);
}

}  // namespace kv8::operation
