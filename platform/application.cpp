#include "platform/application.h"

#include <QIcon>

#include "platform/controls.h"
#include "platform/decimal_separator.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/title.h"

namespace platform {

TApplication *Application = nullptr;

namespace {

// The icon resource of the program; a program without it keeps Qt's default.
QIcon mainIcon()
{
    QIcon icon;
    for (const char *file : {":/MAINICON/mainicon-16.xpm", ":/MAINICON/mainicon-32.xpm"})
        icon.addFile(QString::fromLatin1(file));
    return icon;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv),
      m_title(titleFromFilePath(applicationFilePath(), QLocale::system())),
      m_decimalSeparator(readDecimalSeparator()), m_boxes(&screenBoxes())
{
    Application = this;
    setQuitOnLastWindowClosed(false);
    setDesktopFileName(QStringLiteral("mbusplan"));
    if (const QIcon icon = mainIcon(); !icon.availableSizes().isEmpty())
        setWindowIcon(icon);
    registerWindowFont();
}

TApplication::~TApplication()
{
    m_mainForm = nullptr;
    m_forms.clear();
    Application = nullptr;
}

void TApplication::Initialize()
{
    const QByteArray forced = qgetenv("MBUSPLAN_STARTUP_FAILURE");
    if (!forced.isEmpty())
        throw Exception(forced.toStdString());
}

void TApplication::Run()
{
    if (m_mainForm != nullptr)
        m_mainForm->show();
    exec();
}

void TApplication::Terminate()
{
    quit();
}

void TApplication::ShowException(const std::exception &e)
{
    m_boxes->showError(m_title, QString::fromStdString(withFinalPeriod(e.what())));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Exception inconnue"));
    }
    // The failure has been reported; the event goes no further.
    return true;
}

bool TApplication::event(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        m_decimalSeparator = readDecimalSeparator();
    return QApplication::event(event);
}

void ShowMessage(const QString &text)
{
    if (Application != nullptr)
        Application->boxes().showMessage(Application->Title(), text);
}

} // namespace platform
