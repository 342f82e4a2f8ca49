#pragma once

// What the program sets on its application object before the window exists.
namespace AppSetup {

// The application name and icon. No display name is set: the desktop would add it to the title of
// every window, so the boxes' captions would not stand as they are written.
void configureApplication();

} // namespace AppSetup
