// The segment report: one A4 page whose text holds the results and each rate's limiting rule.

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "draw/report.h"
#include "draw/write_file.h"

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Report {
    QString info;
    QString text;
};

Report writeAndRead(const plan::Segment &segment)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    EXPECT_EQ(draw::writeFile(file.toStdString(),
                              [&](QIODevice &device) {
                                  return draw::writeReport(plan::reportSegment(segment, ','),
                                                           device);
                              }),
              0);
    return {run("pdfinfo", {file}), run("pdftotext", {"-layout", file, "-"})};
}

TEST(Report, OnePageWithResultsAndLimits)
{
    const Report report = writeAndRead({"75", "50", "50", "2"});
    EXPECT_TRUE(report.info.contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_TRUE(report.info.contains(QRegularExpression("Page size:.*\\(A4\\)")));
    const QStringList expected = {// length page for 50 meters
                                  "Max. Kabellänge:", "2,844 km", "Gesamtkapazität:", "192,2 nF",
                                  "19 km", "5 km", "1 km", "2400 Bits/s",
                                  // count page for 2 km
                                  "Anzahl:", "71", "900", "200", "Max. Anzahl Zähler:",
                                  // the limiting rule at each rate
                                  "Kapazität: 192,2 nF von 1000 nF",
                                  "Kapazität: 192,2 nF von 300 nF", "Kapazität (1 km)",
                                  "Versorgung: 50 von 142 Zählern",
                                  // chart and rules
                                  "Anzahl der Zähler", "Versorgung (16 V)", "1,5 mA", "16 V"};
    for (const QString &text : expected)
        EXPECT_TRUE(report.text.contains(text)) << text.toStdString();
}

TEST(Report, FailuresArePrinted)
{
    const Report report = writeAndRead({"75", "0", "50", ""});
    EXPECT_TRUE(report.info.contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_TRUE(report.text.contains("2,844 km")); // written before the failure
    EXPECT_TRUE(report.text.contains("Division par zéro en virgule flottante."));
    EXPECT_TRUE(report.text.contains("Manque paramètres"));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
