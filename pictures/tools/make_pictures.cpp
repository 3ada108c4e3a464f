// Draws the control's 256 pictures (ship types, portraits, items,
// figureheads) and the resource list that embeds them in the library.
// Deterministic: the same program always writes the same files. Numbers are
// drawn with a small built-in pixel font, so no system font is involved.
//
// Usage: make_pictures <output folder>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <cstdio>

#include "picture_sets.h"

using namespace prj_vtx_img;

namespace {

// 3 x 5 digit glyphs, one row per entry, bit 2 the left column.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kGlyphW = 3;
constexpr int kGlyphH = 5;

// Outer size of a tag: three cells per digit, one cell between digits and one cell of padding on
// each side, a cell being `scale` pixels. Number 17 at scale 2 gives 12 + 2 + 4 = 18 by 14.
// Callers use it to place a tag against an edge, so it has to agree with what drawNumberTag
// paints.
QSize numberTagSize(int number, int scale) {
    const int digits = QString::number(number).size();
    const int pad = scale;
    return {digits * kGlyphW * scale + (digits - 1) * scale + 2 * pad, kGlyphH * scale + 2 * pad};
}

// A white tag with a dark frame and the number in black, top-left at `at`.
void drawNumberTag(QPainter& p, QPoint at, int number, int scale) {
    // The number must not be negative: a minus sign has no digit value and would index outside
    // kDigits.
    const QSize size = numberTagSize(number, scale);
    // Smoothing is switched off so the digit cells keep hard edges; save and restore give the
    // caller its own painter settings back.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(at, size), QColor(40, 40, 40));
    // The frame is one pixel wide whatever the scale, so at scale 2 one white pixel is left
    // between frame and digits.
    p.fillRect(QRect(at + QPoint(1, 1), size - QSize(2, 2)), Qt::white);
    const QString text = QString::number(number);
    int x = at.x() + scale;
    const int y = at.y() + scale;
    for (QChar ch : text) {
        const auto& glyph = kDigits[ch.digitValue()];
        // Mask 4 >> col tests the columns from left to right. The second row of digit 1 holds 6,
        // binary 110, and so paints the left and middle cells.
        for (int row = 0; row < kGlyphH; ++row)
            for (int col = 0; col < kGlyphW; ++col)
                if (glyph[row] & (4 >> col))
                    p.fillRect(x + col * scale, y + row * scale, scale, scale, Qt::black);
        // Three cells of digit plus one of gap, the same spacing numberTagSize counts.
        x += (kGlyphW + 1) * scale;
    }
    p.restore();
}

// Spreads numbers around the colour circle; the modulo keeps the hue in the 0 to 359 that fromHsv
// accepts. Number 13 with step 29 gives 377, which wraps to 17. Saturation and value are passed on
// unchecked and must lie within 0 to 255.
QColor hueColor(int number, int step, int saturation, int value) {
    return QColor::fromHsv((number * step) % 360, saturation, value);
}

// Paints from back to front: sky, sea, hull, then each mast with its sails, and the tag on top.
// For the 136 by 104 ship size the sea starts at row 70.
void drawShip(QPainter& p, int n, QSize size) {
    const int w = size.width();
    const int h = size.height();
    const int seaTop = h * 68 / 100;
    p.fillRect(0, 0, w, seaTop, hueColor(n, 13, 60, 235).lighter(105));
    // The brightness grows with the number and is 222 for ship 24. It would pass the limit of 255
    // from number 36 on, so a larger set needs another formula.
    p.fillRect(0, seaTop, w, h - seaTop, QColor::fromHsv(200 + (n * 7) % 30, 200, 150 + n * 3));
    // Waves.
    p.setPen(QPen(QColor(230, 240, 255), 1));
    // x / 14 counts the waves, and every second one sits 8 pixels lower. QPainter measures arcs in
    // sixteenths of a degree, hence 180 * 16 for the upper half.
    for (int x = 4; x < w; x += 14) p.drawArc(x, seaTop + 10 + (x / 14 % 2) * 8, 10, 5, 0, 180 * 16);

    // Hull: longer and deeper for the bigger types.
    const qreal hullLen = 70 + (n % 5) * 9;
    // Centres the hull. The longest one, 106, starts at 15; with its overhangs it spans columns 7
    // to 131 and still fits the width of 136.
    const qreal hullLeft = (w - hullLen) / 2.0;
    const qreal hullTop = seaTop - 14;
    QPolygonF hull;
    hull << QPointF(hullLeft - 8, hullTop) << QPointF(hullLeft + hullLen + 10, hullTop - 4)
         << QPointF(hullLeft + hullLen - 4, seaTop + 6) << QPointF(hullLeft + 8, seaTop + 6);
    p.setPen(QPen(QColor(50, 30, 15), 1));
    p.setBrush(QColor::fromHsv(20 + (n * 5) % 25, 180, 90 + (n * 4) % 60));
    p.drawPolygon(hull);
    p.setPen(QPen(QColor(230, 200, 80), 1));
    p.drawLine(QPointF(hullLeft - 2, hullTop + 4), QPointF(hullLeft + hullLen + 4, hullTop));

    // Masts and sails: one to three masts, sails in the type's colour.
    const int masts = 1 + n % 3;
    const QColor sail = n % 2 ? QColor(250, 248, 235) : hueColor(n, 47, 70, 250);
    for (int m = 0; m < masts; ++m) {
        // Divides the hull into masts + 1 equal parts, so two masts stand at one third and two
        // thirds of its length.
        const qreal x = hullLeft + hullLen * (m + 1) / (masts + 1);
        const qreal top = 12 + (m % 2) * 6;
        p.setPen(QPen(QColor(60, 40, 20), 2));
        p.drawLine(QPointF(x, hullTop), QPointF(x, top));
        p.setPen(QPen(QColor(120, 110, 90), 1));
        p.setBrush(sail);
        // Half the sail's width, 12 to 18 pixels.
        const qreal sw = 12 + (n % 4) * 2;
        QPainterPath upper;
        upper.moveTo(x - sw, top + 4);
        upper.lineTo(x + sw, top + 4);
        upper.quadTo(x + sw + 3, top + 16, x + sw, top + 26);
        upper.lineTo(x - sw, top + 26);
        upper.quadTo(x - sw + 3, top + 16, x - sw, top + 4);
        p.drawPath(upper);
        // The lower sail ends 6 pixels above the hull's top line. With that line at 56 its height
        // is 8 under a mast top of 12 and 2 under one of 18; a lower mast top would turn the
        // height negative.
        p.drawRect(QRectF(x - sw + 3, top + 30, 2 * sw - 6, hullTop - top - 36));
        // Pennant.
        p.setPen(Qt::NoPen);
        // Adding the mast's index gives the pennants of one ship different hues.
        p.setBrush(hueColor(n + m, 71, 230, 220));
        p.drawPolygon(QPolygonF() << QPointF(x, top) << QPointF(x + 10, top + 3) << QPointF(x, top + 6));
    }
    drawNumberTag(p, QPoint(3, 3), n, 2);
}

// Horizontal positions hang on the centre cx, so the 71-pixel portraits stay symmetrical. Vertical
// ones are partly counted from the bottom and partly fixed, which fits the set's height of 88;
// another height would pull head and neck apart.
void drawPortrait(QPainter& p, int n, QSize size) {
    const int w = size.width();
    const int h = size.height();
    p.fillRect(0, 0, w, h, hueColor(n, 29, 50, 200));
    const qreal cx = w / 2.0;
    // Shoulders and collar.
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(hueColor(n, 53, 170, 160));
    p.drawEllipse(QRectF(cx - 32, h - 26, 64, 44));
    p.setBrush(QColor(240, 240, 230));
    p.drawPolygon(QPolygonF() << QPointF(cx - 8, h - 26) << QPointF(cx + 8, h - 26) << QPointF(cx, h - 14));
    // Neck and head.
    static const QColor kSkin[] = {QColor(250, 215, 180), QColor(225, 180, 140),
                                   QColor(190, 140, 100), QColor(150, 100, 70)};
    const QColor skin = kSkin[n % 4];
    p.setBrush(skin);
    // The neck reaches from 52 to 64 and is drawn before the head, whose ellipse ends at 60 and
    // hides the upper edge.
    p.drawRect(QRectF(cx - 6, h - 36, 12, 12));
    const QRectF head(cx - 17, 20, 34, 40);
    p.drawEllipse(head);
    // Hair: colour and style by number.
    static const QColor kHair[] = {QColor(30, 20, 10), QColor(110, 60, 20), QColor(200, 160, 80),
                                   QColor(150, 150, 150), QColor(170, 50, 20), QColor(60, 40, 30)};
    p.setBrush(kHair[n % 6]);
    // Upper half of an ellipse slightly larger than the head. The two lines after it add a lock on
    // the left or on the right; numbers divisible by three get neither.
    p.drawChord(head.adjusted(-2, -3, 2, 10), 0, 180 * 16);
    if (n % 3 == 1) p.drawRect(QRectF(head.left() - 2, head.top() + 14, 6, 18));
    if (n % 3 == 2) p.drawRect(QRectF(head.right() - 4, head.top() + 14, 6, 18));
    // Hat on every fifth.
    if (n % 5 == 0) {
        p.setBrush(hueColor(n, 97, 200, 90));
        p.drawRect(QRectF(cx - 22, 16, 44, 5));
        p.drawRect(QRectF(cx - 13, 4, 26, 13));
    }
    // Eyes, nose, mouth; a beard on every fourth.
    p.setPen(Qt::NoPen);
    // The features come after the hair because the hair reaches down to 43.5 and would cover the
    // eyes at 38 to 42.
    p.setBrush(QColor(20, 20, 40));
    p.drawEllipse(QRectF(cx - 9, 38, 4, 4));
    p.drawEllipse(QRectF(cx + 5, 38, 4, 4));
    p.setPen(QPen(skin.darker(140), 1));
    p.drawLine(QPointF(cx, 42), QPointF(cx - 1, 48));
    p.setPen(QPen(QColor(150, 40, 40), 2));
    // From 200 degrees over 140 degrees counter-clockwise is the lower part of the ellipse, which
    // makes a smile.
    p.drawArc(QRectF(cx - 6, 46, 12, 6), 200 * 16, 140 * 16);
    if (n % 4 == 3) {
        p.setPen(Qt::NoPen);
        // Bearded numbers are all odd, so n % 6 would pick from three of the six colours; n / 4
        // steps through them all. Number 7 gets entry 1, number 11 entry 2.
        p.setBrush(kHair[(n / 4) % 6]);
        p.drawChord(QRectF(cx - 15, 36, 30, 26), 180 * 16, 180 * 16);
    }
    drawNumberTag(p, QPoint(2, h - numberTagSize(n, 2).height() - 2), n, 2);
}

// The shapes use fixed coordinates for a 56 by 56 picture; just the background and the tag follow
// `size`. The kind repeats every five numbers while the hue moves on, so 0 and 5 are both swords,
// with hues 0 and 185.
void drawItem(QPainter& p, int n, QSize size) {
    const int w = size.width();
    const int h = size.height();
    p.fillRect(0, 0, w, h, QColor::fromHsv((n * 19) % 360, 25, 240));
    const QColor main = hueColor(n, 37, 190, 200);
    p.setPen(QPen(main.darker(200), 1));
    p.setBrush(main);
    switch (n % 5) {
    case 0:  // sword
        p.drawPolygon(QPolygonF() << QPointF(26, 6) << QPointF(30, 6) << QPointF(30, 32) << QPointF(28, 36)
                                  << QPointF(26, 32));
        p.setBrush(QColor(120, 80, 30));
        p.drawRect(18, 32, 20, 4);
        p.drawRect(26, 36, 4, 8);
        break;
    case 1:  // bottle
        p.drawRoundedRect(QRectF(18, 18, 20, 26), 5, 5);
        p.drawRect(24, 8, 8, 10);
        p.setBrush(QColor(150, 100, 50));
        p.drawRect(24, 5, 8, 4);
        break;
    case 2:  // gem
        p.drawPolygon(QPolygonF() << QPointF(16, 18) << QPointF(22, 10) << QPointF(34, 10) << QPointF(40, 18)
                                  << QPointF(28, 42));
        p.drawLine(16, 18, 40, 18);
        break;
    case 3:  // chest
        p.drawRect(12, 20, 32, 20);
        p.drawChord(QRectF(12, 12, 32, 16), 0, 180 * 16);
        p.setBrush(QColor(230, 200, 60));
        p.drawRect(25, 22, 6, 6);
        break;
    default:  // scroll
        p.drawRect(16, 12, 24, 28);
        p.drawEllipse(QRectF(12, 8, 32, 8));
        p.drawEllipse(QRectF(12, 36, 32, 8));
        p.setPen(QPen(main.darker(250), 1));
        for (int y = 20; y < 36; y += 4) p.drawLine(20, y, 36, y);
        break;
    }
    // Measured first so that the tag sits one pixel off the lower right corner: number 42 needs 18
    // by 14 and goes to (37, 41).
    const QSize tag = numberTagSize(n, 2);
    drawNumberTag(p, QPoint(w - tag.width() - 1, h - tag.height() - 1), n, 2);
}

// Fixed coordinates for 56 by 56, as in drawItem. Even numbers get wings and odd ones arms.
void drawFigurehead(QPainter& p, int n, QSize size) {
    const int w = size.width();
    const int h = size.height();
    p.fillRect(0, 0, w, h, QColor(40 + n * 8, 30 + n * 5, 70));
    // Shield emblem with a gold rim.
    QPainterPath shield;
    shield.moveTo(8, 6);
    shield.lineTo(48, 6);
    shield.lineTo(48, 26);
    shield.quadTo(48, 44, 28, 52);
    shield.quadTo(8, 44, 8, 26);
    shield.closeSubpath();
    p.setPen(QPen(QColor(230, 190, 60), 3));
    p.setBrush(hueColor(n, 33, 200, 170));
    p.drawPath(shield);
    // The carved figure: head, wings or arms by number.
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(QColor(240, 225, 190));
    p.drawEllipse(QRectF(23, 12, 10, 10));
    p.drawPolygon(QPolygonF() << QPointF(22, 24) << QPointF(34, 24) << QPointF(31, 40) << QPointF(25, 40));
    if (n % 2 == 0) {
        // The wing tips sink as the number grows, from row 16 for number 0 to row 26, level with
        // the shoulder, for number 10.
        p.drawPolygon(QPolygonF() << QPointF(22, 26) << QPointF(10, 16 + n) << QPointF(20, 34));
        p.drawPolygon(QPolygonF() << QPointF(34, 26) << QPointF(46, 16 + n) << QPointF(36, 34));
    } else {
        // The hands move the same way: raised to 21 for number 1, lowered to 29 for number 9, with
        // the shoulders at 27.
        p.drawLine(QPointF(22, 27), QPointF(14, 20 + n));
        p.drawLine(QPointF(34, 27), QPointF(42, 20 + n));
    }
    const QSize tag = numberTagSize(n, 2);
    drawNumberTag(p, QPoint((w - tag.width()) / 2, h - tag.height()), n, 2);
}

using Painter = void (*)(QPainter&, int, QSize);
// Indexed by set number, so the order has to follow kPictureSets.
constexpr Painter kPainters[kSetCount] = {drawShip, drawPortrait, drawItem, drawFigurehead};

}  // namespace

