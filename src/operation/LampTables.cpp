/*
 * Holds two fixed lamp tables that map bits of the drive's status word and alarm word to lamp
 * shapes on the form and the colour each lamp is painted when lit. Each table is handed out as a
 * read-only span over static storage. Status lamps use lime, yellow or red, while every alarm lamp
 * is red. Callers walk the rows and test each mask against the word they hold, so the order of the
 * rows is the order in which the lamps are painted.
 */
#include "operation/LampTables.h"

#include "drive/RegisterMap.h"

namespace kv8::operation {
namespace {

using forms::Color;
namespace st = drive::status;
namespace al = drive::alarm;

// There are nine rows, one for each status bit that has a lamp, and every row has its own shape
// name.
constexpr LampRow kStatusLamps[] = {
    {st::kInPosition, "Shape4", Color::Lime},        // "In posizione"
    {st::kDriveEnabled, "Shape9", Color::Yellow},    // "Drive abilitato"
    {st::kSoftLimitPlus, "Shape7", Color::Yellow},   // "Finecorsa SW +"
    {st::kSoftLimitMinus, "Shape6", Color::Yellow},  // "Finecorsa SW -"
    {st::kAlarm, "Shape5", Color::Red},              // "Allarme"
    {st::kRunning, "Shape1", Color::Lime},           // "Movimento in corso"
    {st::kCommandActive, "Shape2", Color::Lime},     // "Comando in corso"
    {st::kTargetReached, "Shape3", Color::Lime},     // "Target raggiunto"
    {st::kPwmSaturation, "Shape26", Color::Yellow},  // "Saturazione PWM"
};

// Bit 13 has no lamp.
constexpr LampRow kAlarmLamps[] = {
    {al::kParameterNotValid, "Shape8", Color::Red},
    {al::kFlashError, "Shape10", Color::Red},
    {al::kEncoderError, "Shape24", Color::Red},
    {al::kFollowingError, "Shape11", Color::Red},
    {al::kEncoderNotSynchronized, "Shape15", Color::Red},
    {al::kTargetNotValid, "Shape16", Color::Red},
    {al::kEmergency, "Shape14", Color::Red},
    {al::kOvercurrent, "Shape17", Color::Red},
    {al::kOvertemperatureElectronics, "Shape27", Color::Red},
    {al::kOvertemperatureMotor, "Shape25", Color::Red},
    {al::kUndervoltage, "Shape28", Color::Red},
    {al::kWatchDogOrParameterNumber, "Shape12", Color::Red},  // "Watch dog"
    {al::kWatchDogOrParameterNumber, "Shape18", Color::Red},  // "Numero parametro non valido"
    {al::kReadOnlyParameterWritten, "Shape19", Color::Red},
    {al::kWrongHallSequence, "Shape20", Color::Red},
    {al::kOvervoltage, "Shape23", Color::Red},
};

}  // namespace

// The span covers the whole static array, so it always matches the table's length and stays valid
// for as long as the program runs.
std::span<const LampRow> StatusLamps() {
  return kStatusLamps;
}
// There are sixteen rows for fifteen distinct masks, because the watch-dog/parameter-number mask
// appears in two rows and so paints two shapes.
std::span<const LampRow> AlarmLamps() {
  return kAlarmLamps;
}

}  // namespace kv8::operation
