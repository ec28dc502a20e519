#pragma once
// The application object: start-up, the event loop, and how failures reach the user.
//
//   TApplication application(argc, argv);    title, icon, DecimalSeparator read
//   Application->Initialize();               the start-up hook
//   Application->CreateForm(Form1);          the main window, built from its layout
//   Application->Run();                      shows it; events until it is closed
// A failure (any C++ exception) that escapes an event handler is caught where Qt delivers
// the event (notify) and shown by ShowException in the error box; the loop goes on. A handler
// connected to a signal (a click) runs inside RunHandler, which shows its failure before it
// leaves the slot.

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QApplication>
#include <QString>

#include "platform/boxes.h"

namespace platform {

class TForm;

class TApplication : public QApplication {
    Q_OBJECT
public:
    // The images of an icon, each an XPM array, as the program carries its MAINICON.
    using IconImages = std::initializer_list<const char *const *>;

    // Sets Application, derives the title from the program file, reads the decimal
    // separator, and gives every window the icon made of icon's images (none: Qt's default).
    TApplication(int &argc, char **argv, IconImages icon = {});
    ~TApplication() override;

    // The start-up hook. For the tests of the start-up failure only: when the environment
    // variable MBUSPLAN_STARTUP_FAILURE is set and not empty, raises Exception with its value
    // as the message. Otherwise does nothing.
    void Initialize();

    // Creates a form of class Form owned by the application and stores it in reference;
    // the first form so created is the main form. On a failure the reference is null and
    // the failure goes on.
    template <class Form> void CreateForm(Form *&reference)
    {
        reference = nullptr;
        auto form = std::make_unique<Form>();
        reference = form.get();
        if (m_mainForm == nullptr)
            m_mainForm = form.get();
        m_forms.push_back(std::move(form));
    }

    // Shows the main form and runs the event loop until Terminate.
    void Run();
    // Ends the event loop; called when the main form closes.
    void Terminate();

    // The error box for e: its message (UTF-8) with the final-period rule, captioned with
    // the title.
    void ShowException(const std::exception &e);

    QString Title() const { return m_title; }
    TForm *MainForm() const { return m_mainForm; }
    // The decimal separator as read at start-up or at the last locale change.
    char DecimalSeparator() const { return m_decimalSeparator; }

    // Every box goes to boxes from now on (tests install a recorder); nullptr restores the
    // screen's boxes.
    void SetBoxes(Boxes *boxes) { m_boxes = boxes != nullptr ? boxes : &screenBoxes(); }
    Boxes &boxes() const { return *m_boxes; }

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    QString m_title;
    char m_decimalSeparator;
    Boxes *m_boxes;
    TForm *m_mainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> m_forms;
};

// The one application object while it exists, otherwise nullptr.
extern TApplication *Application;

// The program's DecimalSeparator: the application object's, as read at start-up or at the last
// locale change. There must be an application object.
char DecimalSeparator();

// The message dialog: text in a fresh modal dialog captioned with the title. Returns when it
// is closed.
void ShowMessage(const QString &text);

// Runs a handler that Qt calls through a signal, such as a click handler, and shows a failure
// that escapes it by ShowException, as notify does for the handlers of events. No exception may
// leave a slot: Qt's frames around it are built without exception support, so unwinding through
// them skips their destructors (every failing click leaked its mouse event) and leaves their
// state half-changed. Without an application object the failure goes on to the caller.
void RunHandler(const std::function<void()> &handler);

// A slot that runs object's handler inside RunHandler:
//   connect(Button1, &TButton::clicked, this, Guarded(this, &TForm1::Button1Click));
template <class Object> auto Guarded(Object *object, void (Object::*handler)())
{
    return [object, handler] { RunHandler([object, handler] { (object->*handler)(); }); };
}

} // namespace platform
