/*
 * Sorts a comparison's header differences into the two mismatches a technician may override, and
 * turns them into the restore gate and the texts shown to the technician. MatchDrive reads the
 * header list once. MayRestore and DriveMatchNote then read only its two flags, and
 * HeaderDifferenceText renders one difference on its own.
 */
#include "backup/DriveMatch.h"

#include <string_view>

namespace kv8::backup {

DriveMatch MatchDrive(std::span<const HeaderDifference> differences) {
  DriveMatch match;
  for (const HeaderDifference& difference : differences) {
    // Only a software difference is a mere warning; any number of model or variant differences set
    // the one otherDrive flag.
    if (difference.field == HeaderField::Software) {
      match.otherSoftware = true;
    } else {
      match.otherDrive = true;
    }
  }
  return match;
}

bool MayRestore(const DriveMatch& match, bool otherDriveConfirmed) {
  return !match.otherDrive || otherDriveConfirmed;
}

std::string DriveMatchNote(const DriveMatch& match, TextLanguage language) {
  const bool italian = language == TextLanguage::Italian;
  // Another drive is checked first, so a file that differs in both model and software gets only
  // the confirmation note.
  if (match.otherDrive) {
    return italian ? "Il file è di un altro modello o variante di drive: va scritto solo dopo "
                     "conferma"
                   : "The file is of another drive model or variant: it is written only after "
                     "confirmation";
  }
  if (match.otherSoftware) {
    return italian ? "Attenzione: il file è di un'altra versione software del drive"
                   : "Warning: the file is of another software version of the drive";
  }
  return {};
}

std::string HeaderDifferenceText(const HeaderDifference& difference, TextLanguage language) {
  const bool italian = language == TextLanguage::Italian;
  std::string_view field;
  switch (difference.field) {
    case HeaderField::Model:
      field = italian ? "Modello" : "Model";
      break;
    case HeaderField::Variant:
      field = italian ? "Variante" : "Variant";
      break;
    case HeaderField::Software:
      field = italian ? "Versione software" : "Software version";
      break;
  }
  // "drive" and "file" are Italian words too.
  return std::string(field) + ": drive " + difference.drive + ", file " + difference.file;
}

}  // namespace kv8::backup
