#pragma once

#include <QMainWindow>
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/Application.h"
#include "forms/ToolLoop.h"
#include "gui/Binder.h"
#include "gui/ViewSet.h"
#include "gui/look/DialogLanguage.h"

namespace kv8::gui {

// The tool's windows in Qt: every control of the model as a widget named after it, laid out,
// and bound to the model. Build it before the tool thread runs, then Start it; Finish it (or
// destroy it) to end the tool thread.
class Frontend {
 public:
  Frontend(forms::Application& application, forms::ToolLoop& loop);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  void Start() { binder_->Start(); }
  // Ends the tool thread as the program ends: every held button is released first, and the
  // tool thread serves what is queued up to then (the releases and the close handler among it)
  // before it stops, so that no motion outlives the window. False when the tool thread has not
  // ended within a bound: the program must then end without waiting for it.
  bool Finish();

  QMainWindow& MainWindow() { return *mainWindow_; }
  // A window of the model by its name ("Form1", "Form2"), or nullptr.
  QWidget* Window(std::string_view form) const;
  // An owned window ("Form2") opens the first time where the user left it in an earlier run.
  void RememberWindowPlace(std::string_view form, QRect place);
  // Where an owned window is now; none when it has not been shown in this run.
  std::optional<QRect> WindowPlace(std::string_view form) const;
  // The Qt object of a control, or nullptr.
  QObject* Find(std::string_view form, std::string_view name) const;
  Binder& GetBinder() { return *binder_; }
  const ViewSet& Views() const { return views_; }

 private:
  forms::ToolLoop& loop_;
  const std::string mainWindowName_;
  std::unique_ptr<QMainWindow> mainWindow_;
  ViewSet views_;
  std::unique_ptr<Binder> binder_;
  DialogLanguage dialogLanguage_;
};

}  // namespace kv8::gui
