/*
 * Creates the five forms in the application, in a fixed order, and gives each its design state.
 * The main window goes first so bare control names resolve to it.
 */
#include "ui/Windows.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace kv8::ui {

void DeclareWindows(forms::Application& application) {
  DeclareForm1(application.AddForm(std::string(kForm1Name)));
  DeclareForm2(application.AddForm(std::string(kForm2Name)));
  DeclareForm3(application.AddForm(std::string(kForm3Name)));
  DeclareForm4(application.AddForm(std::string(kForm4Name)));
  DeclareForm5(application.AddForm(std::string(kForm5Name)));
}

}  // namespace kv8::ui
