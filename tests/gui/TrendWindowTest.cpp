#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "gui/Frontend.h"
#include "gui/GuiTestSupport.h"
#include "gui/ToolFixture.h"
#include "gui/widgets/TrendPlot.h"
#include "platform/Clock.h"
#include "platform/HostInfo.h"
#include "platform/PosixSerialSystem.h"
#include "trend/TrendRows.h"
#include "ui/Tool.h"

namespace kv8::gui::testing {
namespace {

// The tool behind its windows, without a drive: the test fills the tool's trend history on the
// tool thread, as the operating cycle would, and watches the trend window through its widgets.
class TrendWindowTest : public ToolFixture {
 protected:
  TrendPlot* Plot() const { return qobject_cast<TrendPlot*>(frontend->Find("Form3", "Chart1")); }

  // Samples every 25 ms; position counts up, speed is its index times ten.
  void AddSamples(int first, int count) {
    tool.loop.Post([this, first, count] {
      for (int i = first; i < first + count; ++i) {
        std::array<double, operation::kTrendSeriesCount> values{};
        values[static_cast<size_t>(operation::TrendSeries::Position)] = 1000 + i;
        values[static_cast<size_t>(operation::TrendSeries::Speed)] = 10.0 * i;
        tool.trendHistory.Add(0.025 * i, values);
      }
      tool.trendHistory.Mark(0.025 * (first + count - 1), trend::TrendEvent::Jog);
    });
  }

  QString ReadAll(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // A file dialog of the trend window answered at once, as the user would.
  void Export(const std::string& button, const std::string& dialog, const QString& path) {
    tool.loop.Post(forms::UiEvent::Click("Form3." + button));
    tool.loop.Post(forms::UiEvent::DialogAccept("Form3." + dialog, path.toStdString()));
  }

  QTemporaryDir folder;
};

TEST_F(TrendWindowTest, AClosedWindowDrawsNothingAndShowsTheWholeHistoryWhenOpened) {
  QWidget* window = frontend->Window("Form3");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(Plot(), nullptr);
  int replots = 0;
  QObject::connect(&Plot()->Plot(), &QCustomPlot::afterReplot, [&replots] { ++replots; });
  AddSamples(0, 400);
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 400; }));
  QTest::qWait(300);  // a replot asked for would have been made by now
  const int closedReplots = replots;
  AddSamples(400, 40);
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 440; }));
  QTest::qWait(300);
  EXPECT_EQ(replots, closedReplots);

  tool.loop.Post(forms::UiEvent::Click("Button301"));
  ASSERT_TRUE(WaitFor([&] { return window->isVisible() && replots > 0; }));
  EXPECT_EQ(Plot()->Plot().graph(0)->data()->size(), 440);
  EXPECT_DOUBLE_EQ(Plot()->Plot().xAxis->range().upper, 0.025 * 439);
}

