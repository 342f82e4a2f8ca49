#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

// The About box's falling symbols: a grid of 8 x 12 pixel cells over the window, drops that fall one
// row every `speed` steps, a bright head, a dim trail and a cell erased 40 rows behind each drop.
// The drop table and the step counter are shared by all About boxes; every layout re-seeds them.
class AboutAnimation
{
public:
    struct Drop
    {
        int column = 0;
        int row = 0;
        int speed = 1;      // 1 to 3
        int brightness = 0; // 0 to 99
    };
    static constexpr int charWidth = 8;
    static constexpr int charHeight = 12;
    static constexpr int maxDrops = 5000;

    // `random(low, high)` gives a whole number from low to high, both included.
    explicit AboutAnimation(std::function<int(int, int)> random);

    // Clears the canvas and seeds two drops per column of a window of the given outer size.
    void layout(QImage &canvas, int bitmapWidth, int bitmapHeight);
    // One tick: every drop draws a symbol and moves when its speed says so.
    void step(QImage &canvas);

    static QColor headColor(int brightness);
    static QColor trailColor(int brightness);
    static std::vector<Drop> &drops();
    static qint64 &stepCounter();

    QString symbols = QStringLiteral("mer");
    int matrixWidth() const { return m_matrixWidth; }
    int matrixHeight() const { return m_matrixHeight; }

private:
    void addDrop();
    void draw(QImage &canvas, QChar symbol, const Drop &drop) const;

    std::function<int(int, int)> m_random;
    int m_matrixWidth = 0;
    int m_matrixHeight = 0;
};
