// A user's cable catalogue that cannot be read: the plant window says so once, in a box that
// names the file, the line and why, and judges by the shipped entries, which its Kabel column
// offers. A process of its own: the catalogue is loaded once in a program's life, from the
// config folder its main() sets up here with a broken file.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "planner/catalogue.h"
#include "planner/input_columns.h"
#include "planner/plant_model.h"
#include "planner/plant_window.h"
#include "tests/planner/recording_prompter.h"

namespace {

QString userCatalogue;

} // namespace

class PlantCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void aBrokenUserCatalogueIsToldOnce();
};

void PlantCatalogueTest::aBrokenUserCatalogueIsToldOnce()
{
    auto prompter = std::make_unique<testing_support::RecordingPrompter>();
    auto *told = &prompter->told;
    planner::PlantWindow first(std::move(prompter));
    first.show();
    QTRY_COMPARE(told->size(), 1u);
    QCOMPARE(told->front().icon, QMessageBox::Warning);
    QCOMPARE(told->front().text,
             "Der eigene Kabelkatalog ist nicht lesbar: " + userCatalogue +
                 " line 2: the basis 'both' of Eigenes Kabel is neither conductor nor loop\n"
                 "Es gelten die mitgelieferten Kabel.");

    // Not again, by another window of the same program.
    auto secondPrompter = std::make_unique<testing_support::RecordingPrompter>();
    auto *toldSecond = &secondPrompter->told;
    planner::PlantWindow second(std::move(secondPrompter));
    second.show();
    QTest::qWait(50);
    QVERIFY(toldSecond->empty());
    QCOMPARE(told->size(), 1u);

    // The shipped entries stand, in the editor and in judging.
    const plan::CableCatalogue &catalogue = planner::catalogueInForce().catalogue;
    QCOMPARE(catalogue.files().size(), 1u);
    QCOMPARE(catalogue.files().front().origin, plan::kCompiledIn);
    planner::PlantModel &model = first.model();
    const int cable = int(planner::inputColumn("cable"));
    QVERIFY(model.setCells({{0, cable, "LiYY 2x0,5"}, {0, 2, ""}}, "Katalog"));
    QCOMPARE(model.judged(0).segment.resistance, "78");
    first.table().edit(model.index(0, cable));
    auto *editor = first.table().viewport()->findChild<QComboBox *>("cableEditor");
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->count(), int(catalogue.entries().size()));
    QCOMPARE(editor->findText("Eigenes Kabel"), -1);
}

int main(int argc, char *argv[])
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir(config.path()).mkpath(QStringLiteral("mbusplan"));
    userCatalogue = config.filePath(QStringLiteral("mbusplan/cables.csv"));
    QFile file(userCatalogue);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write("designation;resistance_ohm_per_km;basis;loop_ohm_per_km;capacitance_nf_per_km;"
               "source\nEigenes Kabel;10;both;20;100;ein Datenblatt\n");
    file.close();
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("M-Bus Anlagenplanung"));
    PlantCatalogueTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "plant_catalogue_test.moc"
