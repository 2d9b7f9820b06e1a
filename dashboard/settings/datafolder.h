#pragma once

#include <QString>

// The user's application data folder: the environment variable AppData when it is set
// (Windows sets it; tests use it), else $XDG_DATA_HOME, else ~/.local/share. This is
// the only place that knows the mapping.
QString appDataFolder();

// The dashboard's data folder, "<application data>/Vorlant/Pellix Dashboard".
QString dashboardDataFolder();
