/*
 * Creates an empty marker file named <name>.<pid> when the object is constructed, and removes it
 * when the object is destroyed.
 */
#include "platform/instancemarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

InstanceMarker::InstanceMarker(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_path = dir + u'/' + name + u'.' + QString::number(QCoreApplication::applicationPid());
    QFile file(m_path);
    // A failed open is ignored: the path is still kept, and the destructor still tries to remove
    // it.
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

InstanceMarker::~InstanceMarker()
{
    QFile::remove(m_path);
}
