/*
 * Draws the named pictures in code, with no image files. kPictures pairs each picture name with a
 * size and a paint function. DrawPicture and PictureSize both look the name up through Find. Flags
 * fill their whole pixmap. Glyphs draw a symbol inside kSymbolArea and, for most of them, a
 * coloured band underneath. Every painter draws on a transparent, antialiased pixmap of the size
 * in its row.
 */
#include "gui/look/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "operation/PictureNames.h"

namespace kv8::gui {
namespace {

constexpr QSize kFlagSize(30, 22);
constexpr QSize kGlyphSize(32, 32);

// Glyphs carry the symbol above a coloured band that tells the button's state at a glance.
const QRectF kSymbolArea(3, 2, 26, 21);
// The band starts at y 25, below the symbol area, which ends at y 23. It reaches y 30 inside the
// 32 px glyph.
const QRectF kBand(3, 25, 26, 5);

const QColor kInk(0x20, 0x20, 0x20);
const QColor kBandGreen(0x1E, 0xA0, 0x3C);
const QColor kBandRed(0xD0, 0x20, 0x20);
const QColor kBandYellow(0xF0, 0xD0, 0x00);

void FlagBorder(QPainter& painter, QSize size) {
  painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the 1 px pen on pixel centres, so the border stays crisp at the
  // pixmap's edges.
  painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

void PaintFlagItaly(QPainter& painter, QSize size) {
  const qreal third = size.width() / 3.0;
  painter.setPen(Qt::NoPen);
  painter.fillRect(QRectF(0, 0, third, size.height()), QColor(0x00, 0x92, 0x46));
  painter.fillRect(QRectF(third, 0, third, size.height()), Qt::white);
  // The last stripe takes whatever width is left over. This avoids a gap when the width is not a
  // multiple of three; at width 30 each stripe is 10.
  painter.fillRect(QRectF(2 * third, 0, size.width() - 2 * third, size.height()),
                   QColor(0xCE, 0x2B, 0x37));
  FlagBorder(painter, size);
}

// The Union Flag in its 60 x 30 construction, stretched to the picture: the red saltire is
// counterchanged, so it is drawn clipped to the four triangles where it lies.
void PaintFlagUnitedKingdom(QPainter& painter, QSize size) {
  const QColor blue(0x01, 0x21, 0x69);
  const QColor red(0xC8, 0x10, 0x2E);
  painter.save();
  // The whole flag is drawn in 60 x 30 units. At 30 x 22 this scales x by 0.5 and y by about 0.73.
  painter.scale(size.width() / 60.0, size.height() / 30.0);
  painter.fillRect(QRectF(0, 0, 60, 30), blue);

  QPainterPath saltire;
  saltire.moveTo(0, 0);
  saltire.lineTo(60, 30);
  saltire.moveTo(60, 0);
  saltire.lineTo(0, 30);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
  painter.drawPath(saltire);

  QPainterPath counterchange;
  counterchange.addPolygon(QPolygonF({{30, 15}, {60, 15}, {60, 30}}));
  counterchange.addPolygon(QPolygonF({{30, 15}, {30, 30}, {0, 30}}));
  counterchange.addPolygon(QPolygonF({{30, 15}, {0, 15}, {0, 0}}));
  counterchange.addPolygon(QPolygonF({{30, 15}, {30, 0}, {60, 0}}));
  painter.save();
  // Each triangle has one edge on a diagonal. So only the half of the 4-unit red stroke on that
  // triangle's side shows, which puts the red off-centre in each arm.
  painter.setClipPath(counterchange);
  painter.setPen(QPen(red, 4, Qt::SolidLine, Qt::FlatCap));
  painter.drawPath(saltire);
  painter.restore();

  QPainterPath cross;
  cross.moveTo(30, 0);
  cross.lineTo(30, 30);
  cross.moveTo(0, 15);
  cross.lineTo(60, 15);
  // The cross is drawn after the saltire so that it covers the centre. The 10-unit white stroke
  // under the 6-unit red one leaves a 2-unit white edge on each side.
  painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::FlatCap));
  painter.drawPath(cross);
  painter.setPen(QPen(red, 6, Qt::SolidLine, Qt::FlatCap));
  painter.drawPath(cross);
  painter.restore();
  FlagBorder(painter, size);
}

void Band(QPainter& painter, const QColor& color) {
  painter.setPen(QPen(color.darker(140), 1));
  painter.setBrush(color);
  painter.drawRoundedRect(kBand, 1.5, 1.5);
}

void Arrow(QPainter& painter, bool right) {
  const QPointF center = kSymbolArea.center();
  // Flipping only x mirrors the arrow about the centre. The arrow spans x from -10 to 11, so the
  // tip lands at x 27 pointing right, or at x 5 pointing left.
  const qreal direction = right ? 1 : -1;
  QPolygonF arrow;
  for (QPointF point : {QPointF(-10, -3), QPointF(1, -3), QPointF(1, -9), QPointF(11, 0),
                        QPointF(1, 9), QPointF(1, 3), QPointF(-10, 3)}) {
    arrow << center + QPointF(point.x() * direction, point.y());
  }
  painter.setPen(QPen(QColor(0x10, 0x30, 0x70), 1.2));
  painter.setBrush(QColor(0x2F, 0x6F, 0xC8));
  painter.drawPolygon(arrow);
}

void PaintJogPlus(QPainter& painter, QSize) {
  Arrow(painter, true);
}

void PaintJogMinus(QPainter& painter, QSize) {
  Arrow(painter, false);
}

void PaintStart(QPainter& painter, QSize) {
  const QPointF center = kSymbolArea.center();
  painter.setPen(QPen(QColor(0x10, 0x60, 0x20), 1.2));
  painter.setBrush(QColor(0x2E, 0xB8, 0x48));
  painter.drawPolygon(
      QPolygonF({center + QPointF(-7, -10), center + QPointF(10, 0), center + QPointF(-7, 10)}));
}

void StopSymbol(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawRect(QRectF(kSymbolArea.center() - QPointF(8, 8), QSizeF(16, 16)));
}

void PaintStopReleased(QPainter& painter, QSize) {
  StopSymbol(painter);
  Band(painter, kBandGreen);
}

void PaintStopHeld(QPainter& painter, QSize) {
  StopSymbol(painter);
  Band(painter, kBandRed);
}

void EmergencySymbol(QPainter& painter) {
  const QPointF center = kSymbolArea.center();
  painter.setPen(QPen(QColor(0x70, 0x00, 0x00), 1.2));
  // The gradient's centre sits up and to the left of the disc, so the lighter red falls there.
  QRadialGradient shine(center - QPointF(3, 3), 12);
  shine.setColorAt(0, QColor(0xFF, 0x70, 0x70));
  shine.setColorAt(1, QColor(0xD0, 0x00, 0x00));
  painter.setBrush(shine);
  painter.drawEllipse(center, 10, 10);
}

void PaintEmergencyOn(QPainter& painter, QSize) {
  EmergencySymbol(painter);
  Band(painter, kBandGreen);
}

void PaintEmergencyOff(QPainter& painter, QSize) {
  EmergencySymbol(painter);
  Band(painter, kBandRed);
}

void Loudspeaker(QPainter& painter) {
  const QPointF origin = kSymbolArea.topLeft();
  QPolygonF body;
  for (QPointF point : {QPointF(3, 7), QPointF(8, 7), QPointF(15, 1), QPointF(15, 20),
                        QPointF(8, 14), QPointF(3, 14)}) {
    body << origin + point;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawPolygon(body);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
  for (qreal radius : {4.5, 8.5}) {
    // Both arcs are centred on the speaker's front edge, at x 15, y 10.5 from the symbol area's
    // corner. The angles are in sixteenths of a degree, so each arc runs from -45 to +45 degrees
    // on the right side.
    const QRectF arc(origin + QPointF(15 - radius, 10.5 - radius), QSizeF(2 * radius, 2 * radius));
    painter.drawArc(arc, -45 * 16, 90 * 16);
  }
}

void PaintAlarmResetAlarm(QPainter& painter, QSize) {
  Loudspeaker(painter);
  Band(painter, kBandYellow);
}

void PaintAlarmResetIdle(QPainter& painter, QSize) {
  // This is the only glyph drawn with no band.
  Loudspeaker(painter);
}

struct PictureRow {
  std::string_view name;
  QSize size;
  void (*paint)(QPainter&, QSize);
};

// Find returns the first row whose name matches, so any later row with the same name would never
// be drawn.
const PictureRow kPictures[] = {
    {pictures::kPictureFlagItaly, kFlagSize, PaintFlagItaly},
    {pictures::kPictureFlagUnitedKingdom, kFlagSize, PaintFlagUnitedKingdom},
    {pictures::kPictureJogPlus, kGlyphSize, PaintJogPlus},
    {pictures::kPictureJogMinus, kGlyphSize, PaintJogMinus},
    {pictures::kPictureStart, kGlyphSize, PaintStart},
    {pictures::kPictureStopReleased, kGlyphSize, PaintStopReleased},
    {pictures::kPictureStopHeld, kGlyphSize, PaintStopHeld},
    {pictures::kPictureEmergencyOn, kGlyphSize, PaintEmergencyOn},
    {pictures::kPictureEmergencyOff, kGlyphSize, PaintEmergencyOff},
    {pictures::kPictureAlarmResetAlarm, kGlyphSize, PaintAlarmResetAlarm},
    {pictures::kPictureAlarmResetIdle, kGlyphSize, PaintAlarmResetIdle},
};

const PictureRow* Find(std::string_view name) {
  for (const PictureRow& row : kPictures) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

QPixmap DrawPicture(std::string_view name) {
  const PictureRow* row = Find(name);
  // An unknown name gives a null pixmap without creating a painter.
  if (row == nullptr) return {};
  QPixmap pixmap(row->size);
  // The pixmap is filled with transparent first, so the pixels no shape covers are clear.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  row->paint(painter, row->size);
  return pixmap;
}

QSize PictureSize(std::string_view name) {
  const PictureRow* row = Find(name);
  // For an unknown name this returns a default QSize, which is invalid, so callers can test it
  // with isValid.
  return row == nullptr ? QSize() : row->size;
}

}  // namespace kv8::gui
