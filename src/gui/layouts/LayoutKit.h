#pragma once

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Form.h"
#include "gui/ViewSet.h"

namespace kv8::gui {

// One cell of a container's grid: a control, a caption the front end draws itself (the design's
// unnamed labels: "Baud Rate", "Node Id", the "." between the version numbers), or nothing.
struct Cell {
  enum class Kind { Control, Value, Caption, Gap, Group };
  Kind kind = Kind::Gap;
  std::string_view text;    // the control's name, or the caption
  int span = 1;             // grid columns taken
  std::vector<Cell> group;  // Kind::Group: cells side by side within this one
  std::string_view widest;  // Kind::Value: the widest value expected, when not the usual one
};

// A control as it is.
Cell C(std::string_view name, int span = 1);
// A label that shows a value: right-aligned in a sunken read-out, as wide as `widest` at least
// (by default a count of seven digits and a sign).
Cell V(std::string_view name, int span = 1, std::string_view widest = {});
// A caption of our own, bound to nothing.
Cell T(std::string_view caption, int span = 1);
Cell Gap(int span = 1);
Cell Group(std::vector<Cell> cells, int span = 1);
// The pixels between the cells of a group.
inline constexpr int kGroupSpacing = 2;

using Row = std::vector<Cell>;

// Places the widgets of one window. Every control is placed once: by the window's own
// arrangement, or at the end by PlaceRemaining in its parent, so that a control a later part
// declares shows up even before anybody arranges it.
class LayoutKit {
 public:
  LayoutKit(ViewSet& views, const forms::Form& form);

  // The control's widget, now counted as placed.
  QWidget* Take(std::string_view name);
  // A control's widget as type W (nullptr when it is not one), without placing it.
  template <typename W>
  W* Widget(std::string_view name) const {
    ControlView* view = views_.Find(form_.Name(), name);
    return view != nullptr ? qobject_cast<W*>(view->Widget()) : nullptr;
  }
  // Where a container's children live.
  QWidget* Area(std::string_view container) const;
  // Fills the container with a grid of rows.
  QGridLayout* Grid(std::string_view container, const std::vector<Row>& rows);
  // Lays the container's area out as a column (or a row); the caller adds to it.
  QVBoxLayout* Column(std::string_view container);
  QHBoxLayout* Line(std::string_view container);
  QLabel* Caption(QWidget* area, std::string_view text) const;

  // Every control not placed yet goes into its parent, below what is there.
  void PlaceRemaining();

 private:
  QWidget* Make(const Cell& cell, QWidget* area, QLayout*& group);

  ViewSet& views_;
  const forms::Form& form_;
};

QString Text(std::string_view text);

// Looks of our own for a few roles.
void MakeTitle(QWidget* label, int pointSizeDelta = 3);
void MakeBold(QWidget* widget);
// A value shown in a sunken read-out, at least as wide as `widest`.
void MakeReadOut(QLabel* label, const QString& widest);
void MakeMonospace(QWidget* widget);
// A control that comes and goes keeps its room while hidden, so that its neighbours never move.
void KeepRoomWhenHidden(QWidget* widget);

}  // namespace kv8::gui
