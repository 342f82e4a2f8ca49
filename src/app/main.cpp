/*
 * Tunes memory before QApplication exists, configures the application, holds the instance marker
 * through the event loop and shows the main form on desktop services.
 */
#include "app/appform.h"
#include "app/appsetup.h"
#include "app/apptexts.h"
#include "app/appicons.h"
#include "app/versioninfo.h"
#include "platform/instancemarker.h"
#include "platform/memorytuning.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    MemoryTuning::returnLargeBuffersToSystem();
    QApplication app(argc, argv);
    AppSetup::configureApplication();
    (void)VersionInfo::embeddedBlock();
    InstanceMarker marker(AppTexts::MarkerName);
    TAppForm form(AppServices::desktop());
    form.show();
    return app.exec();
}
