// mbusplan: the M-Bus planning window.

#include "platform/application.h"
#include "ui/unit1.h"

int main(int argc, char *argv[])
{
    platform::TApplication application(argc, argv);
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
