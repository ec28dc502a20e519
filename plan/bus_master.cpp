/*
 * Judges a bus against a master from the catalogue. judgeBus runs first. Under window rules its
 * verdict stands and only the budget is added. Otherwise the budget, current, worst drop including
 * the fault current along each loop, per-rate capacitance and each rate's limit overwrite the bus
 * judgement. Any arithmetic failure replaces everything with an Arithmetic error at the row being
 * worked on.
 */
#include "plan/bus_master.h"

#include "bus/computations.h"
#include "bus/conversions.h"
#include "bus/exceptions.h"

namespace plan {

namespace {

using bus::Extended;

// The share of a budget left, as judgeBus's step 9 has it.
Extended shareLeft(Extended budget, Extended used)
{
    // A zero budget gives share 0 instead of dividing by zero; otherwise, for example, budget 16
    // and used 10 give 0,375.
    if (budget == 0)
        return 0;
    return bus::divide(bus::subtract(budget, used), budget);
}

} // namespace

// An unjudged bus gives an Error outcome with an empty message and no budget, current or rate.
MasterVerdict BusMasterJudgement::verdict(char separator) const
{
    MasterVerdict verdict;
    verdict.master = master;
    verdict.windowRules = windowRules;
    verdict.separator = separator;
    if (!bus.judged()) {
        verdict.outcome = {bus::Status::Error, {}};
        return verdict;
    }
    verdict.budget = budget;
    verdict.current = current;
    verdict.highestRate = bus.highestRate;
    return verdict;
}

BusMasterJudgement judgeBusWithMaster(const std::vector<BusRow> &rows, char separator,
                                      const MasterEntry &master,
                                      std::optional<std::int32_t> masterUnitLoads, Extended faultMa)
{
    const MasterFigures &figures = master.figures;
    BusMasterJudgement judgement;
    judgement.master = &master;
    // Unit loads given by the caller override the catalogue's.
    judgement.bus =
        judgeBus(rows, separator, masterUnitLoads ? masterUnitLoads : figures.unitLoads);
    // Window rules apply only to a window-rules master with no fault current.
    judgement.windowRules = isWindowRules(figures) && faultMa == 0;
    BusJudgement &network = judgement.bus;
    if (!network.judged())
        return judgement;
    if (judgement.windowRules) {
        // The pages' 16 V, as the answers name every master's budget; judgeBus's verdict stands.
        judgement.budget = masterBudget(figures, static_cast<Extended>(network.meters), 0);
        return judgement;
    }

    // The row whose figures are being worked on, for a result beyond the range.
    std::size_t working = 0;
    try {
        const Extended meters = static_cast<Extended>(network.meters);
        judgement.budget = masterBudget(figures, meters, faultMa);
        judgement.current = masterCurrent(figures, meters, faultMa);

        // Steps 7 to 9; judgeBus read and checked every text already.
        judgement.worst = network.farthest;
        judgement.worstDropV = network.farthestDrop;
        const std::size_t count = rows.size();
        if (faultMa != 0) {
            // Fault milliamps to amps, for example 20 mA to 0,02 A; the loops are summed as in the
            // commissioning figures, with parents first.
            const Extended fault = bus::divide(faultMa, 1000);
            std::vector<Extended> loops(count, 0);
            for (const std::size_t at : network.order) {
                working = at;
                const Extended r = bus::StrToFloat(rows[at].resistance, separator);
                const Extended l = bus::StrToFloat(rows[at].length, separator);
                const Extended cable = bus::multiply(r, l);
                const std::optional<std::size_t> parent = network.segments[at].parent;
                loops[at] = parent ? bus::add(loops[*parent], cable) : cable;
            }
            std::optional<Extended> worst;
            for (std::size_t i = 0; i < count; ++i) {
                working = i;
                // Drop plus fault current times loop; the strict comparison keeps the earlier row
                // on a tie.
                const Extended faulted =
                    bus::add(network.segments[i].pathDrop, bus::multiply(fault, loops[i]));
                if (!worst || faulted > *worst) {
                    worst = faulted;
                    judgement.worst = i;
                }
            }
            judgement.worstDropV = *worst;
        }
        const Extended budgetV = judgement.budget.volts;
        // The supply verdict and margin are redone against the master's budget instead of
        // judgeBus's.
        network.supplyHolds = judgement.worstDropV <= budgetV;
        network.marginV = bus::subtract(budgetV, judgement.worstDropV);

        // Steps 11 and 12, or the window's capacitance.
        const std::optional<MasterCapacitance> &rule =
            isWindowRules(figures) ? std::nullopt : figures.capacitance;
        std::array<Extended, 3> budgetNf{};
        for (std::size_t r = 0; r < budgetNf.size(); ++r) {
            budgetNf[r] = static_cast<Extended>(bus::kRates[r].budgetNf);
            judgement.capacitanceNf[r] = network.capacitanceNf;
        }
        if (rule) {
            Extended cables = 0;
            for (std::size_t i = 0; i < count; ++i) {
                working = i;
                const Extended c = bus::StrToFloat(rows[i].capacitance, separator);
                const Extended l = bus::StrToFloat(rows[i].length, separator);
                cables = bus::add(cables, bus::multiply(c, l));
            }
            // The master's own capacitance plus each meter's plus every cable's; the same total
            // applies to every rate, and only the budgets differ.
            const Extended own = bus::add(rule->masterNf, bus::multiply(rule->slaveNf, meters));
            const Extended used = bus::add(own, cables);
            for (std::size_t r = 0; r < budgetNf.size(); ++r) {
                budgetNf[r] = rule->budgetNf[r];
                judgement.capacitanceNf[r] = used;
            }
        }
        const Limit capacitanceLimit = rule ? Limit::MasterCapacitance : Limit::Capacitance;

        const std::optional<std::int32_t> unitLoads = network.masterUnitLoads;
        const bool loadsHeld = !unitLoads || network.meters <= *unitLoads;
        const Extended supplyShare = shareLeft(budgetV, judgement.worstDropV);
        const Extended masterShare = unitLoads ? shareLeft(*unitLoads, meters) : 0;
        network.highestRate = nullptr;
        for (std::size_t r = 0; r < bus::kRates.size(); ++r) {
            BusRate &at = network.rates[r];
            const Extended used = judgement.capacitanceNf[r];
            at.marginNf = bus::subtract(budgetNf[r], used);
            const bool capacitanceHolds = used <= budgetNf[r];
            at.works =
                loadsHeld && judgement.current.holds && network.supplyHolds && capacitanceHolds;
            // Checks in precedence order: unit loads, master current, supply, capacitance. When
            // all hold, the limit is the smallest share left: supply wins ties, capacitance comes
            // next, and the master is chosen only when strictly smallest.
            if (!loadsHeld) {
                at.limit = Limit::Master;
            } else if (!judgement.current.holds) {
                at.limit = Limit::MasterCurrent;
            } else if (!network.supplyHolds) {
                at.limit = Limit::Supply;
            } else if (!capacitanceHolds) {
                at.limit = capacitanceLimit;
            } else {
                at.limit = Limit::Supply;
                Extended least = supplyShare;
                const Extended capacitanceShare = shareLeft(budgetNf[r], used);
                if (capacitanceShare < least) {
                    at.limit = capacitanceLimit;
                    least = capacitanceShare;
                }
                if (unitLoads && masterShare < least)
                    at.limit = Limit::Master;
            }
            // highestRate ends as the last working rate in kRates order.
            if (at.works)
                network.highestRate = at.rate;
        }
    } catch (bus::Exception &e) {
        BusError error;
        error.problem = BusProblem::Arithmetic;
        error.row = working;
        error.message = bus::withFinalPeriod(e.TakeMessage());
        // Reset so that no partial figures remain; only the master and the error are kept.
        judgement = {};
        judgement.master = &master;
        judgement.bus.error = std::move(error);
    }
    return judgement;
}

} // namespace plan
