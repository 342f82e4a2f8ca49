#pragma once

#include <QIcon>

// The pictures of the image list entries the window uses, by their index.
namespace AppIcons {
QIcon icon(int index); // a null icon for an index without a picture
QIcon appIcon();       // the program's own icon
}
