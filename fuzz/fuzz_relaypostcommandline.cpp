// Relaypost's command line as the crash handler hands it over: the input is the text
// after the program name (its arguments joined by blanks, as main() makes it), split
// into options and turned into the settings.

#include "fuzzsupport.h"
#include "relaypostcommandline.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    RelaypostSettings settings = settingsFromOptions(parseCommandLine(text));
    if (takesSettingsFromAnnotations(settings))
        applyAnnotations(settings, {{QStringLiteral("applicationName"), QStringLiteral("PellixDashboard")}});
    return 0;
}
