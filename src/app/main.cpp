#include "platform/memorytuning.h"
#include "app/appform.h"
#include "app/apptexts.h"
#include "app/appicons.h"
#include "app/versioninfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
// The named marker of a running instance. It never keeps a second instance from starting.
class InstanceMarker
{
public:
    InstanceMarker()
    {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty())
            dir = QDir::tempPath();
        m_path = dir + u'/' + AppTexts::MarkerName + u'.' + QString::number(QCoreApplication::applicationPid());
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    ~InstanceMarker() { QFile::remove(m_path); }

private:
    QString m_path;
};
} // namespace

int main(int argc, char *argv[])
{
    MemoryTuning::returnLargeBuffersToSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTexts::Title);
    QApplication::setApplicationDisplayName(AppTexts::Title);
    QApplication::setWindowIcon(AppIcons::appIcon());
    (void)VersionInfo::embeddedBlock();
    InstanceMarker marker;
    TAppForm form(AppServices::desktop());
    form.show();
    return app.exec();
}
