#pragma once

#include <QString>

// The named marker of a running instance: a file named after the marker and the process, in the
// user's runtime folder (else the temporary folder), there while this object lives. It never keeps a
// second instance from starting.
class InstanceMarker
{
public:
    explicit InstanceMarker(const QString &name);
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker &) = delete;
    InstanceMarker &operator=(const InstanceMarker &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};
