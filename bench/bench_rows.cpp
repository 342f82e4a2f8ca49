// Appending rows to the results list one page at a time, as orvanta-cli does: a million rows in pages
// of 50, then the same million rows one at a time.
#include "crawl/scan/resultrows.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

int main()
{
    constexpr int kRows = 1000000;
    for (const int perPage : {50, 1}) {
        ResultRows rows;
        QElapsedTimer clock;
        clock.start();
        QStringList page;
        for (int i = 0; i < kRows; ++i) {
            page.append(QStringLiteral("https://example.com/p/%1.html").arg(i));
            if (page.size() == perPage) {
                rows.append(page);
                page.clear();
            }
        }
        rows.append(page);
        std::printf("%lld rows appended %d at a time in %lld ms\n", rows.count(), perPage, clock.elapsed());
    }
    return 0;
}
