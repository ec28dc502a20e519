/*
 * Moves PlanSettings between QSettings, kept under the "plan/" keys, and the plan command's
 * options. Loading checks the kept texts, so that the master's unit loads and the fault current
 * come back only where they can be parsed. commandLineOptions fills a plan::PlantOptions and
 * leaves the wording and the separator to plan::commandLine.
 */
#include "planner/plan_settings.h"

#include <QSettings>

#include "plan/plan_options.h"

namespace planner {

namespace {

const QString kMasterUnitLoads = QStringLiteral("plan/masterUnitLoads");
const QString kCheckCables = QStringLiteral("plan/checkCables");
const QString kCommissioning = QStringLiteral("plan/commissioning");
const QString kMaster = QStringLiteral("plan/master");
const QString kFaultMa = QStringLiteral("plan/faultMa");

} // namespace

std::vector<std::string> commandLineOptions(const PlanSettings &settings, char separator)
{
    // Positional, so it follows PlantOptions' member order: the master pointer, then checkCables,
    // unit loads and commissioning.
    plan::PlantOptions options{nullptr, settings.checkCables, settings.masterUnitLoads,
                               settings.commissioning};
    // The options name the master by its designation alone.
    plan::MasterEntry master;
    // The entry is local, so options.master is only used inside this call, before commandLine
    // returns.
    master.designation = settings.master;
    // An empty designation leaves the pointer null, and then no master option is written.
    if (!settings.master.empty())
        options.master = &master;
    options.faultMa = faultMaOf(settings);
    return plan::commandLine(options, separator);
}

bus::Extended faultMaOf(const PlanSettings &settings)
{
    // The text is always kept with '.', whatever the plant's separator is; a text that does not
    // parse gives 0.
    return plan::faultMaOf(settings.faultMa, '.').value_or(0);
}

PlanSettings loadPlanSettings()
{
    const QSettings kept;
    PlanSettings settings;
    settings.masterUnitLoads =
        plan::masterUnitLoadsOf(kept.value(kMasterUnitLoads).toString().toStdString());
    settings.checkCables = kept.value(kCheckCables, false).toBool();
    settings.commissioning = kept.value(kCommissioning, false).toBool();
    settings.master = kept.value(kMaster).toString().toStdString();
    settings.faultMa = kept.value(kFaultMa).toString().toStdString();
    // A kept text that does not parse is cleared, so it reads as no fault current at all.
    if (!plan::faultMaOf(settings.faultMa, '.'))
        settings.faultMa.clear();
    return settings;
}

void storePlanSettings(const PlanSettings &settings)
{
    QSettings kept;
    // With no capacity, the key is removed rather than stored empty, so the next load sees none.
    if (settings.masterUnitLoads)
        kept.setValue(kMasterUnitLoads, *settings.masterUnitLoads);
    else
        kept.remove(kMasterUnitLoads);
    kept.setValue(kCheckCables, settings.checkCables);
    kept.setValue(kCommissioning, settings.commissioning);
    kept.setValue(kMaster, QString::fromStdString(settings.master));
    kept.setValue(kFaultMa, QString::fromStdString(settings.faultMa));
}

} // namespace planner
