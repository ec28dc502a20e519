/*
 * Builds the printable plant form from the window's model. It carries the trace fields, the
 * command-line options, the file's hash while the file is unchanged, the catalogue files when the
 * written file has a cable column, and each judged segment with the line it starts on in the saved
 * file. The form is then either written to a file through draw::writeFile or painted on an A4 page
 * of a printer.
 */
#include "planner/plant_export.h"

#include <algorithm>
#include <cstring>

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "draw/write_file.h"
#include "generated/version.h"
#include "planner/catalogue.h"

namespace planner {

namespace {

// A cell with embedded newlines takes several lines of the file, so each '\n' in a written column
// adds a line; columns beyond the row's end are skipped.
std::size_t lineBreaks(const std::vector<std::string> &cells, const std::vector<std::size_t> &at)
{
    std::size_t count = 0;
    for (const std::size_t c : at)
        if (c < cells.size())
            count += std::size_t(std::count(cells[c].begin(), cells[c].end(), '\n'));
    return count;
}

} // namespace

draw::PlantForm plantForm(const PlantModel &model, const std::string &fileName,
                          const std::string &sha256, const FormFields &fields)
{
    draw::PlantForm form{
        fileName, "mbusplant " + std::string(mbusplan::kVersion), model.separator(), {}, {}};
    const PlantDocument &document = model.document();
    form.trace.project = fields.project;
    form.trace.site = fields.site;
    form.trace.planner = fields.planner;
    form.trace.revision = fields.revision;
    form.trace.options = commandLineOptions(model.settings(), model.separator());
    // The hash describes the file on disk, so it goes on the form only while the model holds no
    // edits.
    if (model.unchanged())
        form.trace.sha256 = sha256;
    const std::vector<std::size_t> written = writtenColumns(document);
    // The plan command reads the catalogue where the file has a cable column.
    const std::size_t cable = inputPositions(document)[inputColumn("cable")];
    const bool namesCables = std::find(written.begin(), written.end(), cable) != written.end();
    if (model.judging().catalogue != nullptr && namesCables)
        form.trace.catalogue = model.judging().catalogue->files();
    // The line each row begins on in the file as savePlant writes it.
    std::size_t line = 2 + lineBreaks(document.header, written);
    form.segments.reserve(document.rows.size());
    for (int r = 0; r < model.rowCount(); ++r) {
        plan::JudgedSegment judged = model.judged(r);
        judged.segment.line = line;
        // The next row starts after this one and after the line breaks in its written cells.
        line += 1 + lineBreaks(document.rows[std::size_t(r)], written);
        form.plant.add(judged);
        form.segments.push_back(std::move(judged));
    }
    return form;
}

std::string exportPlantForm(const std::string &path, const draw::PlantForm &form)
{
    const int error = draw::writeFile(
        path, [&](QIODevice &device) { return draw::writePlantForm(form, device); });
    // writeFile reports failure as a nonzero error number, which becomes its strerror text; an
    // empty string means the file was written.
    return error != 0 ? std::strerror(error) : std::string();
}

bool printPlantForm(QPrinter &printer, const draw::PlantForm &form)
{
    printer.setFullPage(true);
    // A full page with zero margins lets the form place everything on the sheet itself.
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(QStringLiteral("M-Bus Anlagenplan"));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The form is laid out in points.
    painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
    draw::paintPlantForm(painter, printer, form);
    // The print counts as done only if the painter ends cleanly and the printer reports no error.
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace planner
