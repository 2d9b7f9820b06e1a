// The fan curve profile files and the tool state file (FanCurveFile): the input is read
// as a profile into a DeviceFanCurveModel and as a tool state file. What a profile
// leaves in the model must be saved and read back to the same profile, and turned
// into controller commands.

#include "fancurve/devicefancurvemodel.h"
#include "fancurve/fancurvefile.h"
#include "fancurve/fancurvemodel.h"
#include "fuzzsupport.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFanCount = 6;

bool sameRisingCurve(const FanCurveModel &a, const FanCurveModel &b)
{
    return a.temperatures() == b.temperatures() && a.rpms() == b.rpms() && a.setupTimes() == b.setupTimes()
           && a.changeRates() == b.changeRates();
}

QString toolStatePath()
{
    return FuzzSupport::temporaryFolder() + QStringLiteral("/fancurvetool.xml");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), static_cast<int>(size));

    DeviceFanCurveModel model;
    FanCurveFile::loadCurveDocument(document, model);
    // A fan the document left without a curve is saved empty and stays so.
    DeviceFanCurveModel reloaded;
    FanCurveFile::loadCurveDocument(FanCurveFile::profileDocument(model), reloaded);
    for (int fan = 0; fan < kFanCount; ++fan) {
        if (!sameRisingCurve(*model.curveAt(fan), *reloaded.curveAt(fan)))
            std::abort();
        model.curveCommandText(fan, false);
    }
    model.modeCommandText();

    QFile file(toolStatePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document) != document.size())
        qFatal("cannot write the fuzz target's tool state file");
    file.close();
    FanCurveFile::ToolState state;
    FanCurveFile::readToolState(toolStatePath(), &state);
    FanCurveFile::toolStateDocument(state.mode, state.lastActiveProfile);
    return 0;
}
