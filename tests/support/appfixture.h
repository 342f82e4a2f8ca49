/*
 * Builds the main-window test setup: a temporary folder with a program folder for settings.ini,
 * and an AppServices whose desktop callbacks record into a Desktop instead of showing anything.
 * Tests set confirmAnswer and saveName first to script the answers to confirmation and save
 * dialogs, then read the recorded boxes, URLs, offers and counters. The free helpers wait for a
 * scan, read the row captions and Status icons, and select a list row through the view's filtering
 * model.
 */
#pragma once

// The main window under test: its desktop services recorded, its settings in a folder of its own.
#include "app/appform.h"
#include "app/appicons.h"
#include "app/resultsmodel.h"
#include "app/shownrowsmodel.h"
#include "support/controllookup.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace AppFixture {

// Everything the window hands to the desktop, recorded.
struct Desktop
{
    QStringList boxes;     // "caption|text"
    QList<QUrl> opened;
    int restarts = 0;
    int beeps = 0;
    // Returned by every confirmation box; false unless a test sets it.
    bool confirmAnswer = false;
    // The file name every save dialog returns.
    QString saveName;
    QStringList saveOffers; // "suffix|initial name" of every save dialog
};

struct Fixture
{
    QTemporaryDir dir;
    Desktop desktop;

    QString programFolder() const { return dir.filePath(QStringLiteral("program")); }
    QString iniPath() const { return programFolder() + QStringLiteral("/settings.ini"); }

    // The program folder has to exist before writeIni, or anything else, can create settings.ini
    // in it.
    Fixture() { QDir().mkpath(programFolder()); }

    AppServices services()
    {
        AppServices s;
        s.executablePath = QStringLiteral(ORVANTA_GUI);
        s.programFolder = programFolder();
        s.appDataFolder = dir.filePath(QStringLiteral("config"));
        s.vendorHost = QStringLiteral("merivax.example");
        s.registryPath = dir.filePath(QStringLiteral("registry.ini"));
        // The callbacks keep a pointer to this Fixture's desktop, so the Fixture must outlive the
        // services it hands out.
        Desktop *d = &desktop;
        s.openUrl = [d](const QUrl &url) { d->opened.append(url); };
        s.restart = [d] { ++d->restarts; };
        s.beep = [d] { ++d->beeps; };
        s.warningBox = [d](QWidget *, const QString &t, const QString &c) { d->boxes.append(c + u'|' + t); };
        // Warnings, errors and information boxes share one recorder, so boxes holds all of them in
        // the order they were shown.
        s.errorBox = s.warningBox;
        s.infoBox = s.warningBox;
        s.openLocalFile = [](const QString &) {};
        s.confirmBox = [d](QWidget *, const QString &t, const QString &c) {
            d->boxes.append(c + u'|' + t);
            return d->confirmAnswer;
        };
        // Every open dialog returns an empty name.
        s.openFileName = [](QWidget *, const QString &, const QString &) { return QString(); };
        s.saveFileName = [d](QWidget *, const QString &suffix, const QString &, const QString &initial) {
            d->saveOffers.append(suffix + u'|' + initial);
            return d->saveName;
        };
        return s;
    }
    void writeIni(const QByteArray &content)
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray ini() const
    {
        QFile f(iniPath());
        // A missing or unreadable file gives empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

inline void waitForScan(TAppForm &form)
{
    QSignalSpy finished(&form, &TAppForm::scanFinished);
    // A QVERIFY failure returns from this helper only; the calling test goes on.
    QVERIFY(finished.wait(20000));
}

inline QStringList captions(TAppForm &form) { return form.results().rows().captions(); }

// Which picture the Status cell of a list row shows (-1: none).
inline int statusIcon(TAppForm &form, int row)
{
    const QIcon icon = form.results().data(form.results().index(row, 1), Qt::DecorationRole).value<QIcon>();
    // Only images 54, 55 and 56 are recognised. They are matched by cacheKey, so the cell must
    // hold the very icon that AppIcons hands out.
    for (const int image : {54, 55, 56}) {
        if (icon.cacheKey() == AppIcons::icon(image).cacheKey())
            return image;
    }
    return -1;
}

// Selects a list row in the view, wherever the view shows it.
inline void selectRow(TAppForm &form, qint64 listRow)
{
    // The list row is mapped through shownRows into the view's order; a row that model leaves out
    // maps to an invalid index, and the check fails.
    const QModelIndex shown = form.shownRows().mapFromSource(form.results().index(int(listRow), 0));
    QVERIFY(shown.isValid());
    ctl<QTreeView>(form, "ListBox1")->selectionModel()->select(shown, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace AppFixture
