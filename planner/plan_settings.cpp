#include "planner/plan_settings.h"

#include <QSettings>

#include "bus/conversions.h"

namespace planner {

namespace {

const QString kMasterUnitLoads = QStringLiteral("plan/masterUnitLoads");
const QString kCheckCables = QStringLiteral("plan/checkCables");
const QString kCommissioning = QStringLiteral("plan/commissioning");

} // namespace

std::vector<std::string> commandLineOptions(const PlanSettings &settings, char separator)
{
    std::vector<std::string> options{"--decimal-separator=" + std::string(1, separator)};
    if (settings.masterUnitLoads)
        options.push_back("--master-ul=" + bus::IntToStr(*settings.masterUnitLoads));
    if (settings.checkCables)
        options.emplace_back("--check-cables");
    if (settings.commissioning)
        options.emplace_back("--commissioning");
    return options;
}

PlanSettings loadPlanSettings()
{
    const QSettings kept;
    PlanSettings settings;
    bool whole = false;
    const int unitLoads = kept.value(kMasterUnitLoads).toInt(&whole);
    if (whole && unitLoads >= 0)
        settings.masterUnitLoads = unitLoads;
    settings.checkCables = kept.value(kCheckCables, false).toBool();
    settings.commissioning = kept.value(kCommissioning, false).toBool();
    return settings;
}

void storePlanSettings(const PlanSettings &settings)
{
    QSettings kept;
    if (settings.masterUnitLoads)
        kept.setValue(kMasterUnitLoads, *settings.masterUnitLoads);
    else
        kept.remove(kMasterUnitLoads);
    kept.setValue(kCheckCables, settings.checkCables);
    kept.setValue(kCommissioning, settings.commissioning);
}

} // namespace planner
