// The segment report: one A4 page whose text holds the results and each rate's limiting rule.

#include <algorithm>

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
    double lowestWord = 0; // the bottom of the lowest word, points from the page's top
};

Report writeAndRead(const plan::Segment &segment, const plan::SegmentRules &rules = {})
{
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    EXPECT_EQ(draw::writeFile(file.toStdString(),
                              [&](QIODevice &device) {
                                  return draw::writeReport(plan::reportSegment(segment, ',', rules),
                                                           device);
                              }),
              0);
    Report report{run("pdfinfo", {file}), run("pdftotext", {"-layout", file, "-"})};
    static const QRegularExpression yMax(QStringLiteral("yMax=\"([0-9.]+)\""));
    for (auto match = yMax.globalMatch(run("pdftotext", {"-bbox", file, "-"})); match.hasNext();)
        report.lowestWord = std::max(report.lowestWord, match.next().captured(1).toDouble());
    return report;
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

// A segment's own rules: among the inputs, in each rate's limit and what the other rule
// leaves (the spread supply's meters: 55 on 5 km, 283 on 1 km), and in the rules, which end
// above the footer's room however long the verdicts' numbers make the page.
TEST(Report, TheSegmentsOwnRules)
{
    const Report even = writeAndRead({"75", "50", "50", "2"}, {plan::Distribution::Even, {}});
    for (const QString &text :
         {QStringLiteral("Verteilung"), QStringLiteral("gleichmäßig verteilt"),
          QStringLiteral("ohne Grenze"), QStringLiteral("Versorgung (16 V, verteilt)"),
          QStringLiteral("Kapazität: 192,2 nF von 1000 nF"),
          QStringLiteral("Versorgung (verteilt): 50 von 55 Zählern"),
          QStringLiteral("Versorgung (verteilt): 50 von 283 Zählern"),
          QStringLiteral("die Versorgung (verteilt) erlaubt 5,577 km")})
        EXPECT_TRUE(even.text.contains(text)) << text.toStdString();
    const Report master = writeAndRead({"75", "50", "50", "2"}, {plan::Distribution::End, 45});
    for (const QString &text :
         {QStringLiteral("45 Lasteinheiten"), QStringLiteral("alle am fernen Ende"),
          QStringLiteral("50 Zähler, 45 Lasteinheiten; die Längen erlauben 2,844 km"),
          QStringLiteral("der Master speist 45 Lasteinheiten; 5 Zähler zu viel."),
          QStringLiteral("Master: 45 Lasteinheiten")})
        EXPECT_TRUE(master.text.contains(text)) << text.toStdString();
    const Report both = writeAndRead({"26,6", "120", "10", "0,5"}, {plan::Distribution::Even, 250});
    EXPECT_TRUE(both.info.contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_TRUE(both.text.contains("keiner Baudrate.")); // the rules' last words
    EXPECT_LT(both.lowestWord, 842 - 40);
    // Without them the report is as it was: no row for them.
    EXPECT_FALSE(writeAndRead({"75", "50", "50", "2"}).text.contains("Verteilung"));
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