// Writes the pictures set by set and collects their names for the resource list. Returns 2 for a
// wrong call, 1 when something cannot be written and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QString qrc;
    QTextStream list(&qrc);
    // The prefix and the relative names together form the path pictureResource builds, for example
    // ":/pictarium/img_char/007.png".
    list << "<RCC>\n  <qresource prefix=\"/" << kResourceRoot << "\">\n";
    for (int set = 0; set < kSetCount; ++set) {
        if (!out.mkpath(QLatin1String(kPictureSets[set].folder))) {
            std::fprintf(stderr, "make_pictures: cannot create %s\n", kPictureSets[set].folder);
            return 1;
        }
        for (int n = 0; n < kPictureSets[set].count; ++n) {
            const QSize size = pictureSize(set, n);
            // Painted in 32 bits, a format QPainter handles directly, and reduced to 24 bits when
            // saved.
            QImage canvas(size, QImage::Format_RGB32);
            canvas.fill(Qt::white);
            {
                // The inner block ends the painter before the canvas is converted and saved.
                QPainter p(&canvas);
                p.setRenderHint(QPainter::Antialiasing, true);
                kPainters[set](p, n, size);
            }
            const QString file = pictureFile(set, n);
            if (!canvas.convertToFormat(QImage::Format_RGB888).save(out.filePath(file), "PNG")) {
                std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(file));
                return 1;
            }
            list << "    <file>" << file << "</file>\n";
        }
    }
    list << "  </qresource>\n</RCC>\n";
    list.flush();
    // Written last, after all pictures were saved. If an earlier step fails, a list from a
    // previous run stays as it was.
    QFile qrcFile(out.filePath(QStringLiteral("pictarium.qrc")));
    // A short write counts as a failure too, since the byte count must equal the full UTF-8
    // length.
    if (!qrcFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        qrcFile.write(qrc.toUtf8()) != qrc.toUtf8().size()) {
        std::fprintf(stderr, "make_pictures: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
