#include "planner/plan_settings.h"

#include <QSettings>

#include "plan/plan_options.h"

namespace planner {

namespace {

const QString kMasterUnitLoads = QStringLiteral("plan/masterUnitLoads");
const QString kCheckCables = QStringLiteral("plan/checkCables");
const QString kCommissioning = QStringLiteral("plan/commissioning");

} // namespace

std::vector<std::string> commandLineOptions(const PlanSettings &settings, char separator)
{
    return plan::commandLine(
        {nullptr, settings.checkCables, settings.masterUnitLoads, settings.commissioning},
        separator);
}

PlanSettings loadPlanSettings()
{
    const QSettings kept;
    PlanSettings settings;
    settings.masterUnitLoads =
        plan::masterUnitLoadsOf(kept.value(kMasterUnitLoads).toString().toStdString());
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
