#pragma once

#include <array>
#include <cstdint>

#include "operation/ProgramFile.h"

namespace kv8::operation {

inline constexpr size_t kProgramSlots = kProgramFileSteps + 1;

// The position program, for the whole run; it lives only here and in program files.
struct ProgramState {
  // Slots 1 to 4 are the steps; slot 0 stands for no step and always holds zeros.
  std::array<ProgramStep, kProgramSlots> ProgramTable{};
  // "Abilita programma" is ticked.
  bool ProgramEnabled = false;
  // At least one step is enabled; recomputed when the enable flags may have changed.
  bool AnyStepEnabled = false;
  // The step in work, 1 to 4; 0 is none.
  uint8_t CurrentStep = 0;
  // "ciclo continuo" is ticked.
  bool ContinuousCycle = false;
  // The current step's remaining wait, in 200 ms ticks.
  int32_t WaitCountdown = 0;
  // A program file is being applied to the panel: the step boxes' clicks are its own.
  bool LoadingProgram = false;
};

}  // namespace kv8::operation
