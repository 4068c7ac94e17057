/*
 * Declares the container views. Each one overrides ChildArea to give its own widget as the area
 * its children are placed in, and those that place children themselves also override Adopt.
 * PageControlView keeps its adopted pages by name, and each TabSheetView keeps the tab widget it
 * was added to.
 */
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QMap>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/views/WidgetView.h"
#include "gui/widgets/CategoryHeader.h"

namespace kv8::gui {

// A panel: the work panels and the plain containers. The work panels carry no caption.
class PanelView final : public WidgetView<QFrame> {
 public:
  PanelView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QWidget* ChildArea() const override { return widget_; }
};

// A group box whose Text is its title.
class GroupView final : public WidgetView<QGroupBox> {
 public:
  GroupView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QWidget* ChildArea() const override { return widget_; }

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

// The navigation column: its headers top to bottom, the rest of the column empty.
class CategoryGroupView final : public WidgetView<QWidget> {
 public:
  CategoryGroupView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QWidget* ChildArea() const override { return widget_; }
  bool Adopt(ControlView& child) override;

 private:
  QVBoxLayout* column_;
};

// A collapsible header: a click toggles it and posts Expand or Collapse, and the model's Collapsed
// and Selected set its state.
class CategoryHeaderView final : public WidgetView<CategoryHeader> {
 public:
  CategoryHeaderView(const forms::Control& control, QWidget* parentArea, InputSink& sink);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;
};

class TabSheetView;

class PageControlView final : public WidgetView<QTabWidget> {
 public:
  PageControlView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QWidget* ChildArea() const override { return widget_; }
  bool Adopt(ControlView& child) override;

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;

 private:
  // Adopted pages keyed by control name; the tab widget, not this map, is the parent of these
  // widgets.
  QMap<QString, QWidget*> pages_;
};

class TabSheetView final : public WidgetView<QWidget> {
 public:
  TabSheetView(const forms::Control& control, QWidget* parentArea, InputSink& sink);
  QWidget* ChildArea() const override { return widget_; }
  void PlaceIn(QTabWidget* tabs);

 protected:
  void Render(forms::Property property, const forms::PropertyValue& value) override;

 private:
  // Becomes null by itself if the tab widget is destroyed, so Render can test it before use.
  QPointer<QTabWidget> tabs_;
};

}  // namespace kv8::gui
