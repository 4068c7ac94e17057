/*
 * Checks the frontend's Qt objects against the form model: each control of each form must map to
 * exactly one object of that name within its own window, only timers and file dialogs may be
 * non-widgets, and each other control must sit inside its parent's widget. The picture tests check
 * that each named picture is drawn at its size and looks unlike the others, and they sample flag
 * colours. The last test covers how pipe-separated filter strings become Qt file-dialog filters.
 * The widget tests build the Frontend from the fixture's model and loop first, and the picture
 * tests call TheApplication() before drawing.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMainWindow>
#include <QPixmap>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/FrontendFixture.h"
#include "gui/look/Pictures.h"
#include "gui/views/DialogViews.h"
#include "operation/PictureNames.h"

namespace kv8::gui::testing {
namespace {

using WidgetsTest = FrontendFixture;

// The window an object belongs to: the nearest of the model's windows above it, or itself.
const QObject* OwnerWindow(const QObject* object, const std::set<const QObject*>& windows) {
  // An object that is itself a model window belongs to itself, so a form's own name counts against
  // that form and not against a window above it.
  if (windows.contains(object)) return object;
  for (const QObject* current = object->parent(); current != nullptr; current = current->parent()) {
    if (windows.contains(current)) return current;
  }
  // A null result means the object lies outside every model window, and the caller skips it.
  return nullptr;
}

TEST_F(WidgetsTest, EveryControlOfBothWindowsHasExactlyOneObjectNamedAfterIt) {
  frontend = std::make_unique<Frontend>(model, loop);
  std::set<const QObject*> windows;
  std::map<const QObject*, std::string> windowNames;
  for (forms::Form& form : model.Forms()) {
    QWidget* window = frontend->Window(form.Name());
    ASSERT_NE(window, nullptr) << form.Name();
    EXPECT_TRUE(window->isWindow()) << form.Name();
    windows.insert(window);
    windowNames[window] = form.Name();
  }
  // The counting below only searches the main window's tree, so the other forms' windows must be
  // descendants of it, or their controls would count zero.
  EXPECT_EQ(frontend->Window("Form1"), &frontend->MainWindow());

  // Count every named object of the main window's tree by (window, name).
  std::map<std::pair<std::string, std::string>, int> named;
  QList<QObject*> everything = frontend->MainWindow().findChildren<QObject*>();
  // findChildren leaves out the root, so the main window is added to count Form1's own name.
  everything.append(&frontend->MainWindow());
  for (const QObject* object : everything) {
    if (object->objectName().isEmpty()) continue;
    const QObject* owner = OwnerWindow(object, windows);
    // Objects that sit outside every model window belong to no form, so they are left uncounted.
    if (owner == nullptr) continue;
    // The key pairs the form name with the object name, so the same control name in two forms is
    // counted apart, while a duplicate inside one window makes its count 2.
    ++named[{windowNames[owner], object->objectName().toStdString()}];
  }

  for (forms::Form& form : model.Forms()) {
    for (const forms::Control& control : form.Controls()) {
      // operator[] inserts 0 for a control that has no object, so a missing control reports a
      // count of 0 rather than failing the lookup.
      EXPECT_EQ((named[{form.Name(), control.Name()}]), 1)
          << form.Name() << "." << control.Name() << " (" << forms::ControlKindName(control.Kind())
          << ")";
      QObject* object = frontend->Find(form.Name(), control.Name());
      ASSERT_NE(object, nullptr) << control.QualifiedName();
      // Everything the user sees is a widget; the timer is a plain object, and so is a file
      // dialog until the logic opens it.
      const bool drawnNow = control.Kind() != forms::ControlKind::Timer &&
                            control.Kind() != forms::ControlKind::OpenDialog &&
                            control.Kind() != forms::ControlKind::SaveDialog;
      EXPECT_EQ(object->isWidgetType(), drawnNow) << control.QualifiedName();
    }
  }
}

TEST_F(WidgetsTest, ControlsAreInTheirParentsWidgets) {
  frontend = std::make_unique<Frontend>(model, loop);
  for (forms::Form& form : model.Forms()) {
    for (const forms::Control& control : form.Controls()) {
      // The form control is the window itself and has no parent widget to be inside.
      if (control.Kind() == forms::ControlKind::Form) continue;
      auto* widget = qobject_cast<QWidget*>(frontend->Find(form.Name(), control.Name()));
      auto* parent = qobject_cast<QWidget*>(frontend->Find(form.Name(), control.Parent()));
      // qobject_cast gives null for the non-widget objects, and a top-level window has no
      // enclosing widget, so neither is checked.
      if (widget == nullptr || widget->isWindow()) continue;  // the timer, the file dialogs
      ASSERT_NE(parent, nullptr) << control.QualifiedName();
      EXPECT_TRUE(parent->isAncestorOf(widget))
          << control.QualifiedName() << " is not inside " << control.Parent();
    }
  }
}

TEST(PicturesTest, EveryPictureTheWindowsNameIsDrawnAtItsSize) {
  TheApplication();
  struct Case {
    std::string_view name;
    QSize size;
  };
  const Case cases[] = {
      {pictures::kPictureFlagItaly, {30, 22}},      {pictures::kPictureFlagUnitedKingdom, {30, 22}},
      {pictures::kPictureJogPlus, {32, 32}},        {pictures::kPictureJogMinus, {32, 32}},
      {pictures::kPictureStart, {32, 32}},          {pictures::kPictureStopReleased, {32, 32}},
      {pictures::kPictureStopHeld, {32, 32}},       {pictures::kPictureEmergencyOn, {32, 32}},
      {pictures::kPictureEmergencyOff, {32, 32}},   {pictures::kPictureAlarmResetAlarm, {32, 32}},
      {pictures::kPictureAlarmResetIdle, {32, 32}},
  };
  std::vector<QImage> drawn;
  for (const Case& c : cases) {
    const QPixmap picture = DrawPicture(c.name);
    EXPECT_EQ(picture.size(), c.size) << c.name;
    // Each state has a picture of its own: a stop held must not look like a stop released.
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_NE(drawn[i], picture.toImage()) << c.name << " looks like " << cases[i].name;
    }
    drawn.push_back(picture.toImage());
  }
  // An empty or unknown name yields a null pixmap rather than a blank one.
  EXPECT_TRUE(DrawPicture("").isNull());
  EXPECT_TRUE(DrawPicture("NoSuchPicture").isNull());
}

TEST(PicturesTest, TheFlagsShowTheirColours) {
  TheApplication();
  const QImage italy = DrawPicture(pictures::kPictureFlagItaly).toImage();
  // On row 11 of the 30-pixel-wide flag, x = 5, 15 and 25 fall in the left, middle and right
  // thirds.
  EXPECT_EQ(italy.pixelColor(5, 11), QColor(0x00, 0x92, 0x46));
  EXPECT_EQ(italy.pixelColor(15, 11), QColor(Qt::white));
  EXPECT_EQ(italy.pixelColor(25, 11), QColor(0xCE, 0x2B, 0x37));
  const QImage britain = DrawPicture(pictures::kPictureFlagUnitedKingdom).toImage();
  EXPECT_EQ(britain.pixelColor(15, 11), QColor(0xC8, 0x10, 0x2E));  // the centre of the cross
  EXPECT_EQ(britain.pixelColor(19, 3), QColor(0x01, 0x21, 0x69));   // blue beside the saltire
}

TEST(FileDialogFiltersTest, ConvertsThePlatformsFilterPairs) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // A filter is a run of description|pattern pairs. Semicolons inside a pattern become spaces, and
  // an empty string or an unpaired description yields no filters.
  const Case cases[] = {
      {".prg|*.prg", {".prg (*.prg)"}},
      {"Text|*.txt|All|*.*", {"Text (*.txt)", "All (*.*)"}},
      {"Images|*.bin;*.hex", {"Images (*.bin *.hex)"}},
      {"", {}},
      {"dangling", {}},  // a description without a pattern names nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileDialogFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
  }
}

}  // namespace
}  // namespace kv8::gui::testing
