/*
 * Views for controls that hold other controls: a plain panel, a captioned group, a column of
 * collapsible category headers, and a tab control with its pages. Adopt lets a container place a
 * child view itself and answers false for a child it does not take. PageControlView hands each
 * TabSheetView its tab widget through PlaceIn, and only after that can the sheet render its title
 * and visibility.
 */
#include "gui/views/ContainerViews.h"

namespace kv8::gui {

using forms::Property;

PanelView::PanelView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  widget_->setFrameShape(QFrame::NoFrame);
}

GroupView::GroupView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {}

void GroupView::Render(Property property, const forms::PropertyValue& value) {
  if (property == Property::Text) {
    widget_->setTitle(AsText(value));
    return;
  }
  ControlView::Render(property, value);
}

CategoryGroupView::CategoryGroupView(const forms::Control& control, QWidget* parentArea,
                                     InputSink& sink)
    : WidgetView(control, parentArea, sink), column_(new QVBoxLayout(widget_)) {
  column_->setContentsMargins(6, 6, 6, 6);
  column_->setSpacing(4);
  // The stretch stays last and takes the spare height, so the headers stay packed at the top.
  column_->addStretch(1);
}

bool CategoryGroupView::Adopt(ControlView& child) {
  auto* header = qobject_cast<CategoryHeader*>(child.Widget());
  if (header == nullptr) return false;
  // Inserting at count() - 1 keeps the stretch last: with only the stretch the first header goes
  // to index 0, and once two headers are in, the third goes to index 2.
  column_->insertWidget(column_->count() - 1, header);
  return true;
}

CategoryHeaderView::CategoryHeaderView(const forms::Control& control, QWidget* parentArea,
                                       InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  SetEchoed({Property::Collapsed});
  QObject::connect(widget_, &CategoryHeader::clicked, this, [this] {
    // The header flips itself at once, then tells the model the new state: a header that was
    // collapsed posts Expand, an expanded one posts Collapse.
    const bool collapsed = widget_->Collapsed();
    widget_->SetCollapsed(!collapsed);
    Post(collapsed ? forms::UiEvent::Expand(EventName()) : forms::UiEvent::Collapse(EventName()),
         true);
  });
}

void CategoryHeaderView::Render(Property property, const forms::PropertyValue& value) {
  switch (property) {
    case Property::Text:
      widget_->setText(AsText(value));
      widget_->updateGeometry();
      break;
    case Property::Collapsed:
      widget_->SetCollapsed(AsBool(value, true));
      break;
    case Property::Selected:
      widget_->SetSelected(AsBool(value, false));
      break;
    default:
      ControlView::Render(property, value);
  }
}

PageControlView::PageControlView(const forms::Control& control, QWidget* parentArea,
                                 InputSink& sink)
    : WidgetView(control, parentArea, sink) {
  widget_->setDocumentMode(false);
}

bool PageControlView::Adopt(ControlView& child) {
  auto* page = dynamic_cast<TabSheetView*>(&child);
  if (page == nullptr) return false;
  page->PlaceIn(widget_);
  // ActivePage finds pages by the child's name; a second page with the same name replaces the
  // first in the map.
  pages_.insert(QString::fromStdString(child.Name()), child.Widget());
  return true;
}

void PageControlView::Render(Property property, const forms::PropertyValue& value) {
  if (property == Property::ActivePage) {
    // A name that no adopted page carries gives nullptr from value(), and the current tab is left
    // as it is.
    if (QWidget* page = pages_.value(AsText(value))) widget_->setCurrentWidget(page);
    return;
  }
  ControlView::Render(property, value);
}

TabSheetView::TabSheetView(const forms::Control& control, QWidget* parentArea, InputSink& sink)
    : WidgetView(control, parentArea, sink) {}

void TabSheetView::PlaceIn(QTabWidget* tabs) {
  tabs_ = tabs;
  tabs->addTab(widget_, QString());
}

void TabSheetView::Render(Property property, const forms::PropertyValue& value) {
  // index is -1 before PlaceIn or once the tab widget is destroyed (the QPointer then reads null),
  // and Text and Visible are then ignored.
  const int index = tabs_ ? tabs_->indexOf(widget_) : -1;
  switch (property) {
    case Property::Text:
      if (index >= 0) tabs_->setTabText(index, AsText(value));
      break;
    case Property::Visible:
      // A page's visibility is its tab's; the page control shows the active page.
      if (index >= 0) tabs_->setTabVisible(index, AsBool(value));
      break;
    default:
      ControlView::Render(property, value);
  }
}

}  // namespace kv8::gui
