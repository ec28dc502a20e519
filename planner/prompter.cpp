#include "planner/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

namespace planner {

namespace {

QMessageBox *plainBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setIcon(icon);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

} // namespace

QString plantFileFilter()
{
    // The formats the plant reader knows; a new one joins here.
    return QStringLiteral("Anlagendateien (*.csv *.txt);;Alle Dateien (*)");
}

Prompter::Unsaved DialogPrompter::askUnsaved(QWidget *parent, const QString &name)
{
    QMessageBox *box =
        plainBox(parent, QMessageBox::Warning,
                 QStringLiteral("Die Anlage „%1“ hat ungespeicherte Änderungen. Vorher speichern?")
                     .arg(name));
    QPushButton *save = box->addButton(QStringLiteral("Speichern"), QMessageBox::AcceptRole);
    QPushButton *discard =
        box->addButton(QStringLiteral("Nicht speichern"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    box->exec();
    const QAbstractButton *clicked = box->clickedButton();
    delete box;
    if (clicked == save)
        return Unsaved::Save;
    if (clicked == discard)
        return Unsaved::Discard;
    return Unsaved::Cancel;
}

void DialogPrompter::tell(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                          const QString &details)
{
    QMessageBox *box = plainBox(parent, icon, text);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (!details.isEmpty())
        box->setDetailedText(details); // a plain text view
    box->exec();
    delete box;
}

QString DialogPrompter::openFileName(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Anlage öffnen"), folder,
                                        plantFileFilter());
}

QString DialogPrompter::saveFileName(QWidget *parent, const QString &caption, const QString &path,
                                     const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

} // namespace planner
