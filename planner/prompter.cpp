/*
 * Implements the real dialogs behind Prompter. Every message box starts from plainBox, with plain
 * text and the application's display name as its title. choose adds the answers as buttons and
 * returns the position of the one clicked, and each asking method turns that position into its
 * enum through an array in the same order. askRecode and askDropLines share askOverwrite's three
 * answers, the two setting dialogs share askOneField's frame, and both file dialogs go through
 * chosenFile, which restores and stores the dialog's size in the window settings.
 */
#include "planner/prompter.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace planner {

namespace {

// Returns a box the caller owns: with delete-on-close off it survives exec(), so clickedButton()
// can still be read afterwards, and the caller deletes it (choose through a unique_ptr, tell by
// hand).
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

// A dialog of the window's kind: a title, its fields above OK and Abbrechen.
QDialogButtonBox *okAndCancel(QDialog &dialog)
{
    // The texts are set by hand so the buttons read OK and Abbrechen whatever Qt translation is
    // installed; the button box goes into the caller's layout, which hands it to the dialog.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// Plain text for the same reason as the boxes, and wrapped so a long explanation breaks into lines
// instead of widening the dialog.
QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Asks for one setting in a dialog: the explanation, the labelled field (which the dialog takes),
// OK and Abbrechen. Where OK is chosen, take() reads the field while the dialog still holds it,
// and the answer is true.
template <class Take>
bool askOneField(QWidget *parent, const QString &title, const QString &explanation,
                 const QString &label, QWidget *field, Take &&take)
{
    // The dialog lives on the stack, and the layouts and the field added to it become its
    // children, so all of them go when this function returns.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(plainLabel(explanation));
    auto *form = new QFormLayout;
    form->addRow(label, field);
    layout->addLayout(form);
    layout->addWidget(okAndCancel(dialog));
    // Rejected or closed: take() is never called, so whatever the caller passed in stays as it
    // was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    take();
    return true;
}

// An answer of a box: its button's text and role.
struct Answer {
    QString text;
    QMessageBox::ButtonRole role;
};

// Asks with a box of the answers' buttons, in their order, Return taking the one at byDefault,
// Escape the one of RejectRole; the position of the answer chosen (Escape's where the box is
// closed otherwise).
std::size_t choose(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                   std::span<const Answer> answers, std::size_t byDefault)
{
    const std::unique_ptr<QMessageBox> box(plainBox(parent, icon, text));
    std::vector<QPushButton *> buttons;
    // Escape falls to the last answer unless one carries RejectRole; with several, the last of
    // them wins. Example: Speichern, Nicht speichern, Abbrechen gives escape 2.
    std::size_t escape = answers.size() - 1;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        buttons.push_back(box->addButton(answers[i].text, answers[i].role));
        if (answers[i].role == QMessageBox::RejectRole)
            escape = i;
    }
    // byDefault must be a position within answers; buttons holds one entry per answer, in their
    // order.
    box->setDefaultButton(buttons[byDefault]);
    box->setEscapeButton(buttons[escape]);
    box->exec();
    // clickedButton() is null, or no button of ours, when the box was closed some other way; both
    // count as Escape's answer.
    const auto clicked = std::find(buttons.begin(), buttons.end(), box->clickedButton());
    return clicked != buttons.end() ? std::size_t(clicked - buttons.begin()) : escape;
}

// Whether to write over a file, with the overwriting answer given, or to save it under another
// name (the default: nothing is lost by it), or neither.
Prompter::Recode askOverwrite(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                              const Answer &overwrite)
{
    // The default is position 1, Speichern unter, so Return saves under another name; Escape takes
    // Abbrechen, the only RejectRole here.
    const Answer answers[] = {overwrite,
                              {QStringLiteral("Speichern unter …"), QMessageBox::ActionRole},
                              {QStringLiteral("Abbrechen"), QMessageBox::RejectRole}};
    const Prompter::Recode meant[] = {Prompter::Recode::Overwrite, Prompter::Recode::SaveAs,
                                      Prompter::Recode::Cancel};
    return meant[choose(parent, icon, text, answers, 1)];
}

} // namespace

