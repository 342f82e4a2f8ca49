/*
 * Sets the application's name to the window title and its icon to the program's own picture; this
 * must run after the application object exists and before the window is created.
 */
#include "app/appsetup.h"

#include "app/appicons.h"
#include "app/apptexts.h"

#include <QApplication>

namespace AppSetup {

void configureApplication()
{
    QApplication::setApplicationName(AppTexts::Title);
    QApplication::setWindowIcon(AppIcons::appIcon());
}

} // namespace AppSetup
