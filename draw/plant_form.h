#pragma once
// The plant's documentation form, as a PDF: first the summary (every segment with its cable,
// R, C, N, L, highest rate, limiting rule and margins, the failing ones marked, and the plant's
// rate, counted over buses where the plant has them), then a page a bus of two or more
// segments (its diagram, its segments' currents and drops, its master), one page per segment
// (its segment report with the chart), the commissioning sheets of the buses and then of the
// segments. A4, German, and in every footer the page's number, the plant file's name and the
// program's version. Where a master is named, the reports and the bus pages name it, its
// figures, their source and its budget at the planned meters.
//
// The summary needs every segment before its first page is drawn, so the judged segments are
// kept (a few hundred bytes each); each segment's report is made from its verdict when its
// page comes and then forgotten, so the pages cost no memory once written.

#include <cstddef>
#include <string>
#include <vector>

#include "plan/bus_network.h"
#include "plan/plant.h"

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace draw {

// What the first page names so that the form can be traced to the plan it documents.
struct FormTrace {
    std::string project, site, planner, revision; // as the planner gives them; may be empty
    std::string sha256;                           // of the plant file as judged, hex
    std::vector<std::string> options;             // the options in force: "--master-ul=40"
    std::vector<plan::CatalogueFile> catalogue;   // the catalogue's files; none: not used
};

// A bus of two or more segments, for its pages: its rows as judged together (plan/plant_buses.h).
struct FormBus {
    std::string name;
    std::vector<plan::BusRow> rows;
    plan::BusJudgement judgement;
    std::string problem; // where it cannot be judged, as its rows' message says
};

struct PlantForm {
    std::string fileName; // the plant file as named, for the footers
    std::string version;  // "mbuscalc 1.0", for the footers
    char separator = '.';
    std::vector<plan::JudgedSegment> segments;
    plan::PlantVerdict plant;
    FormTrace trace = {};
    std::vector<FormBus> buses = {}; // in the order of their names
    bus::Extended faultMa = 0;       // the fault current the master's budget is named with
};

// The pages of the form of that many segments and buses of two or more: its summary, a page a
// bus (its diagram and figures), a report a segment, a commissioning sheet a bus, and one a
// segment.
int formPages(std::size_t segments, std::size_t buses = 0);

// The most pages a form may have: its judged segments are kept until the summary is drawn, so
// a form of a plant beyond 4,959 segments is refused rather than costing what a file may
// claim.
inline constexpr int kMaxFormPages = 10000;

// Writes the form as PDF to device. False where the PDF could not be made.
bool writePlantForm(const PlantForm &form, QIODevice &device);

// Paints the same pages onto a paged device (a printer) from its current page on; the painter
// is begun on it and maps points, 72 to the inch, on an A4 page from its top left corner.
void paintPlantForm(QPainter &painter, QPagedPaintDevice &device, const PlantForm &form);

} // namespace draw