TEST_F(TrendWindowTest, OpensShowsTheSamplesReadsACursorExportsAndCloses) {
  QWidget* window = frontend->Window("Form3");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(Plot(), nullptr);
  EXPECT_FALSE(window->isVisible());
  tool.loop.Post(forms::UiEvent::Click("Button301"));
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));

  AddSamples(0, 400);
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 400; }));
  QCustomPlot& plot = Plot()->Plot();
  // Position, position error and speed: two units, two y-axes.
  EXPECT_EQ(plot.graphCount(), 3);
  EXPECT_EQ(plot.axisRect()->axes(QCPAxis::atLeft).size(), 2);
  EXPECT_EQ(plot.graph(0)->data()->size(), 400);
  EXPECT_EQ(Plot()->History().Marks().size(), 1u);
  // Following the newest sample over the chosen 60 s.
  EXPECT_DOUBLE_EQ(plot.xAxis->range().upper, 0.025 * 399);

  // Ticking the motor voltage adds its curve and its axis.
  auto* voltage = qobject_cast<QCheckBox*>(frontend->Find("Form3", "CheckBox4"));
  ASSERT_NE(voltage, nullptr);
  voltage->click();
  ASSERT_TRUE(WaitFor([&] { return plot.graphCount() == 4; }));
  EXPECT_EQ(plot.axisRect()->axes(QCPAxis::atLeft).size(), 3);

  // A cursor reads the raw sample nearest to it.
  Plot()->SetCursor(0, 0.025 * 100 + 0.004);
  EXPECT_TRUE(Plot()->ReadOut().contains(QStringLiteral("Position=1100")));
  EXPECT_TRUE(Plot()->ReadOut().contains(QStringLiteral("Speed=1000")));
  Plot()->SetCursor(1, 0.025 * 300);
  EXPECT_TRUE(Plot()->ReadOut().contains(QStringLiteral("B-A  dt=5 s")));
  EXPECT_TRUE(Plot()->ReadOut().contains(QStringLiteral("Position=200")));

  // Paused, the view stays where it is and tells the model what it shows, for the CSV of the
  // view; following again, the model takes the span up to the newest sample.
  auto chartText = [this] {
    return OnToolThread(tool.loop, [this] { return tool.application.Get("Form3.Chart1").Text(); });
  };
  tool.loop.Post(forms::UiEvent::Click("Form3.SpeedButton1"));
  ASSERT_TRUE(WaitFor([&] { return !chartText().empty(); }));
  const auto [from, to] = Plot()->Shown();
  EXPECT_EQ(chartText(), trend::NumberText(from) + " " + trend::NumberText(to));
  AddSamples(400, 100);  // the history keeps filling, the view stays
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 500; }));
  EXPECT_EQ(Plot()->Shown(), std::make_pair(from, to));
  tool.loop.Post(forms::UiEvent::Click("Form3.SpeedButton1"));
  ASSERT_TRUE(WaitFor([&] { return chartText().empty(); }));
  EXPECT_DOUBLE_EQ(plot.xAxis->range().upper, 0.025 * 499);

  const QString png = folder.filePath(QStringLiteral("view.png"));
  Export("SpeedButton5", "SaveDialog2", png);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(png); }));
  QFile image(png);
  ASSERT_TRUE(image.open(QIODevice::ReadOnly));
  EXPECT_TRUE(image.readAll().startsWith("\x89PNG\r\n"));

  const QString csv = folder.filePath(QStringLiteral("trend.csv"));
  Export("SpeedButton3", "SaveDialog1", csv);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(csv); }));
  const QStringList lines = ReadAll(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 501);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("time [s],Position [imp]")));

  // Clearing (asked, then confirmed) empties the window's copy too.
  tool.loop.Post(forms::UiEvent::Click("Form3.SpeedButton2"));
  EXPECT_FALSE(Plot()->History().Empty());
  tool.loop.Post(forms::UiEvent::Click("Form3.SpeedButton6"));
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Empty(); }));
  EXPECT_EQ(plot.graph(0)->data()->size(), 0);

  window->close();
  ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }));
  EXPECT_EQ(OnToolThread(tool.loop, [this] { return tool.trendWindow.WindowOpen(); }), false);
}

// Following, every unit's axis spans its curves in the shown range, with room to spare: the
// position climbs past where the axis stood, the speed falls below zero.
TEST_F(TrendWindowTest, FollowingTheAxesKeepEveryCurveInside) {
  tool.loop.Post(forms::UiEvent::Click("Button301"));
  AddSamples(0, 200);
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 200; }));
  tool.loop.Post([this] {
    for (int i = 200; i < 240; ++i) {
      std::array<double, operation::kTrendSeriesCount> values{};
      values[static_cast<size_t>(operation::TrendSeries::Position)] = 50000.0 * i;
      values[static_cast<size_t>(operation::TrendSeries::Speed)] = -3000.0;
      tool.trendHistory.Add(0.025 * i, values);
    }
  });
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 240; }));
  QCustomPlot& plot = Plot()->Plot();
  ASSERT_EQ(plot.graphCount(), 3);
  for (int g = 0; g < plot.graphCount(); ++g) {
    QCPGraph* graph = plot.graph(g);
    bool found = false;
    const QCPRange data = graph->getValueRange(found, QCP::sdBoth, plot.xAxis->range());
    ASSERT_TRUE(found);
    const QCPRange axis = graph->valueAxis()->range();
    SCOPED_TRACE(graph->name().toStdString());
    EXPECT_LT(axis.lower, data.lower);
    EXPECT_GT(axis.upper, data.upper);
  }
}

