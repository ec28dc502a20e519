/*
 * Builds the one application object, which owns the forms, the title, the decimal separator and
 * the Boxes that every box goes through. Failures that escape event delivery (notify) or a signal
 * handler (RunHandler) all reach showCurrentFailure, which passes them to ShowException.
 * ShowException shows them in the current Boxes' error box, and the event loop then goes on.
 */
#include "platform/application.h"

#include <QIcon>
#include <QPixmap>

#include "bus/exceptions.h"
#include "platform/accessible_edit.h"
#include "platform/controls.h"
#include "platform/decimal_separator.h"
#include "platform/fonts.h"
#include "platform/title.h"

namespace platform {

// Set by the constructor and cleared by the destructor; DecimalSeparator, ShowMessage and
// RunHandler reach the application through it.
TApplication *Application = nullptr;

namespace {

// Shows the failure being handled, from inside a catch block.
void showCurrentFailure(TApplication &application)
{
    try {
        // Rethrowing the exception in flight lets one function tell std::exception apart from
        // anything else; it must only be called from inside a catch block.
        throw;
    } catch (const std::exception &e) {
        application.ShowException(e);
    } catch (...) {
        application.ShowException(bus::Exception("Exception inconnue"));
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv, IconImages icon)
    : QApplication(argc, argv),
      m_title(titleFromFilePath(applicationFilePath(), QLocale::system())),
      m_decimalSeparator(readDecimalSeparator()), m_boxes(&screenBoxes())
{
    Application = this;
    // The loop ends only through Terminate's quit(), not when the last window closes.
    setQuitOnLastWindowClosed(false);
    setDesktopFileName(QStringLiteral("mbusplan"));
    // XPM arrays are read without Qt's image plugins, which would cost start-up time.
    if (icon.size() > 0) {
        QIcon windowIcon;
        for (const char *const *image : icon)
            windowIcon.addPixmap(QPixmap(image));
        setWindowIcon(windowIcon);
    }
    registerWindowFont();
    installAccessibleEdits();
}

TApplication::~TApplication()
{
    // The main form pointer is cleared before the forms are destroyed, so it never points at a
    // freed form.
    m_mainForm = nullptr;
    m_forms.clear();
    Application = nullptr;
}

void TApplication::Initialize()
{
    const QByteArray forced = qgetenv("MBUSPLAN_STARTUP_FAILURE");
    if (!forced.isEmpty())
        throw bus::Exception(forced.toStdString());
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
    // Our failures carry their whole message, a NUL byte of a quoted text included; what()
    // would stop at it.
    const auto *failure = dynamic_cast<const bus::Exception *>(&e);
    const std::string message = failure != nullptr ? failure->Message() : std::string(e.what());
    m_boxes->showError(m_title, QString::fromStdString(bus::withFinalPeriod(message)));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentFailure(*this);
    }
    // The failure has been reported; the event goes no further.
    return true;
}

bool TApplication::event(QEvent *event)
{
    // Rereading on a locale change keeps DecimalSeparator in step with the system's setting while
    // the program runs.
    if (event->type() == QEvent::LocaleChange)
        m_decimalSeparator = readDecimalSeparator();
    return QApplication::event(event);
}

char DecimalSeparator()
{
    Q_ASSERT(Application != nullptr);
    return Application->DecimalSeparator();
}

void ShowMessage(const QString &text)
{
    if (Application != nullptr)
        Application->boxes().showMessage(Application->Title(), text);
}

void RunHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        // Without an application object there is nothing to show the failure with.
        if (Application == nullptr)
            throw;
        showCurrentFailure(*Application);
    }
}

} // namespace platform