// Filters are separated by ';;'; the dialog starts with the first, which takes every plant format.
QString plantFileFilter()
{
    // The formats the plant reader knows; a new one joins here.
    return QStringLiteral("Anlagendateien (*.csv *.tsv *.txt *.xlsx *.ods);;CSV- und Textdateien "
                          "(*.csv *.tsv *.txt);;Tabellendokumente (*.xlsx *.ods);;Alle Dateien "
                          "(*)");
}

Prompter::Unsaved DialogPrompter::askUnsaved(QWidget *parent, const QString &name)
{
    // Return takes Speichern (position 0); Escape or closing the box takes Abbrechen, which meant
    // turns into Cancel.
    const Answer answers[] = {{QStringLiteral("Speichern"), QMessageBox::AcceptRole},
                              {QStringLiteral("Nicht speichern"), QMessageBox::DestructiveRole},
                              {QStringLiteral("Abbrechen"), QMessageBox::RejectRole}};
    const Unsaved meant[] = {Unsaved::Save, Unsaved::Discard, Unsaved::Cancel};
    return meant[choose(
        parent, QMessageBox::Warning,
        QStringLiteral("Die Anlage „%1“ hat ungespeicherte Änderungen. Vorher speichern?")
            .arg(name),
        answers, 0)];
}

void DialogPrompter::tell(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                          const QString &details)
{
    // Only an OK button, so any way of closing ends the box with nothing to answer.
    QMessageBox *box = plainBox(parent, icon, text);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    // Where details are empty no detailed text is set, so the box has no details section.
    if (!details.isEmpty())
        box->setDetailedText(details); // a plain text view
    box->exec();
    // exec() returned without deleting the box (delete-on-close is off), so it is deleted here.
    delete box;
}

