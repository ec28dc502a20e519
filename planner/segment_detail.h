#pragma once
// The selected segment in detail: both pages' results as the fixed window shows them (each
// field under its label, the summary column under "Zusammenfassung:"), the segment's own rules
// (its distribution with, for meters spread evenly, the spread supply's length and meters, and
// the master's capacity), the commissioning figures a technician checks (plan/commissioning.h)
// beside what was measured, the verdict at each rate in one sentence, and its chart with the
// segment's rules (plan::reportSegment, as the form draws it); for a segment of a bus of two or
// more, the bus's diagram with the segment marked and the bus's figures, and for a named master
// how its voltage budget follows from its figures (planner/bus_figures.h). Every field is a
// read-only text named by its label, so that assistive technology reads it as it reads the fixed
// window's fields.

#include <vector>

#include <QWidget>

#include "plan/plant.h"
#include "planner/bus_figures.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace planner {

class BusDiagramWidget;
class ChartWidget;

class SegmentDetail final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentDetail(QWidget *parent = nullptr);

    // Shows the row's segment (row counted from 1) as judged, with the separator it was judged
    // with; nothing where judged is nullptr.
    void showSegment(const plan::JudgedSegment *judged, int row, char separator);

    // Shows the segment's bus (none: a lone segment, the box hidden) with the segment marked,
    // and, where a master other than the window's rules is named (the row's Mastertyp or the
    // settings'), how its budget follows for the bus's meters (a lone segment's N) and the
    // fault current. After showSegment, for the same row.
    void showBus(const RowBus *row, const plan::MasterEntry *master, bus::Extended faultMa,
                 const plan::JudgedSegment *judged, char separator);

    // The read-only fields in their order, for the window's Tab order.
    const std::vector<QLineEdit *> &fields() const { return m_fields; }
    ChartWidget *chart() const { return m_chart; }
    BusDiagramWidget *busDiagram() const { return m_busDiagram; }

private:
    struct PageFields {
        QGroupBox *box = nullptr;
        std::vector<QLineEdit *> results; // in the page's order of results
        QLabel *message = nullptr;
    };
    PageFields pageFields(const bus::PageDescription &page);
    static void showPage(PageFields &fields, const plan::PageAnswer *answer);
    QGroupBox *rulesBox();
    QGroupBox *commissioningBox();
    void showRules(const plan::JudgedSegment *judged);
    void showCommissioning(const plan::JudgedSegment *judged, char separator);

    // One line of the commissioning sheet: what is checked, planned, measured, and how far off.
    struct SheetRow {
        QLabel *label, *planned, *measured, *deviation;
    };

    QLabel *m_heading;
    QLabel *m_inputs;
    PageFields m_length, m_count;
    QLabel *m_fieldsNote;
    QLabel *m_distribution;
    QLabel *m_master;
    QLineEdit *m_spreadLength;
    QLineEdit *m_spreadCount;
    std::vector<QWidget *> m_spreadWidgets; // shown for meters spread evenly
    QLabel *m_sheetNote;
    std::vector<SheetRow> m_sheet;
    std::vector<QLabel *> m_sentences; // one a rate
    QLabel *m_highest;
    QLabel *m_message;
    ChartWidget *m_chart;
    QGroupBox *m_bus;
    QLabel *m_busFigures;
    QLabel *m_budget;
    BusDiagramWidget *m_busDiagram;
    std::vector<QLineEdit *> m_fields;
};

} // namespace planner