// The legend names the shown series as their boxes do, in the caption language, with units.
TEST_F(TrendWindowTest, TheLegendNamesTheSeriesInTheCaptionLanguage) {
  tool.loop.Post(forms::UiEvent::Click("Button301"));
  QCustomPlot& plot = Plot()->Plot();
  auto names = [&plot] {
    QStringList list;
    for (int g = 0; g < plot.graphCount(); ++g)
      list.append(plot.graph(g)->name());
    return list;
  };
  const QStringList italian = {QStringLiteral("Posizione [imp]"),
                               QStringLiteral("Errore di posizione [imp]"),
                               QStringLiteral("Velocità [rpm]")};
  ASSERT_TRUE(WaitFor([&] { return names() == italian; })) << names().join(", ").toStdString();
  tool.loop.Post(forms::UiEvent::Click("Image23"));  // the English flag
  const QStringList english = {QStringLiteral("Position [imp]"),
                               QStringLiteral("Position error [imp]"),
                               QStringLiteral("Speed [rpm]")};
  ASSERT_TRUE(WaitFor([&] { return names() == english; })) << names().join(", ").toStdString();
  tool.loop.Post(forms::UiEvent::Click("Form3.CheckBox11"));
  ASSERT_TRUE(WaitFor([&] {
    return names() == english + QStringList{QStringLiteral("Motor temperature [°C]")};
  })) << names().join(", ").toStdString();
}

// A PNG that cannot be written says so where the exports report, like the CSV; one that can says
// where it went, and the same name chosen again is written again.
TEST_F(TrendWindowTest, APngExportSaysWhetherItWasWritten) {
  tool.loop.Post(forms::UiEvent::Click("Button301"));
  AddSamples(0, 40);
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Size() == 40; }));
  auto note = [this] {
    return OnToolThread(tool.loop, [this] { return tool.application.Get("Form3.Label2").Text(); });
  };
  const QString nowhere = folder.filePath(QStringLiteral("no-such-folder/view.png"));
  Export("SpeedButton5", "SaveDialog2", nowhere);
  ASSERT_TRUE(WaitFor([&] { return !note().empty(); }));
  EXPECT_EQ(note(), "Errore scrittura file " + nowhere.toStdString());
  EXPECT_FALSE(QFile::exists(nowhere));

  const QString png = folder.filePath(QStringLiteral("view.png"));
  for (int round = 0; round < 2; ++round) {
    Export("SpeedButton5", "SaveDialog2", png);
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(png); }));
    ASSERT_TRUE(WaitFor([&] { return note() == "Esportato: " + png.toStdString(); }));
    QFile::remove(png);
  }
}

// A mark of the event log carries its words down its line, and a click on it shows the event.
TEST_F(TrendWindowTest, AMarkIsLabelledAndAClickOnItShowsItsEvent) {
  QWidget* window = frontend->Window("Form3");
  ASSERT_NE(window, nullptr);
  tool.loop.Post(forms::UiEvent::Click("Button301"));
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
  AddSamples(0, 200);
  tool.loop.Post([this] {
    tool.trendHistory.Mark(2.5, trend::TrendEvent::Other,
                           "Parametro: Velocità di jog [rpm] 300 → 700");
  });
  ASSERT_TRUE(WaitFor([&] { return Plot()->History().Marks().size() == 2; }));
  QCustomPlot& plot = Plot()->Plot();
  plot.replot();
  bool labelled = false;
  for (int i = 0; i < plot.itemCount(); ++i) {
    if (auto* text = qobject_cast<QCPItemText*>(plot.item(i)))
      labelled = labelled || text->text().startsWith(QStringLiteral("Parametro: Velocità"));
  }
  EXPECT_TRUE(labelled);
  const int x = static_cast<int>(plot.xAxis->coordToPixel(2.5));
  ASSERT_TRUE(Plot()->ShowMarkAt(x + 2, QPoint()));
  EXPECT_EQ(Plot()->ShownMark(),
            QStringLiteral("t = 2.500 s  Parametro: Velocità di jog [rpm] 300 → 700"));
  // Away from every mark a click is the cursor's.
  EXPECT_FALSE(Plot()->ShowMarkAt(static_cast<int>(plot.xAxis->coordToPixel(1.0)), QPoint()));
}

}  // namespace
}  // namespace kv8::gui::testing
