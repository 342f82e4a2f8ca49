#pragma once

#include <QObject>
#include <QString>

// A control of a window, found by its objectName (the design's component name): how tests, benchmarks
// and tools reach a window's controls, which the window keeps to itself.
template <typename T>
T *ctl(const QObject &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}
