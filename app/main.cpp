// mbusplan: the M-Bus planning window.

#include "platform/application.h"
#include "ui/unit1.h"

// MAINICON, 16 x 16 and 32 x 32 pixels in 16 colours.
#include "app/icons/mainicon-16.xpm"
#include "app/icons/mainicon-32.xpm"

int main(int argc, char *argv[])
{
    platform::TApplication application(argc, argv, {mainicon_16, mainicon_32});
    try {
        platform::Application->Initialize();
        platform::Application->CreateForm(ui::Form1);
        platform::Application->Run();
    } catch (const std::exception &e) {
        platform::Application->ShowException(e);
        return 1; // a program that could not start has not succeeded
    }
    return 0;
}
