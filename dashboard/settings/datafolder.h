#pragma once

#include "platform/userfolders.h"

#include <QString>

// The dashboard's data folder, "<application data>/Vorlant/Pellix Dashboard".
QString dashboardDataFolder();
