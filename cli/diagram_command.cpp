// mbuscalc diagram: the diagram of one bus of a plant file (the rows that share its bus cell),
// as SVG, PNG or a PDF of one page.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QIODevice>

#include "cli/command.h"
#include "cli/drawing.h"
#include "cli/exit_status.h"
#include "cli/files.h"
#include "cli/plant_input.h"
#include "draw/bus_diagram.h"
#include "plan/bus_diagram.h"
#include "plan/cable_catalogue.h"
#include "plan/plan_options.h"
#include "plan/plant.h"
#include "plan/plant_buses.h"
#include "plan/plant_file.h"

namespace cli {

namespace {

// The whole command line is checked before the file is opened: plant file, bus, output format,
// then unit loads. The plant is then read once, keeping only the named bus's rows, which are
// judged together and drawn.
int runDiagram(const Arguments &arguments)
{
    const auto argument = plantArgument(arguments, "diagram");
    if (!argument)
        return kExitUsage;
    const std::string *busName = arguments.value("bus");
    // An empty --bus value is refused just as a missing one is.
    if (busName == nullptr || busName->empty())
        return usageError("diagram takes the bus to draw: --bus NAME");
    const std::string *output = arguments.value("output");
    // The format comes from the lower-cased suffix of --output, so "Bus.PNG" gives PNG. A missing
    // --output gives an empty suffix and the usage error, so *output is set wherever it is used
    // below.
    const std::string suffix = output != nullptr ? suffixOf(*output) : std::string();
    draw::DiagramFormat format = draw::DiagramFormat::Svg;
    if (suffix == "png")
        format = draw::DiagramFormat::Png;
    else if (suffix == "pdf")
        format = draw::DiagramFormat::Pdf;
    else if (suffix != "svg")
        return usageError("diagram writes --output FILE.svg, FILE.png or FILE.pdf");
    const std::string &fileName = argument->fileName;
    const auto separator = std::optional<char>(argument->separator);
    plan::PlantOptions options;
    // --master-ul is optional. When given, it must parse as a whole number of unit loads, and that
    // value then feeds both busRow and judgeBus.
    if (const std::string *unitLoads = arguments.value("master-ul")) {
        const auto value = plan::masterUnitLoadsOf(*unitLoads);
        if (!value)
            return usageError("--master-ul takes the master's unit loads, a whole number from 0");
        options.masterUnitLoads = *value;
    }

    // Either an int, an exit status whose message has already been printed, or the opened file
    // with an optional cable catalogue.
    auto opened = openPlantArgument(*argument, fileName, false);
    if (const int *status = std::get_if<int>(&opened))
        return *status;
    plan::PlantFile &file = *std::get<OpenedPlant>(opened).file;
    const std::optional<plan::CableCatalogue> &catalogue = std::get<OpenedPlant>(opened).catalogue;
    // Without a bus column no row could match the named bus, so this is refused as a usage error
    // before reading.
    if (!file.columns().bus)
        return usageError(fileName + " has no column 'bus'");
    // The pointer into catalogue stays valid because opened lives until runDiagram returns.
    if (catalogue)
        options.catalogue = &*catalogue;
    // Only the bus's rows are kept: the rest of the file is read past.
    std::vector<plan::BusRow> busRows;
    plan::PlantSegment segment;
    // Rows of other buses are read past; each kept row is converted with the plant's separator and
    // the options set above.
    while (file.next(segment))
        if (segment.bus == *busName)
            busRows.push_back(plan::busRow(segment, *separator, options));
    // The loop's end can come from a read error as well as from the file's end; readError tells
    // the two apart.
    if (file.readError() != 0)
        return failure("cannot read " + fileName + ": " + file.readProblem());
    if (busRows.empty())
        return failure(fileName + " has no bus '" + *busName + "'");
    const plan::BusJudgement judgement =
        plan::judgeBus(busRows, *separator, options.masterUnitLoads);
    // A bus that cannot be judged is a failure (exit 1), and its reason is spelt out from the
    // error and the rows.
    if (judgement.error)
        return failure("bus " + *busName + ": " + plan::busErrorText(*judgement.error, busRows));
    // A bus of one row is a lone segment: there is no tree to draw, and asking for one is a
    // mistake of the command line, not of the plant.
    if (!judgement.judged())
        return usageError("bus " + *busName +
                          " has one segment: it is judged on its own, as a segment without a "
                          "bus; diagram draws a bus of two or more");
    const plan::BusDiagram diagram = plan::busDiagram(*busName, busRows, judgement, *separator);
    // The Drawing must exist before writeDrawnFile, because Qt's writers need its application
    // object; it lives until the function returns.
    const Drawing drawing;
    return writeDrawnFile(
        *output, [&](QIODevice &device) { return draw::writeBusDiagram(diagram, format, device); });
}

// A '\n' inside an option's help is indented to the help column when the command's help is
// printed.
constexpr Option kDiagramOptions[] = {
    kSeparatorOption,
    {"bus", "NAME", "the bus to draw: the rows whose bus cell is NAME"},
    {"output", "FILE", "FILE.svg, FILE.png or FILE.pdf: where the diagram goes"},
    {"encoding", "NAME",
     "a CSV file's encoding: utf-8, utf-16le, utf-16be or\n"
     "windows-1252 (default: told from the file's start)"},
    {"sheet", "NAME", "the sheet of an .xlsx or .ods file (default: the first)"},
    {"master-ul", "N",
     "the unit loads the master supplies, for every segment\n"
     "whose master_ul cell is empty or missing"}};

} // namespace

const Command kDiagramCommand{
    "diagram",
    "diagram [--decimal-separator=C] --bus NAME --output FILE.svg|FILE.png|FILE.pdf\n"
    "        [--encoding NAME] [--sheet NAME] [--master-ul N] PLANT.csv|PLANT.xlsx|PLANT.ods",
    "the diagram of one bus of a plant file, as SVG, PNG or PDF",
    "Reads the plant file as plan does and draws the bus NAME, the rows whose bus cell is\n"
    "NAME judged together: the master on the left, each segment a line from the far end of\n"
    "its parent with its name, cable, length, meters and the drop at its far end, in its\n"
    "verdict's colour, the path to the farthest segment bold, and the bus's figures beneath.\n"
    "Exit status 1 where the file has no such bus or the bus cannot be judged (the reason is\n"
    "printed); a bus of one segment is refused as a usage error (exit status 2).\n",
    kDiagramOptions,
    runDiagram};

} // namespace cli
