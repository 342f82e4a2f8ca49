#include "app/appform.h"
#include "app/apptexts.h"
#include "app/appicons.h"
#include "app/versioninfo.h"
#include "platform/instancemarker.h"
#include "platform/memorytuning.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>


int main(int argc, char *argv[])
{
    MemoryTuning::returnLargeBuffersToSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTexts::Title);
    // no application display name: the desktop would add " — Orvanta" to every dialog's title
    QApplication::setWindowIcon(AppIcons::appIcon());
    (void)VersionInfo::embeddedBlock();
    InstanceMarker marker(AppTexts::MarkerName);
    TAppForm form(AppServices::desktop());
    form.show();
    return app.exec();
}