QString DialogPrompter::openFileName(QWidget *parent, const QString &folder)
{
    QFileDialog dialog(parent, QStringLiteral("Anlage öffnen"), folder, plantFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString DialogPrompter::saveFileName(QWidget *parent, const QString &caption, const QString &path,
                                     const QString &filter)
{
    QFileDialog dialog(parent, caption, path, filter);
    // AnyFile with AcceptSave: a name that does not exist yet may be typed.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return chosenFile(dialog);
}

QString DialogPrompter::chosenFile(QFileDialog &dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    // An invalid size means none was kept yet; the first dialog then gets the fixed size below.
    QSize size = m_settings.fileDialogSize();
    if (!size.isValid()) {
        // Wide enough for the name, size, type and date columns beside the places; no larger
        // than the screen.
        size = QSize(960, 560);
        if (const QScreen *screen = dialog.screen())
            size = size.boundedTo(screen->availableSize());
    }
    dialog.resize(size);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Stored whether the user accepted or cancelled, so the next dialog opens at the size this one
    // was left at.
    m_settings.setFileDialogSize(dialog.size());
    const QStringList files = dialog.selectedFiles();
    // Cancel gives an empty string, as does an accepted dialog with no file; only the first
    // selected file counts.
    return chosen && !files.isEmpty() ? files.front() : QString();
}

Prompter::Recode DialogPrompter::askRecode(QWidget *parent, const QString &name,
                                           const QString &encoding)
{
    return askOverwrite(parent, QMessageBox::Question,
                        QStringLiteral("„%1“ ist als %2 gelesen. mbusplant speichert UTF-8: ein "
                                       "Programm, das die Datei als %2 liest, zeigt Umlaute dann "
                                       "falsch. Die Datei als UTF-8 überschreiben?")
                            .arg(name, encoding),
                        {QStringLiteral("Als UTF-8 überschreiben"), QMessageBox::AcceptRole});
}

Prompter::Recode DialogPrompter::askDropLines(QWidget *parent, const QString &name)
{
    // Here overwriting has DestructiveRole, as the lines left out are lost; the default still
    // saves under another name.
    return askOverwrite(
        parent, QMessageBox::Warning,
        QStringLiteral("„%1“ war beim Öffnen nicht ganz lesbar: die Zeilen, die sich nicht lesen "
                       "ließen, fehlen in der Anlage. Wird die Datei überschrieben, sind sie "
                       "verloren. Die Datei dennoch überschreiben?")
            .arg(name),
        {QStringLiteral("Überschreiben"), QMessageBox::DestructiveRole});
}

bool DialogPrompter::askMasterUnitLoads(QWidget *parent, std::optional<std::int32_t> &unitLoads)
{
    // No parent: askOneField puts the spin box in the dialog, which deletes it.
    auto *spin = new QSpinBox;
    spin->setObjectName(QStringLiteral("masterUnitLoads"));
    // One below the least capacity stands for none.
    spin->setRange(-1, kMostUnitLoads);
    spin->setSpecialValueText(QStringLiteral("keine"));
    // None opens at -1, the minimum, which the spin box shows as keine; a kept value opens as
    // itself.
    spin->setValue(unitLoads.value_or(-1));
    return askOneField(
        parent, QStringLiteral("Lasteinheiten des Masters"),
        QStringLiteral("Die Lasteinheiten, die der Master (oder Repeater) jedes Segments speist, "
                       "dessen Spalte „Master (Lasteinheiten)“ leer ist; eine Lasteinheit ist "
                       "der Strom eines Zählers. Ein Segment mit mehr Zählern arbeitet bei "
                       "keiner Baudrate. „keine“: ohne Grenze des Masters."),
        QStringLiteral("&Lasteinheiten:"), spin, [&] {
            // Only the minimum is below zero, so keine turns back into none and every other value,
            // 0 included, into a number.
            unitLoads =
                spin->value() < 0 ? std::nullopt : std::optional<std::int32_t>(spin->value());
        });
}

bool DialogPrompter::askFaultCurrent(QWidget *parent, QString &faultMa, QChar separator)
{
    auto *field = new QLineEdit(faultMa);
    field->setObjectName(QStringLiteral("faultMa"));
    // The separator is escaped so that '.' matches only a dot. With ',' the field takes 12,5, 12,
    // ,5 or nothing, but not 12,5,1, a sign or letters; empty text is how none is given. The
    // validator is the field's child and goes with it.
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*(\\%1[0-9]*)?").arg(separator)), field));
    return askOneField(
        parent, QStringLiteral("Fehlerstrom"),
        QStringLiteral("Der Strom eines kurzgeschlossenen Zählers am fernen Ende, in mA: für "
                       "Busse, die mit einem Kurzschluss weiterarbeiten sollen. Er zählt in der "
                       "Spannung und im Strom des Masters. Leer: keiner."),
        QStringLiteral("&Fehlerstrom (mA):"), field, [&] { faultMa = field->text(); });
}

bool DialogPrompter::askFormFields(QWidget *parent, FormFields &fields)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Angaben zum Formular"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(plainLabel(QStringLiteral(
        "Die erste Seite des Anlagenplans nennt sie; sie bleiben bei dieser Anlagendatei.")));
    auto *form = new QFormLayout;
    // Each entry points at the member its line edit fills; the & in each label marks its keyboard
    // mnemonic.
    const std::pair<std::string *, QString> entries[] = {{&fields.project, "&Projekt:"},
                                                         {&fields.site, "&Standort:"},
                                                         {&fields.planner, "P&laner:"},
                                                         {&fields.revision, "&Revision:"}};
    std::vector<QLineEdit *> edits;
    for (const auto &[field, label] : entries) {
        auto *edit = new QLineEdit(QString::fromStdString(*field));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        form->addRow(label, edit);
        edits.push_back(edit);
    }
    layout->addLayout(form);
    layout->addWidget(okAndCancel(dialog));
    // Cancelled: the members are not touched, so fields stays as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // edits was filled in the order of entries, so position i pairs each edit with its member.
    for (std::size_t i = 0; i < edits.size(); ++i)
        *entries[i].first = edits[i]->text().toStdString();
    return true;
}

} // namespace planner
