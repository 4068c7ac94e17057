#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagnostics/EncoderTestText.h"
#include "gui/FrontendFixture.h"

namespace kv8::gui::testing {
namespace {

// Where the groups of ink on a label begin, in the coordinates of `frame`, from the label's own
// rendering: a group ends where at least `gapPx` columns without ink follow.
std::vector<int> InkGroupStarts(QLabel* label, QWidget* frame, int gapPx) {
  const QImage image = label->grab().toImage();
  const int offset = label->mapTo(frame, QPoint(0, 0)).x();
  std::vector<int> starts;
  int blank = gapPx;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
      ink = qGray(image.pixel(x, y)) < 128;
    if (ink && blank >= gapPx) starts.push_back(x + offset);
    blank = ink ? 0 : blank + 1;
  }
  return starts;
}

class SensorColumnsTest : public FrontendFixture {};

TEST_F(SensorColumnsTest, EachDigitAndEachMarkStandUnderItsSensorName) {
  BuildAndRun();
  OnToolThread(loop, [this] {
    model.Get("Label222").SetCaption(diagnostics::SensorHeadingText(24));
    model.Get("Label256").SetCaption(diagnostics::SensorHeadingText(12));
    model.Get("Label255").SetCaption(diagnostics::BitRowText(0xFFFFFF, 23));
    model.Get("Label257").SetCaption(diagnostics::BitRowText(0x800001, 11));
    return 0;
  });
  QMainWindow& window = frontend->MainWindow();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(WaitFor([this] { return Find<QLabel>("Label257")->text().startsWith('0'); }));
  auto* frame = Find<QWidget>("GroupBox10");

  struct Rows {
    const char* headings;
    const char* bits;
    int firstMark;  // the component number of the mark under the first name
  };
  // The marks "Q24" ... "Q13" are Label254 down to Label243, "Q12" ... "Q1" Label242 down to 231.
  for (const Rows rows : {Rows{"Label222", "Label255", 254}, Rows{"Label256", "Label257", 242}}) {
    const std::vector<int> names = InkGroupStarts(Find<QLabel>(rows.headings), frame, 5);
    const std::vector<int> digits = InkGroupStarts(Find<QLabel>(rows.bits), frame, 5);
    ASSERT_EQ(names.size(), 12u) << rows.headings;
    ASSERT_EQ(digits.size(), 12u) << rows.bits;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_LE(std::abs(digits[i] - names[i]), 3) << rows.bits << " digit " << i;
      auto* mark = Find<QLabel>("Label" + std::to_string(rows.firstMark - static_cast<int>(i)));
      const int markLeft = mark->mapTo(frame, QPoint(0, 0)).x();
      EXPECT_LE(std::abs(markLeft - names[i]), 3) << mark->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace kv8::gui::testing
