#pragma once
// The buses of a plant: the rows that share a non-empty bus cell judged together as one tree
// (plan/bus_network.h). The rows are read first and held as the file gives them; the buses are
// judged from them, and then each row, judged once for what it keeps of its own (its pages'
// results, plan::RowJudging::Pages in plan/plant.h), is made its bus's as it is answered, so
// that no judged row waits for the rest. A row of a bus of two or more segments takes the bus's
// rates, highest rate, status and message, and carries its own current and drop and the bus's
// figures (BusCells); the margins in km stay empty, the meters' margins are the master's meters
// left. A bus of one row, and a row without a bus cell, stays exactly as judged on its own. A bus
// that cannot be judged gives each of its rows the status error and its reason: "bus Nord: line 7:
// no segment 'Stam' in the bus" (in German for the window and the form: "Bus Nord: Zeile 7: kein
// Segment 'Stam' im Bus"). All rows of a bus are on one master (busRow), or the bus cannot be
// judged.
//
//   bus;segment;parent;R;C;N;L           Stamm: current 375 mA, drop at its end 7,9875 V
//   Nord;Stamm;;71;120;0;0,3             Ast A: 187,5 mA, 9,31875 V
//   Nord;Ast A;Stamm;71;120;125;0,1      Ast B: 187,5 mA, 9,984375 V, the farthest
//   Nord;Ast B;Stamm;71;120;125;0,15     every row: 316 nF, 300 Bits/s at most

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "plan/bus_network.h"
#include "plan/plant.h"

namespace plan {

// The bus's row of a plant row: its texts with R and C filled from the catalogue as judging
// fills them, its distribution, its master_ul where it gives one, and where masters are read
// (options.masters) the designation of its master: its cell's, else options.master's, else the
// window's entry, so that a row naming Standard and one naming none share their master. A row
// the reader could not read, or whose master_ul, distribution or master does not read, has its
// reason as rowError (and germanRowError).
BusRow busRow(const PlantSegment &segment, char separator, const PlantOptions &options = {});

// The buses among a plant's rows, judged.
class PlantBuses {
public:
    // Judges every bus of two or more rows among the rows (in the file's order). The bus's
    // unit loads are the rows' master_ul, else options.masterUnitLoads, else those of its
    // master: the one its rows' master cells name (all the same), else options.master; judged
    // on that master's rules (plan/bus_master.h) where one is named or a fault current asked,
    // else on the window's alone (plan/bus_network.h).
    PlantBuses(const std::deque<PlantSegment> &rows, char separator,
               const PlantOptions &options = {});

    // Judges the row'th row of the file once: a row of a bus of two or more by what it keeps
    // of its own (plan::RowJudging::Pages) and then its bus's verdict, any other row whole
    // (plan::judgePlantSegment), with the options and separator the buses were judged with.
    JudgedSegment judge(std::size_t row, PlantSegment segment) const;

    // Makes the judged row, the row'th of the file, its bus's, where it is a row of a bus of
    // two or more; leaves it as it is otherwise.
    void apply(std::size_t row, JudgedSegment &judged) const;

    struct Bus {
        std::string name;
        std::vector<BusRow> rows;
        BusJudgement judgement;
        BusCells figures;                    // the bus's own, the same on every row
        std::string problem;                 // where it cannot be judged: "bus Nord: line 3: ..."
        std::string germanProblem;           // the same in German: "Bus Nord: Zeile 3: ..."
        std::optional<MasterVerdict> master; // the named master's figures for the bus
        // Each row's, where asked or measured (plan/bus_commissioning.h); empty otherwise.
        std::vector<CommissioningFigures> commissioning;
    };
    // The buses of two or more rows, in the order of their names (the form draws them).
    const std::vector<Bus> &buses() const { return m_buses; }
    // The buses, for whoever keeps them once the rows are judged.
    std::vector<Bus> takeBuses() && { return std::move(m_buses); }

private:
    struct Place {
        std::uint32_t bus = 0; // into m_buses, + 1; 0: no bus of two or more
        std::uint32_t row = 0; // into the bus's rows
    };

    std::vector<Bus> m_buses;
    std::vector<Place> m_places; // one a row of the file
    char m_separator;
    PlantOptions m_options;
};

} // namespace plan
