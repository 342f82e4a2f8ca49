/*
 * Paints a rain of falling characters onto a QImage: layout clears the canvas, sizes a character
 * grid from the bitmap and seeds twice as many drops as columns, and each step call draws every
 * drop and moves it down. The drop table and step counter are function-local statics, so every
 * instance shares them and a layout resets them for all. Random values come from the injected
 * function, which must accept (low, high) bounds, and layout must run before step sets the grid in
 * use.
 */
#include "app/aboutanimation.h"

#include <QPainter>

AboutAnimation::AboutAnimation(std::function<int(int, int)> random) : m_random(std::move(random)) {}

std::vector<AboutAnimation::Drop> &AboutAnimation::drops()
{
    static std::vector<Drop> table;
    return table;
}

qint64 &AboutAnimation::stepCounter()
{
    static qint64 counter = 0;
    return counter;
}

QColor AboutAnimation::headColor(int brightness)
{
    // Brightness 0–100 is scaled to 0–255 and tinted green; 100 gives (150, 255, 100).
    const int v = brightness * 255 / 100;
    return QColor(v * 150 / 255, v, v * 100 / 255);
}

QColor AboutAnimation::trailColor(int brightness)
{
    // The trail is a third as bright; 100 gives w = 85, so (50, 85, 33).
    const int w = brightness * 255 / 100 / 3;
    return QColor(w * 150 / 255, w, w * 100 / 255);
}

void AboutAnimation::addDrop()
{
    std::vector<Drop> &table = drops();
    if (int(table.size()) >= maxDrops || m_matrixWidth <= 0)
        return;
    Drop d;
    // Columns are given out in turn by table index, so the 2 × width drops from layout put two in
    // each column.
    d.column = int(table.size()) % m_matrixWidth;
    d.row = m_random(0, qMax(0, m_matrixHeight - 1));
    d.speed = m_random(1, 3);
    d.brightness = m_random(0, 99);
    table.push_back(d);
}

void AboutAnimation::layout(QImage &canvas, int bitmapWidth, int bitmapHeight)
{
    canvas.fill(Qt::black);
    m_matrixWidth = bitmapWidth / charWidth;
    m_matrixHeight = bitmapHeight / charHeight;
    drops().clear();
    for (int i = 0; i < 2 * m_matrixWidth; ++i)
        addDrop();
}

void AboutAnimation::draw(QImage &canvas, QChar symbol, const Drop &d) const
{
    QPainter p(&canvas);
    // Blanks the cell 40 rows above the head, wrapping by height + 1; with height 30 and row 5,
    // -35 becomes -4 and then 27.
    int erase = d.row - 40;
    while (erase < 0)
        erase += m_matrixHeight + 1;
    p.fillRect(QRect(d.column * charWidth, erase * charHeight, charWidth, charHeight), Qt::black);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::black);
    if (d.row > 0) {
        p.setPen(trailColor(d.brightness));
        p.drawText(QRect(d.column * charWidth, (d.row - 1) * charHeight, charWidth, charHeight),
                   Qt::AlignLeft | Qt::AlignTop, QString(symbol));
    }
    p.setPen(headColor(d.brightness));
    p.drawText(QRect(d.column * charWidth, d.row * charHeight, charWidth, charHeight), Qt::AlignLeft | Qt::AlignTop,
               QString(symbol));
}

void AboutAnimation::step(QImage &canvas)
{
    qint64 &counter = stepCounter();
    for (Drop &d : drops()) {
        const QChar symbol = symbols.isEmpty() ? QChar(u' ') : symbols.at(m_random(0, int(symbols.size()) - 1));
        draw(canvas, symbol, d);
        // Speed 1–3 means a drop moves on every first, second or third step of the shared counter.
        if (counter % d.speed == 0) {
            ++d.row;
            // Past height + 1 the drop restarts at the top with a new speed and brightness.
            if (d.row > m_matrixHeight + 1) {
                d.row = 0;
                d.speed = m_random(1, 3);
                d.brightness = m_random(0, 99);
            }
        }
    }
    ++counter;
}
