#pragma once

#include <QString>

// The dashboard's data folder, "<base>/Vorlant/Pellix Dashboard". The base is the
// environment variable AppData when it is set (Windows sets it; tests use it), else
// $XDG_DATA_HOME, else ~/.local/share. This is the only place that knows the mapping.
QString dashboardDataFolder();
