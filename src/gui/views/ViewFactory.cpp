/*
 * Creates the views for the whole model. MakeView picks a view class for a control's kind from a
 * fixed table. BuildViews walks every form: it makes a window view, then a view for each control
 * inside its parent's child area, and lets the parent adopt that view. The ViewSet owns all the
 * views. The first form uses the main window, each later form gets a new window owned by the main
 * window, and an error box view is added last.
 */
#include "gui/views/ViewFactory.h"

#include "gui/views/ButtonViews.h"
#include "gui/views/ContainerViews.h"
#include "gui/views/DialogViews.h"
#include "gui/views/GridView.h"
#include "gui/views/IndicatorViews.h"
#include "gui/views/TextViews.h"
#include "gui/views/TrendPlotView.h"
#include "gui/views/WindowView.h"

namespace kv8::gui {
namespace {

using forms::ControlKind;
using Maker = std::unique_ptr<ControlView> (*)(const forms::Control&, QWidget*, InputSink&);

// One instantiation per view type yields a plain function pointer, which lets the table be
// constexpr.
template <typename View>
std::unique_ptr<ControlView> Make(const forms::Control& control, QWidget* area, InputSink& sink) {
  return std::make_unique<View>(control, area, sink);
}

struct KindRow {
  ControlKind kind;
  Maker make;
};

// Searched in order; OpenDialog and SaveDialog share FileDialogView.
constexpr KindRow kViews[] = {
    {ControlKind::Label, Make<LabelView>},
    {ControlKind::Edit, Make<EditView>},
    {ControlKind::ComboBox, Make<ComboView>},
    {ControlKind::CheckBox, Make<CheckView>},
    {ControlKind::Button, Make<ButtonView>},
    {ControlKind::SpeedButton, Make<SpeedButtonView>},
    {ControlKind::Shape, Make<LampView>},
    {ControlKind::GroupBox, Make<GroupView>},
    {ControlKind::Panel, Make<PanelView>},
    {ControlKind::CategoryPanel, Make<CategoryHeaderView>},
    {ControlKind::CategoryPanelGroup, Make<CategoryGroupView>},
    {ControlKind::PageControl, Make<PageControlView>},
    {ControlKind::TabSheet, Make<TabSheetView>},
    {ControlKind::ProgressBar, Make<ProgressView>},
    {ControlKind::Memo, Make<MemoView>},
    {ControlKind::Image, Make<ImageView>},
    {ControlKind::Animate, Make<AnimateView>},
    {ControlKind::OpenDialog, Make<FileDialogView>},
    {ControlKind::SaveDialog, Make<FileDialogView>},
    {ControlKind::Timer, Make<ComponentView>},
    {ControlKind::Chart, Make<TrendPlotView>},
    {ControlKind::StringGrid, Make<GridView>},
};

}  // namespace

std::unique_ptr<ControlView> MakeView(const forms::Control& control, QWidget* parentArea,
                                      InputSink& sink) {
  for (const KindRow& row : kViews) {
    if (row.kind == control.Kind()) return row.make(control, parentArea, sink);
  }
  // A kind without a view of its own still gets a named object, so that nothing is lost.
  return std::make_unique<ComponentView>(control, parentArea, sink);
}

void BuildViews(forms::Application& application, QMainWindow& mainWindow, InputSink& sink,
                ViewSet& views) {
  bool first = true;
  for (forms::Form& form : application.Forms()) {
    // The Qt::Window flag makes a separate top-level window that the main window owns.
    QWidget* window = first ? &mainWindow : new QWidget(&mainWindow, Qt::Window);
    ControlView& windowView =
        views.Add(std::make_unique<WindowView>(form.Self(), window, first, sink));
    first = false;
    for (const forms::Control& control : form.Controls()) {
      // The form's own entry is already represented by the window view made from form.Self().
      if (control.Kind() == ControlKind::Form) continue;
      ControlView* parent = views.Find(form.Name(), control.Parent());
      // A parent that is not found, or that has no child area, is replaced by the window view, so
      // every control gets a widget area.
      if (parent == nullptr || parent->ChildArea() == nullptr) parent = &windowView;
      ControlView& view = views.Add(MakeView(control, parent->ChildArea(), sink));
      // A view counts as placed only when its parent reports adopting it.
      if (parent->Adopt(view)) view.MarkPlaced();
    }
  }
  views.Add(std::make_unique<ErrorBoxView>(&mainWindow, sink));
}

}  // namespace kv8::gui
